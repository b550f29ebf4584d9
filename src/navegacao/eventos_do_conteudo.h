// The content view's engine events in the hooks' terms: a navigation decided in two stages,
// and the start, finish and failure of its loads.
//
// An engine that cannot tell a frame's navigation from the top level's until the response
// (WebKitGTK) asks at the action and again at the response; one that reports top-level
// navigations only (WebView2) asks at the action alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "navegacao/politica.h"
#include "navegacao/seguimento_de_carga.h"

namespace norva {

enum class veredito { usar, ignorar };

// At a navigation action. An outside web address that the hooks would send out of the view
// is let through to its response, where the engine says whether it is the top level's.
veredito ao_decidir_acao(const gancho_de_conteudo& gancho, seguimento_de_carga& carga,
                         std::string endereco);

// At a response; nullopt leaves the engine's own choice (show what it can, download the
// rest). A waiting outside address loads in a sub-frame and leaves the view at the top level.
std::optional<veredito> ao_decidir_resposta(const gancho_de_conteudo& gancho,
                                            seguimento_de_carga& carga, std::string_view endereco,
                                            bool quadro_principal);

// `endereco_da_visao` is the view's address at Started, used when no decision was seen.
void ao_iniciar_carga(const gancho_de_conteudo& gancho, seguimento_de_carga& carga,
                      std::string_view endereco_da_visao);
void ao_terminar_carga(const gancho_de_conteudo& gancho, seguimento_de_carga& carga,
                       std::string_view endereco_confirmado);
// A failed load of the content view; a top-level outside address that got no response still
// goes to the system.
void ao_falhar_carga(const gancho_de_conteudo& gancho, seguimento_de_carga& carga,
                     tipo_de_falha tipo, std::string_view endereco);

}  // namespace norva
