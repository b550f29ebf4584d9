// The sign-in hand-off: a `norva:` address brings the window forward and opens a hub session.
#include "entrada/link_de_entrada.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "entrada/codigo.h"
#include "entrada/origem_da_sessao.h"
#include "entrada/script_de_sessao.h"
#include "janela.h"
#include "url/url.h"

namespace norva {

namespace {

std::optional<std::string> primeiro_codigo(const std::vector<std::string>& enderecos) {
  for (const auto& endereco : enderecos) {
    if (auto codigo = extrair_codigo(endereco)) {
      return codigo;
    }
  }
  return std::nullopt;
}

bool conteudo_mostra_o_hub(const aplicativo& app) {
  const auto atual = app.sistema.endereco_atual(visao::conteudo);
  if (!atual) {
    return false;
  }
  // Narrower than the hub origin key: the origin on which the script posts.
  const auto endereco = url::parse(*atual);
  return endereco && app.estado.hub && eh_origem_da_sessao(*endereco, *app.estado.hub);
}

// The code waits for the next hub page to finish loading; the sign-in page is that page.
void aguardar_pagina_do_hub(const aplicativo& app, std::string codigo) {
  app.estado.codigo_pendente.definir(std::move(codigo));
  const auto entrar = url::parse(app.estado.hub_url + "/entrar");
  if (entrar) {
    (void)app.sistema.navegar(visao::conteudo, entrar->href());
  }
}

}  // namespace

void receber_link_de_entrada(const aplicativo& app, const std::vector<std::string>& enderecos) {
  auto codigo = primeiro_codigo(enderecos);
  mostrar_janela_principal(app);
  if (!codigo) {
    return;
  }
  // The hub refuses a used code, so a repeat would only show the signed-in user an error.
  if (app.estado.ultimo_codigo.comparar_e_substituir(*codigo)) {
    return;
  }
  // While the view is between two pages, a script run now would run in the page being
  // replaced and its request would be cut off: the page that then finishes takes the code.
  if (!app.sistema.tem_visao(visao::conteudo) ||
      (app.sistema.em_navegacao && app.sistema.em_navegacao(visao::conteudo))) {
    app.estado.codigo_pendente.definir(std::move(*codigo));
    return;
  }
  if (conteudo_mostra_o_hub(app)) {
    const auto verificador = app.estado.verificador_app.tomar();
    executar_script_de_sessao(
        app, visao::conteudo, *codigo,
        verificador ? std::optional<std::string_view>{*verificador} : std::nullopt);
    return;
  }
  aguardar_pagina_do_hub(app, std::move(*codigo));
}

void ao_novo_endereco(const aplicativo& app, std::string_view carga_json) {
  const auto carga = nlohmann::json::parse(carga_json, nullptr, false);
  if (!carga.is_array()) {
    return;
  }
  std::vector<std::string> enderecos;
  enderecos.reserve(carga.size());
  for (const auto& elemento : carga) {
    if (!elemento.is_string()) {
      return;
    }
    const auto endereco = url::parse(elemento.get_ref<const std::string&>());
    if (!endereco) {
      return;
    }
    enderecos.push_back(endereco->href());
  }
  receber_link_de_entrada(app, enderecos);
}

}  // namespace norva
