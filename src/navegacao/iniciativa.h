// Who may make the content view leave it: a frame never causes a sign-in hand-off, a sign-out
// or a hand-off to the system opener; the top-level document does, as its navigation policy
// says. Each layer reports what its engine knows of who started a navigation.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>

#include "navegacao/politica.h"

namespace norva {

// How the navigation reaches the view.
enum class via_de_navegacao {
  nova_janela,  // a request for a new window (window.open, target=_blank)
  topo,         // a navigation of the top-level frame (its own, or a target=_top of a frame's)
};

// The frame whose document asked for it.
enum class iniciador { quadro_principal, subquadro };

// What the layer knows of one navigation.
struct iniciativa {
  via_de_navegacao via = via_de_navegacao::topo;
  iniciador quem = iniciador::quadro_principal;
  // The engine's own user-gesture flag (WebView2's IsUserInitiated, WebKit's user gesture).
  bool gesto_do_usuario = false;
  // A trusted click of the user (isTrusted) in the top-level document, on the element that
  // asked for this navigation.
  bool clique_confiavel_no_elemento = false;

  bool operator==(const iniciativa&) const = default;
};

// Where the policy sends the address, with the sign-out landing page apart: reaching it clears
// every browsing data of the view.
enum class efeito_da_navegacao {
  fica_na_visao,       // loads in the view (or in an allowed popup)
  entrada,             // the sign-in hand-off
  saida_da_sessao,     // the hub's sign-out landing page
  abridor_do_sistema,  // the user's default handler
  nada,                // the policy drops it anyway
};

efeito_da_navegacao efeito_de(destino d, bool pagina_de_saida_da_sessao);

// Hand-offs to the system opener from one view: beyond this many within the window the rest
// are dropped, so that no page can open a browser tab after another.
inline constexpr std::size_t maximo_de_aberturas = 3;
inline constexpr std::chrono::milliseconds janela_das_aberturas{5000};

struct aberturas_recentes {
  std::deque<std::chrono::steady_clock::time_point> instantes;
};

// True when one more hand-off fits (and counts it); false drops it.
bool admitir_abertura(aberturas_recentes& recentes, std::chrono::steady_clock::time_point agora);

enum class permissao_da_iniciativa { seguir, descartar };

// Whether the navigation may have its effect. A dropped one neither loads in the view nor goes
// anywhere else. Only an admitted hand-off to the system opener is counted, and one that a
// trusted click of the user on the element asked for is neither counted nor limited.
permissao_da_iniciativa decidir_iniciativa(const iniciativa& i, efeito_da_navegacao efeito,
                                           aberturas_recentes& recentes,
                                           std::chrono::steady_clock::time_point agora);

}  // namespace norva
