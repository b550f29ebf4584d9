// The layout rule, the layout pass and bringing the main window back.
#include "janela.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../apoio/plataforma_falsa.h"

namespace norva {
namespace {

using linhas = std::vector<std::string>;

TEST(CalcularDisposicao, ConverteParaPixelsLogicos) {
  struct caso {
    const char* nome;
    double escala;
    tamanho_fisico tamanho;
    double largura;
    double altura_do_conteudo;
  };
  const caso casos[] = {
      {"escala_1_5_em_full_hd", 1.5, {1920, 1080}, 1280, 680},
      {"escala_1", 1.0, {1280, 800}, 1280, 760},
      {"escala_2", 2.0, {2560, 1600}, 1280, 760},
      {"tamanho_zero_ao_minimizar", 1.0, {0, 0}, 1, 1},
      {"mais_baixa_que_a_barra", 1.0, {300, 30}, 300, 1},
      {"fracao_de_pixel_fica", 1.25, {1001, 1001}, 800.8, 760.8},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const disposicao d = calcular_disposicao(c.escala, c.tamanho);
    EXPECT_DOUBLE_EQ(d.barra_de_titulo.x, 0);
    EXPECT_DOUBLE_EQ(d.barra_de_titulo.y, 0);
    EXPECT_DOUBLE_EQ(d.barra_de_titulo.largura, c.largura);
    EXPECT_DOUBLE_EQ(d.barra_de_titulo.altura, 40);
    EXPECT_DOUBLE_EQ(d.conteudo.x, 0);
    EXPECT_DOUBLE_EQ(d.conteudo.y, 40);
    EXPECT_DOUBLE_EQ(d.conteudo.largura, c.largura);
    EXPECT_DOUBLE_EQ(d.conteudo.altura, c.altura_do_conteudo);
  }
}

const linhas passo_completo_1280 = {
    "mover_visao titlebar 0 0",   "redimensionar_visao titlebar 1280 40",
    "mover_visao content 0 40",   "redimensionar_visao content 1280 680",
    "transmitir norva-max false",
};

TEST(AjustarLayout, PosicionaAsVisoesETransmiteOEstado) {
  struct caso {
    const char* nome;
    void (*preparar)(teste::plataforma_falsa&);
    linhas esperado;
  };
  const caso casos[] = {
      {"passo_completo", [](teste::plataforma_falsa&) {}, passo_completo_1280},
      {"maximizada_transmite_true",
       [](teste::plataforma_falsa& f) { f.maximizada = true; },
       {passo_completo_1280[0], passo_completo_1280[1], passo_completo_1280[2],
        passo_completo_1280[3], "transmitir norva-max true"}},
      {"sem_escala_nada",
       [](teste::plataforma_falsa& f) { f.falhas.insert("fator_de_escala"); },
       {}},
      {"escala_zero_nada", [](teste::plataforma_falsa& f) { f.escala = 0.0; }, {}},
      {"sem_tamanho_nada",
       [](teste::plataforma_falsa& f) { f.falhas.insert("tamanho_interno"); },
       {}},
      {"sem_estado_maximizado_posiciona_sem_transmitir",
       [](teste::plataforma_falsa& f) { f.falhas.insert("esta_maximizada"); },
       {passo_completo_1280.begin(), passo_completo_1280.end() - 1}},
      {"sem_barra_de_titulo",
       [](teste::plataforma_falsa& f) { f.visoes.erase(visao::barra_de_titulo); },
       {passo_completo_1280.begin() + 2, passo_completo_1280.end()}},
      {"sem_conteudo",
       [](teste::plataforma_falsa& f) { f.visoes.erase(visao::conteudo); },
       {passo_completo_1280[0], passo_completo_1280[1], passo_completo_1280[4]}},
      {"tamanho_zero",
       [](teste::plataforma_falsa& f) {
         f.tamanho = tamanho_fisico{0, 0};
       },
       {"mover_visao titlebar 0 0", "redimensionar_visao titlebar 1 40", "mover_visao content 0 40",
        "redimensionar_visao content 1 1", "transmitir norva-max false"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    teste::cenario cena;
    cena.falsa.escala = 1.5;
    cena.falsa.tamanho = tamanho_fisico{1920, 1080};
    c.preparar(cena.falsa);
    ajustar_layout(cena.app);
    EXPECT_EQ(cena.falsa.chamadas, c.esperado);
  }
}

TEST(MostrarJanelaPrincipal, DesminimizaMostraFocaEDepoisDispoe) {
  teste::cenario cena;
  cena.falsa.escala = 1.5;
  cena.falsa.tamanho = tamanho_fisico{1920, 1080};
  mostrar_janela_principal(cena.app);
  linhas esperado = {"desminimizar", "mostrar", "focar"};
  esperado.insert(esperado.end(), passo_completo_1280.begin(), passo_completo_1280.end());
  EXPECT_EQ(cena.falsa.chamadas, esperado);
}

TEST(MostrarJanelaPrincipal, SemJanelaNadaAcontece) {
  teste::cenario cena;
  cena.falsa.janela = false;
  mostrar_janela_principal(cena.app);
  EXPECT_TRUE(cena.falsa.chamadas.empty());
}

TEST(MostrarJanelaPrincipal, LeituraFalhaNaoImpedeMostrar) {
  teste::cenario cena;
  cena.falsa.falhas.insert("fator_de_escala");
  mostrar_janela_principal(cena.app);
  EXPECT_EQ(cena.falsa.chamadas, (linhas{"desminimizar", "mostrar", "focar"}));
}

}  // namespace
}  // namespace norva
