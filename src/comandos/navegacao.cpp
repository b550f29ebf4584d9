// The title bar's navigation commands.
#include <optional>
#include <string>

#include "comandos/manipuladores.h"
#include "enderecos.h"
#include "navegacao/endereco_para_navegador.h"
#include "url/url.h"

namespace norva {

namespace {

constexpr std::string_view script_voltar = "window.history.back();";
constexpr std::string_view script_avancar = "window.history.forward();";
constexpr std::string_view script_recarregar = "window.location.reload();";

std::optional<url::url_record> endereco_do_conteudo(const aplicativo& app) {
  const auto texto = app.sistema.endereco_atual(visao::conteudo);
  if (!texto) {
    return std::nullopt;
  }
  return url::parse(*texto);
}

void executar_se_houver_visao(const aplicativo& app, std::string_view script) {
  if (app.sistema.tem_visao(visao::conteudo)) {
    (void)app.sistema.executar_script(visao::conteudo, script);
  }
}

}  // namespace

resposta abrir_no_navegador(const aplicativo& app, const nlohmann::json& /*argumentos*/) {
  const auto endereco = endereco_para_navegador(app, app.estado.hub_url);
  const auto aberto = app.sistema.abrir_no_sistema(endereco);
  if (!aberto.ok()) {
    return aberto.erro();
  }
  return nlohmann::json(nullptr);
}

resposta navegar_voltar(const aplicativo& app, const nlohmann::json& /*argumentos*/) {
  executar_se_houver_visao(app, script_voltar);
  return nlohmann::json(nullptr);
}

resposta navegar_avancar(const aplicativo& app, const nlohmann::json& /*argumentos*/) {
  executar_se_houver_visao(app, script_avancar);
  return nlohmann::json(nullptr);
}

resposta navegar_recarregar(const aplicativo& app, const nlohmann::json& /*argumentos*/) {
  if (!app.sistema.tem_visao(visao::conteudo)) {
    return nlohmann::json(nullptr);
  }
  // Reloading the start page or the error page would not retry the hub: the start page,
  // loaded afresh without its error query, begins a new connection attempt.
  const auto endereco = endereco_do_conteudo(app);
  if (endereco && eh_pagina_interna(*endereco, app.sistema.origem_das_paginas)) {
    (void)app.sistema.navegar(visao::conteudo, app.sistema.origem_das_paginas.pagina_inicial());
  } else {
    (void)app.sistema.executar_script(visao::conteudo, script_recarregar);
  }
  return nlohmann::json(nullptr);
}

resposta navegar_inicio(const aplicativo& app, const nlohmann::json& /*argumentos*/) {
  const auto& hub = app.estado.hub;
  if (hub && app.sistema.tem_visao(visao::conteudo)) {
    (void)app.sistema.navegar(visao::conteudo, hub->href());
  }
  return nlohmann::json(nullptr);
}

}  // namespace norva
