// What a view does after its web process died: the title bar reloads, the content view goes
// back to the start page, and stays on its error state once the deaths repeat.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <string_view>

#include "plataforma.h"

namespace norva {

using instante = std::chrono::steady_clock::time_point;

// A page that keeps killing its process would otherwise reload forever: this many deaths of
// the content view within the interval leave it on the start page's error state.
inline constexpr std::size_t quedas_ate_desistir = 3;
inline constexpr std::chrono::seconds intervalo_das_quedas{60};

// The content view's recent deaths, oldest first.
struct quedas_do_conteudo {
  std::deque<instante> instantes;
};

// What the recovery of both views keeps between two events.
struct recuperacao_das_visoes {
  quedas_do_conteudo quedas;
  // The title bar's next page has missed the last `norva-contexto`: the first one loads after
  // the content view's first pages, and a reloaded one after its process died.
  bool barra_sem_rotulo = true;
};

struct aplicativo;

enum class recuperacao {
  recarregar_a_barra,    // the title bar page again
  abrir_pagina_inicial,  // the start page, which checks the hub and opens it
  abrir_pagina_de_erro,  // the start page in its error state; only the user retries
};

// Records a death of the view's web process at `agora` and says how the view recovers.
recuperacao recuperar_apos_queda(quedas_do_conteudo& quedas, visao v, instante agora);

// The embedded page of `paginas` that the recovery loads.
std::string endereco_de_recuperacao(recuperacao r, const origem_embutida& paginas);

// A view's web process died (not at the program's request): loads the page that recovers it.
void ao_cair_processo(const aplicativo& app, recuperacao_das_visoes& r, visao v, instante agora);

// The title bar finished a load. Its first page and a reloaded one have missed the last
// `norva-contexto`: they get the label last set, as it was set (before any, the label of the
// content view's address, or the product's name); the bar asks for the maximised state itself.
void ao_terminar_carga_da_barra(const aplicativo& app, recuperacao_das_visoes& r);

}  // namespace norva
