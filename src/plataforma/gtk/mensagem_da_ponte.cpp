// Takes the text of a bridge message out of the engine's value, refusing what is not ours.
#include "plataforma/gtk/mensagem_da_ponte.h"

#include <glib.h>

namespace norva::gtk {

std::optional<std::string> mensagem_para_texto(JSCValue* mensagem) {
  if (mensagem == nullptr || !jsc_value_is_string(mensagem)) {
    return std::nullopt;
  }
  GBytes* bytes = jsc_value_to_string_as_bytes(mensagem);
  if (bytes == nullptr) {
    return std::nullopt;
  }
  gsize tamanho = 0;
  const auto* dados = static_cast<const char*>(g_bytes_get_data(bytes, &tamanho));
  std::optional<std::string> texto;
  if (tamanho <= maximo_de_bytes_da_mensagem) {
    texto.emplace(dados != nullptr ? dados : "", tamanho);
  }
  g_bytes_unref(bytes);
  return texto;
}

}  // namespace norva::gtk
