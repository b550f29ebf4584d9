// Setting the context label: broadcast it to the views, then make it the window title.
#include "navegacao/contexto.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "navegacao/rotulo.h"

namespace norva {

namespace {

// A label that is not valid UTF-8 cannot be a JSON string; it is then not broadcast.
std::optional<std::string> carga_do_rotulo(std::string_view rotulo) {
  try {
    return nlohmann::json(std::string{rotulo}).dump();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace

void transmitir_contexto(const aplicativo& app, std::string_view rotulo) {
  if (const auto carga = carga_do_rotulo(rotulo)) {
    app.sistema.transmitir("norva-contexto", *carga);
  }
}

void definir_contexto(const aplicativo& app, std::string_view rotulo) {
  app.estado.contexto_atual.definir(std::string{rotulo});
  transmitir_contexto(app, rotulo);
  if (!app.sistema.tem_janela()) {
    return;
  }
  app.sistema.definir_titulo(titulo_da_janela(rotulo));
}

}  // namespace norva
