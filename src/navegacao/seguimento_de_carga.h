// What the content view's load signals mean for the page-load hook, apart from the toolkit.
//
// The engine reports a load's start before it says which address it is loading, reports a
// finish after every failure, and cannot tell a sub-frame's navigation from the top frame's
// until the response. This record keeps what one signal must leave for the next. Start, finish
// and failure are the top level's alone; navigation decisions and responses come for frames too.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

inline constexpr std::string_view endereco_da_pagina_de_erro = "chrome-error://chromewebdata/";

// An address let through to its response because the view may not keep it, and the address
// that started it: itself, or for a redirect the address that was sent out first.
struct navegacao_adiada {
  std::string endereco;
  std::string origem;

  bool operator==(const navegacao_adiada&) const = default;
};

struct seguimento_de_carga {
  // The address the rules let through at the last navigation decision.
  std::optional<std::string> endereco_liberado;
  // Addresses whose fate waits for their response, oldest first: one of them may be the top
  // level's, the others frames'. A frame's decision never settles another's.
  std::vector<navegacao_adiada> adiadas;
  // What the finish that follows a failure turns into.
  enum class apos_falha { relatar, pagina_de_erro, calar, restaurar_rotulo };
  apos_falha proximo_fim = apos_falha::relatar;
  // The last navigation decision let an address through to its response, kept elsewhere (an
  // engine that matches responses to their requests): its start is not reported either.
  bool acao_adiada = false;
};

// Frames that never get an answer would otherwise pile up.
inline constexpr std::size_t maximo_de_adiadas = 32;

void liberar_navegacao(seguimento_de_carga& s, std::string endereco);
void adiar_navegacao(seguimento_de_carga& s, std::string endereco);
// A redirect while addresses wait: it belongs to the newest of them, and goes where that one
// goes. False when nothing waits.
bool adiar_redirecionamento(seguimento_de_carga& s, std::string endereco);
// A response settled a waiting address (it loads in a sub-frame or was handed out): the entry,
// or nothing when the address was not waiting.
std::optional<navegacao_adiada> resolver_adiada(seguimento_de_carga& s, std::string_view endereco);
// The top level committed a new document: the frames of the old one are gone, and so are their
// waiting addresses.
void confirmar_documento(seguimento_de_carga& s);

// The address to report at Started, or nothing for a load whose start is not reported.
// `endereco_da_visao` is the view's address at that moment, used when no decision was seen.
std::optional<std::string> endereco_do_inicio(seguimento_de_carga& s,
                                              std::string_view endereco_da_visao);

enum class tipo_de_falha {
  parada,  // a cancellation, a policy stop or a download: the page on screen stays
  rede,    // the page could not be had
};

// The address to hand to the system's browser, when the failed load was one waiting for its
// response: a top-level one that never got an answer still leaves the view.
std::optional<std::string> registrar_falha(seguimento_de_carga& s, tipo_de_falha tipo,
                                           std::string_view endereco_que_falhou);

// The address to report at Finished, or nothing.
std::optional<std::string> endereco_do_fim(seguimento_de_carga& s,
                                           std::string_view endereco_confirmado);

// Whether the finish about to be reported follows a stop, so that the page still on screen
// gets its label back. Ask before endereco_do_fim, which consumes it.
bool fim_restaura_rotulo(const seguimento_de_carga& s);

}  // namespace norva
