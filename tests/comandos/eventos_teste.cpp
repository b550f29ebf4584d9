// Which views an event broadcast reaches: those showing an embedded page, and no other.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../apoio/por_origem.h"
#include "comandos/ponte.h"

namespace norva {
namespace {

using teste::cenario;

class EventosDaPonte : public teste::por_origem {};
NORVA_EM_CADA_ORIGEM(EventosDaPonte);

TEST_P(EventosDaPonte, SoVisoesEmPaginaEmbutidaRecebem) {
  struct caso {
    const char* nome;
    std::optional<std::string> barra;  // models for `teste::na_origem`
    std::optional<std::string> conteudo;
    std::vector<visao> esperadas;
  };
  const std::string barra = "{origem}/titlebar.html";
  const std::string inicial = "{origem}/index.html?erro=1";
  const caso casos[] = {
      {"as_duas_embutidas", barra, inicial, {visao::barra_de_titulo, visao::conteudo}},
      {"conteudo_no_hub", barra, "https://hub.norva.com.br/", {visao::barra_de_titulo}},
      {"sem_pagina_confirmada", std::nullopt, std::nullopt, {}},
      {"porta_na_origem_nao_e_embutida",
       "{esquema}://norva.localhost:1/titlebar.html",
       inicial,
       {visao::conteudo}},
      {"outro_host_do_esquema", "{esquema}://outro/titlebar.html", "about:blank", {}},
      {"host_com_sufixo",
       "{esquema}://norva.localhost.evil.example/titlebar.html",
       "http://norva.localhost.evil.example/",
       {}},
      {"usuario_e_ponto_final",
       "{esquema}://user@norva.localhost/titlebar.html",
       "{esquema}://norva.localhost./index.html",
       {}},
      {"origem_da_outra_plataforma", "{outra}/titlebar.html", inicial, {visao::conteudo}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    cenario c{GetParam()};
    c.falsa.enderecos[visao::barra_de_titulo] = teste::na_origem_se_houver(k.barra, GetParam());
    c.falsa.enderecos[visao::conteudo] = teste::na_origem_se_houver(k.conteudo, GetParam());
    EXPECT_EQ(visoes_que_ouvem_eventos(c.falsa.plataforma), k.esperadas);
  }
  cenario sem_visoes{GetParam()};
  sem_visoes.falsa.visoes.clear();
  sem_visoes.falsa.enderecos[visao::conteudo] = teste::na_origem(inicial, GetParam());
  EXPECT_TRUE(visoes_que_ouvem_eventos(sem_visoes.falsa.plataforma).empty());
}

}  // namespace
}  // namespace norva
