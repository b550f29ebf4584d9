// Turns the engine's value of a bridge message into the JSON text that the gate reads.
#include "plataforma/mensagem_da_ponte.h"

#include <glib.h>

namespace norva::gtk {

std::optional<std::string> mensagem_para_texto(JSCValue* mensagem) {
  g_autofree char* json = jsc_value_to_json(mensagem, 0);
  if (json == nullptr) {
    return std::nullopt;
  }
  return std::string{json};
}

}  // namespace norva::gtk
