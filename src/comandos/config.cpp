// The start page's commands: the configuration, opening the hub and the offline label.
#include <optional>
#include <string>

#include "comandos/manipuladores.h"
#include "navegacao/contexto.h"
#include "texto.h"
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
  const auto hub = url::parse(app.estado.hub_url);
  if (!hub) {
    return falha{"Endereço do hub inválido."};
  }
  if (!app.sistema.tem_visao(visao::conteudo)) {
    return falha{webview_ausente};
  }
  const auto navegou = app.sistema.navegar(visao::conteudo, hub->href());
  if (!navegou.ok()) {
    return navegou.erro();
  }
  return nlohmann::json(nullptr);
}

resposta atualizar_contexto(const aplicativo& app, const nlohmann::json& argumentos) {
  if (!argumentos.is_object()) {
    return falha{"Argumentos de 'atualizar_contexto' devem ser um objeto."};
  }
  const auto texto = argumentos.find("texto");
  if (texto == argumentos.end() || !texto->is_string()) {
    return falha{"Argumento 'texto' ausente ou não é um texto."};
  }
  const auto rotulo = aparar_espacos(texto->get_ref<const std::string&>());
  // An empty or overlong label is dropped without an error: the page goes on regardless.
  if (!rotulo.empty() && rotulo.size() <= maximo_do_rotulo) {
    definir_contexto(app, rotulo);
  }
  return nlohmann::json(nullptr);
}

}  // namespace norva
