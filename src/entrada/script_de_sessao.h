// The script that posts a sign-in code to the hub from a hub page of the content view.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "estado.h"
#include "modelo_de_script.h"
#include "url/url.h"

namespace norva {

// The session script with the code, the verifier (null when absent) and the hub's origin
// inserted as JSON literals; nothing when the code cannot be encoded.
std::optional<std::string> montar_script_de_sessao(std::string_view codigo,
                                                   std::optional<std::string_view> verificador,
                                                   const url::url_record& hub);

void executar_script_de_sessao(const aplicativo& app, visao v, std::string_view codigo,
                               std::optional<std::string_view> verificador);

}  // namespace norva
