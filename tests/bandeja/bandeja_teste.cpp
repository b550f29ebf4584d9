// The tray menu and clicks, quitting, and closing the window to the tray.
#include "bandeja/bandeja.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "../apoio/por_origem.h"
#include "janela.h"

namespace norva {

void PrintTo(fechamento f, std::ostream* saida) {
  *saida << (f == fechamento::prosseguir ? "prosseguir" : "cancelar");
}

namespace {

using teste::cenario;

constexpr const char* hub_de_producao = "https://hub.norva.com.br";

// What bringing the window back leaves, from a twin scenario.
std::vector<std::string> linhas_de_mostrar() {
  cenario gemeo;
  mostrar_janela_principal(gemeo.app);
  return gemeo.falsa.chamadas;
}

TEST(Bandeja, MenuNaOrdemComSeparador) {
  std::vector<std::pair<std::string, std::string>> itens;
  for (const auto& item : itens_do_menu()) {
    itens.emplace_back(item.id, item.rotulo);
  }
  const std::vector<std::pair<std::string, std::string>> esperado{
      {"abrir", "Abrir Norva"}, {"navegador", "Abrir no navegador"}, {"", ""}, {"sair", "Sair"}};
  EXPECT_EQ(itens, esperado);
}

TEST(Bandeja, CliqueNoIconeMostraAJanela) {
  const auto mostrar = linhas_de_mostrar();
  ASSERT_NE(std::ranges::find(mostrar, "mostrar"), mostrar.end());
  ASSERT_NE(std::ranges::find(mostrar, "focar"), mostrar.end());

  cenario c;
  ao_ativar_icone(c.app);
  EXPECT_EQ(c.falsa.chamadas, mostrar);
}

class BandejaPorOrigem : public teste::por_origem {};
NORVA_EM_CADA_ORIGEM(BandejaPorOrigem);

TEST_P(BandejaPorOrigem, ItensDoMenu) {
  const struct {
    const char* nome;
    const char* id;
    std::optional<std::string> pagina;  // the content view's current address, a model
    std::vector<std::string> chamadas;
    const char* hub = hub_de_producao;
  } casos[] = {
      {"abrir", "abrir", std::nullopt, linhas_de_mostrar()},
      {"navegador_na_pagina_do_hub",
       "navegador",
       "https://hub.norva.com.br/hub/modulo/bi?aba=2#x",
       {"abrir_no_sistema https://hub.norva.com.br/hub/modulo/bi?aba=2#x"}},
      {"navegador_na_microsoft",
       "navegador",
       "https://login.microsoftonline.com/common",
       {"abrir_no_sistema https://login.microsoftonline.com/common"}},
      {"navegador_na_pagina_inicial",
       "navegador",
       "{origem}/index.html",
       {"abrir_no_sistema https://hub.norva.com.br"}},
      {"navegador_sem_conexao",
       "navegador",
       "{origem}/index.html?erro=1",
       {"abrir_no_sistema https://hub.norva.com.br"}},
      {"navegador_na_pagina_de_erro",
       "navegador",
       "chrome-error://chromewebdata/",
       {"abrir_no_sistema https://hub.norva.com.br"}},
      {"navegador_sem_endereco",
       "navegador",
       std::nullopt,
       {"abrir_no_sistema https://hub.norva.com.br"}},
      {"navegador_com_hub_de_caminho",
       "navegador",
       "about:blank",
       {"abrir_no_sistema https://portal.exemplo.net/Norva"},
       "https://portal.exemplo.net/Norva"},
      {"sair", "sair", std::nullopt, {"salvar_estado_da_janela", "encerrar_laco 0"}},
      {"separador", "", std::nullopt, {}},
      {"desconhecido", "ABRIR", std::nullopt, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    cenario cena{c.hub, GetParam()};
    cena.falsa.enderecos[visao::conteudo] = teste::na_origem_se_houver(c.pagina, GetParam());
    ao_escolher_item(cena.app, c.id);
    EXPECT_EQ(cena.falsa.chamadas, c.chamadas);
  }
}

TEST(Bandeja, NavegadorQueNaoAbreNaoMexeNaJanela) {
  cenario c;
  c.falsa.falhas = {"abrir_no_sistema"};
  ao_escolher_item(c.app, "navegador");
  EXPECT_EQ(c.falsa.chamadas,
            std::vector<std::string>{"abrir_no_sistema " + std::string{hub_de_producao}});
}

TEST(Bandeja, SairEncerraOLacoOuOProcesso) {
  for (const bool laco_encerra : {true, false}) {
    SCOPED_TRACE(laco_encerra ? "laco_encerra" : "laco_falha");
    cenario c;
    c.falsa.laco_encerra = laco_encerra;
    sair(c.app);
    std::vector<std::string> esperado{"salvar_estado_da_janela", "encerrar_laco 0"};
    if (!laco_encerra) {
      esperado.emplace_back("terminar_processo 0");
    }
    EXPECT_EQ(c.falsa.chamadas, esperado);
    EXPECT_TRUE(c.estado.saindo.load());
  }
}

TEST(Bandeja, PedidoDeFechamento) {
  const struct {
    const char* nome;
    bool saindo;
    bool bandeja;
    bool janela;
    fechamento resposta;
    std::vector<std::string> chamadas;
  } casos[] = {
      {"esconde_na_bandeja",
       false,
       true,
       true,
       fechamento::cancelar,
       {"salvar_estado_da_janela", "esconder"}},
      // Hidden with no tray icon, the window could not be brought back.
      {"sem_bandeja_minimiza",
       false,
       false,
       true,
       fechamento::cancelar,
       {"salvar_estado_da_janela", "minimizar"}},
      {"sem_janela", false, true, false, fechamento::cancelar, {}},
      {"saindo_deixa_fechar", true, true, true, fechamento::prosseguir, {}},
      {"saindo_sem_bandeja", true, false, true, fechamento::prosseguir, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    cenario cena;
    cena.estado.saindo = c.saindo;
    cena.falsa.bandeja = c.bandeja;
    cena.falsa.janela = c.janela;
    EXPECT_EQ(ao_pedir_fechamento(cena.app), c.resposta);
    EXPECT_EQ(cena.falsa.chamadas, c.chamadas);
  }
}

TEST(Bandeja, FecharDepoisDeSairProssegue) {
  cenario c;
  ao_escolher_item(c.app, "sair");
  c.falsa.chamadas.clear();
  EXPECT_EQ(ao_pedir_fechamento(c.app), fechamento::prosseguir);
  EXPECT_TRUE(c.falsa.chamadas.empty());
}

}  // namespace
}  // namespace norva
