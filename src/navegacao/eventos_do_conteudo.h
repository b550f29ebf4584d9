// The content view's engine events in the hooks' terms: a navigation decided in two stages,
// and the start, finish and failure of its loads.
//
// An engine that cannot tell a frame's navigation from the top level's until the response
// (WebKitGTK) asks at the action and again at the response; one that reports top-level
// navigations only (WebView2) asks at the action alone. Only the top level's navigations reach
// the policy, the sign-in hand-off and the system.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "identidade.h"
#include "navegacao/politica.h"
#include "navegacao/seguimento_de_carga.h"

namespace norva {

enum class veredito { usar, ignorar };

// Schemes with no network behind them that the hooks hand out of the view. An engine that
// decides in two stages must answer their requests itself, so that they get a response at all.
inline constexpr std::array<std::string_view, 3> esquemas_sem_rede = {identidade::esquema, "mailto",
                                                                      "tel"};

// Whether the hooks would hand the address out of the view (to the system or the sign-in
// hand-off): such an address is decided once the engine knows whose navigation it is.
bool sai_da_visao(const gancho_de_conteudo& gancho, std::string_view endereco);

// At a navigation action. An address that the hooks would hand out of the view (to the system
// or the sign-in hand-off), and a redirect while such an address waits, is let through to its
// response, where the engine says whether it is the top level's.
veredito ao_decidir_acao(const gancho_de_conteudo& gancho, seguimento_de_carga& carga,
                         std::string endereco, bool redirecionamento = false);

// What a response of a waiting address comes to.
struct resposta_adiada {
  veredito v = veredito::ignorar;
  // At the top level: the address to hand to the navigation hook (it, or the address that
  // redirected to it), once the cancellation has taken effect. Cancelling a top-level load
  // stops every load of the page on screen, and the sign-in hand-off's own request would be
  // one of them.
  std::optional<std::string> entregar;
};

// At a response; nullopt leaves the engine's own choice (show what it can, download the
// rest). A waiting address leaves the view at the top level; in a sub-frame a web address
// loads and any other is dropped.
std::optional<resposta_adiada> ao_decidir_resposta(seguimento_de_carga& carga,
                                                   std::string_view endereco,
                                                   bool quadro_principal);

// Hands on what a top-level response left (`resposta_adiada::entregar`).
void entregar_adiada(const gancho_de_conteudo& gancho, std::string_view endereco);

// `endereco_da_visao` is the view's address at Started, used when no decision was seen.
void ao_iniciar_carga(const gancho_de_conteudo& gancho, seguimento_de_carga& carga,
                      std::string_view endereco_da_visao);
// The top level committed a new document.
void ao_confirmar_carga(seguimento_de_carga& carga);
// A load that ends without its own Finished (a stop, a download) gives the page still on
// screen, `endereco_confirmado`, its label back.
void ao_terminar_carga(const gancho_de_conteudo& gancho, seguimento_de_carga& carga,
                       std::string_view endereco_confirmado);
// A failed top-level load of the content view; one that was waiting for its response and got
// none still goes to the system.
void ao_falhar_carga(const gancho_de_conteudo& gancho, seguimento_de_carga& carga,
                     tipo_de_falha tipo, std::string_view endereco);

}  // namespace norva
