// Permission answers by kind and by the asking page's address.
#include "navegacao/permissao.h"

#include <gtest/gtest.h>

namespace norva {
namespace {

using enum tipo_de_permissao;
constexpr auto sim = decisao_de_permissao::conceder;
constexpr auto nao = decisao_de_permissao::negar;
constexpr const char* hub = "http://127.0.0.1:8796";

struct caso_de_permissao {
  const char* nome;
  tipo_de_permissao tipo;
  const char* pagina;  // nullptr: no address could be read
  decisao_de_permissao esperada;
};

constexpr caso_de_permissao casos[] = {
    {"notificacoes_do_hub", notificacoes, "http://127.0.0.1:8796/hub/modulo/bi", sim},
    {"notificacoes_de_outra_origem", notificacoes, "http://127.0.0.2:8796/externo", nao},
    {"notificacoes_de_outra_porta_do_hub", notificacoes, "http://127.0.0.1:8797/", nao},
    {"notificacoes_de_localhost", notificacoes, "http://localhost:8796/", nao},
    {"notificacoes_de_pagina_embutida", notificacoes, "norva-app://norva.localhost/index.html",
     nao},
    {"notificacoes_de_pagina_embutida_por_http", notificacoes, "http://norva.localhost/index.html",
     nao},
    {"notificacoes_de_data", notificacoes, "data:text/html,oi", nao},
    {"notificacoes_sem_endereco", notificacoes, nullptr, nao},
    {"localizacao_do_hub", localizacao, "http://127.0.0.1:8796/", nao},
    {"camera_do_hub", camera_ou_microfone, "http://127.0.0.1:8796/", nao},
    {"dispositivos_do_hub", dispositivos_de_midia, "http://127.0.0.1:8796/", nao},
    {"area_de_transferencia_do_hub", leitura_da_area_de_transferencia, "http://127.0.0.1:8796/",
     nao},
    {"chaves_de_midia_do_hub", chaves_de_midia, "http://127.0.0.1:8796/", nao},
    {"ponteiro_do_hub", bloqueio_do_ponteiro, "http://127.0.0.1:8796/", nao},
    {"dados_de_sites_do_hub", dados_de_outros_sites, "http://127.0.0.1:8796/", nao},
    {"outra_do_hub", outra, "http://127.0.0.1:8796/", nao},
    {"camera_de_fora", camera_ou_microfone, "https://exemplo.net/", nao},
};

TEST(Permissao, DecisaoPorTipoEPagina) {
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto pagina =
        c.pagina != nullptr ? url::parse(c.pagina) : std::optional<url::url_record>{};
    EXPECT_EQ(decidir_permissao(c.tipo, pagina, hub), c.esperada);
  }
}

TEST(Permissao, HubDeProducaoPorHttpsEPortaPadrao) {
  const char* origem = "https://hub.norva.com.br:443";
  EXPECT_EQ(decidir_permissao(notificacoes, url::parse("https://HUB.norva.com.br./x"), origem),
            sim);
  EXPECT_EQ(decidir_permissao(notificacoes, url::parse("http://hub.norva.com.br/x"), origem), nao);
  EXPECT_EQ(decidir_permissao(notificacoes, url::parse("https://bi.norva.com.br/"), origem), nao);
}

}  // namespace
}  // namespace norva
