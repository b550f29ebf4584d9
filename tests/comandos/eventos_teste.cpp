// Which views an event broadcast reaches: those showing an embedded page, and no other.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../apoio/plataforma_falsa.h"
#include "comandos/ponte.h"

namespace norva {
namespace {

using teste::cenario;

TEST(EventosDaPonte, SoVisoesEmPaginaEmbutidaRecebem) {
  struct caso {
    const char* nome;
    std::optional<std::string> barra;
    std::optional<std::string> conteudo;
    std::vector<visao> esperadas;
  };
  const std::string barra = "norva-app://norva.localhost/titlebar.html";
  const std::string inicial = "norva-app://norva.localhost/index.html?erro=1";
  const caso casos[] = {
      {"as_duas_embutidas", barra, inicial, {visao::barra_de_titulo, visao::conteudo}},
      {"conteudo_no_hub", barra, "https://hub.norva.com.br/", {visao::barra_de_titulo}},
      {"sem_pagina_confirmada", std::nullopt, std::nullopt, {}},
      {"porta_na_origem_nao_e_embutida",
       "norva-app://norva.localhost:1/titlebar.html",
       inicial,
       {visao::conteudo}},
      {"outro_host_do_esquema", "norva-app://outro/titlebar.html", "about:blank", {}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    cenario c;
    c.falsa.enderecos[visao::barra_de_titulo] = k.barra;
    c.falsa.enderecos[visao::conteudo] = k.conteudo;
    EXPECT_EQ(visoes_que_ouvem_eventos(c.falsa.plataforma), k.esperadas);
  }
  cenario sem_visoes;
  sem_visoes.falsa.visoes.clear();
  sem_visoes.falsa.enderecos[visao::conteudo] = inicial;
  EXPECT_TRUE(visoes_que_ouvem_eventos(sem_visoes.falsa.plataforma).empty());
}

}  // namespace
}  // namespace norva
