// The title bar's window commands: minimise, toggle maximise and hide to the tray.
#include "janela.h"
#include "bandeja/bandeja.h"
#include "comandos/manipuladores.h"

namespace norva {

resposta janela_minimizar(const aplicativo& app, const nlohmann::json& /*argumentos*/) {
  if (app.sistema.tem_janela()) {
    app.sistema.minimizar();
  }
  return nlohmann::json(nullptr);
}

resposta janela_alternar_maximizar(const aplicativo& app, const nlohmann::json& /*argumentos*/) {
  if (!app.sistema.tem_janela()) {
    return nlohmann::json(nullptr);
  }
  // A state that cannot be read counts as not maximised, so the button still does something.
  if (app.sistema.esta_maximizada().value_or(false)) {
    app.sistema.desmaximizar();
  } else {
    app.sistema.maximizar();
  }
  ajustar_layout(app);
  return nlohmann::json(nullptr);
}

resposta janela_esconder(const aplicativo& app, const nlohmann::json& /*argumentos*/) {
  if (app.sistema.tem_janela()) {
    esconder_para_bandeja(app);
  }
  return nlohmann::json(nullptr);
}

}  // namespace norva
