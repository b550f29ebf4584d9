// The start page's configuration script.
#include "comandos/configuracao_da_pagina.h"

namespace norva {

std::string_view etiqueta_do_rodape(sistema_da_casca sistema) {
  return sistema == sistema_da_casca::windows ? "DESKTOP · WINDOWS" : "DESKTOP · LINUX";
}

nlohmann::json configuracao_da_pagina_inicial(const EstadoApp& estado, sistema_da_casca sistema) {
  return nlohmann::json{{"hub_url", estado.hub_url},
                        {"rodape", std::string{etiqueta_do_rodape(sistema)}}};
}

std::string script_de_configuracao(const EstadoApp& estado, sistema_da_casca sistema) {
  // dump() escapes every control character and quote, and its UTF-8 (U+2028 and U+2029
  // included) is valid in a script literal, so the text cannot end the literal early.
  return "Object.defineProperty(window,\"__NORVA_CONFIG__\",{value:Object.freeze(" +
         configuracao_da_pagina_inicial(estado, sistema).dump() +
         "),writable:false,configurable:false,enumerable:false});";
}

}  // namespace norva
