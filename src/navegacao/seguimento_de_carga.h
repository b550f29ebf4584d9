// What the content view's load signals mean for the page-load hook, apart from the toolkit.
//
// The engine reports a load's start before it says which address it is loading, reports a
// finish after every failure, and cannot tell a sub-frame's navigation from the top frame's
// until the response. This record keeps what one signal must leave for the next.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace norva {

inline constexpr std::string_view endereco_da_pagina_de_erro = "chrome-error://chromewebdata/";

struct seguimento_de_carga {
  // The address the rules let through at the last navigation decision.
  std::optional<std::string> endereco_liberado;
  // An outside web address whose fate waits for its response.
  std::optional<std::string> adiado_para_o_sistema;
  // What the finish that follows a failure turns into.
  enum class apos_falha { relatar, pagina_de_erro, calar };
  apos_falha proximo_fim = apos_falha::relatar;
};

void liberar_navegacao(seguimento_de_carga& s, std::string endereco);
void adiar_navegacao(seguimento_de_carga& s, std::string endereco);
// A response settled the waiting address: it loads in a sub-frame or was handed out.
void resolver_adiada(seguimento_de_carga& s, std::string_view endereco);

// The address to report at Started, or nothing for a load whose start is not reported.
// `endereco_da_visao` is the view's address at that moment, used when no decision was seen.
std::optional<std::string> endereco_do_inicio(seguimento_de_carga& s,
                                              std::string_view endereco_da_visao);

enum class tipo_de_falha {
  parada,  // a cancellation or a policy stop: the page on screen stays
  rede,    // the page could not be had
};

// The address to hand to the system's browser, when the failed load was one waiting for its
// response: a top-level one that never got an answer still leaves the view.
std::optional<std::string> registrar_falha(seguimento_de_carga& s, tipo_de_falha tipo,
                                           std::string_view endereco_que_falhou);

// The address to report at Finished, or nothing.
std::optional<std::string> endereco_do_fim(seguimento_de_carga& s,
                                           std::string_view endereco_confirmado);

}  // namespace norva
