// The bridge's gate: what a message from a view's script handler must pass before it runs.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "estado.h"

namespace norva {

// "Embedded page" here is exactly the platform's embedded-page origin (`origem_embutida::
// contem`), not every internal page.

// The views that an event broadcast reaches: those whose current page is an embedded page.
std::vector<visao> visoes_que_ouvem_eventos(const plataforma& sistema);

// One call of `__NORVA_PONTE__`, as its script posts it:
//   {"token": "...", "tipo": "comando", "nome": "obter_config", "argumentos": {...}}
//   {"token": "...", "tipo": "operacao", "nome": "janela_maximizada" | "arrastar_janela"}
// `origem` is the view whose content manager delivered the message. The answer settles the
// page's promise: the JSON result, or the rejection text.
resultado<nlohmann::json> atender_chamada_lida(const aplicativo& app, visao origem,
                                               std::string_view token_esperado,
                                               const nlohmann::json& mensagem);

}  // namespace norva
