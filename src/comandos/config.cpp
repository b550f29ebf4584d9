// The start page's commands: the configuration, opening the hub and the offline label.
#include <optional>
#include <string>

#include "comandos/manipuladores.h"
#include "navegacao/contexto.h"
#include "texto.h"
#include "textos.h"
#include "url/url.h"

namespace norva {

namespace {

constexpr std::size_t maximo_do_rotulo = 80;

}  // namespace

resposta obter_config(const aplicativo& app, const nlohmann::json& /*argumentos*/) {
  // std::map keeps keys sorted, which is also the order the pages expect.
  return nlohmann::json{{"hub_url", app.estado.hub_url},
                        {"tem_codigo_pendente", app.estado.codigo_pendente.tem_valor()}};
}

resposta abrir_hub(const aplicativo& app, const nlohmann::json& /*argumentos*/) {
  const auto& hub = app.estado.hub;
  if (!hub) {
    return falha{std::string{textos::hub_invalido}};
  }
  if (!app.sistema.tem_visao(visao::conteudo)) {
    return falha{std::string{textos::webview_ausente}};
  }
  const auto navegou = app.sistema.navegar(visao::conteudo, hub->href());
  if (!navegou.ok()) {
    return navegou.erro();
  }
  return nlohmann::json(nullptr);
}

resposta atualizar_contexto(const aplicativo& app, const nlohmann::json& argumentos) {
  if (!argumentos.is_object()) {
    return falha{std::string{textos::contexto_sem_objeto}};
  }
  const auto texto = argumentos.find("texto");
  if (texto == argumentos.end() || !texto->is_string()) {
    return falha{std::string{textos::contexto_sem_texto}};
  }
  const auto rotulo = aparar_espacos(texto->get_ref<const std::string&>());
  // An empty or overlong label is dropped without an error: the page goes on regardless.
  if (!rotulo.empty() && rotulo.size() <= maximo_do_rotulo) {
    definir_contexto(app, rotulo);
  }
  return nlohmann::json(nullptr);
}

}  // namespace norva
