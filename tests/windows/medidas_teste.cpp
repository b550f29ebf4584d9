// The main window's measures between logical and physical pixels: the views' rectangles at a
// scale, where the window opens from the state file or the first size, and what a seen
// window leaves in its entry.
#include "plataforma/windows/medidas.h"

#include <gtest/gtest.h>

#include "janela.h"

namespace norva {
namespace {

using windows::abertura;
using windows::amostra_em;
using windows::calcular_abertura;
using windows::retangulo_fisico;

bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Medidas, VisoesEmPixelsFisicosSeEncontramEChegamABorda) {
  struct caso {
    const char* nome;
    double escala;
    tamanho_fisico janela;
    RECT barra;
    RECT conteudo;
  };
  const caso casos[] = {
      {"escala_1", 1.0, {1280, 800}, {0, 0, 1280, 40}, {0, 40, 1280, 800}},
      {"escala_1_5", 1.5, {1920, 1080}, {0, 0, 1920, 60}, {0, 60, 1920, 1080}},
      {"escala_1_25_impar", 1.25, {1001, 777}, {0, 0, 1001, 50}, {0, 50, 1001, 777}},
      {"escala_1_75", 1.75, {2240, 1400}, {0, 0, 2240, 70}, {0, 70, 2240, 1400}},
      // Minimised: a width of 1 and a content height of 1, at the scale.
      {"minimizada", 2.0, {0, 0}, {0, 0, 2, 80}, {0, 80, 2, 82}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const disposicao d = calcular_disposicao(c.escala, c.janela);
    EXPECT_TRUE(retangulo_fisico(d.barra_de_titulo, c.escala) == c.barra);
    EXPECT_TRUE(retangulo_fisico(d.conteudo, c.escala) == c.conteudo);
  }
}

TEST(Medidas, OndeAJanelaAbre) {
  const retangulo_de_tela tela{0, 0, 2560, 1600};
  const retangulo_de_tela com_barra_de_tarefas{0, 0, 1920, 1032};
  const retangulo_de_tela segunda{1920, -200, 1280, 1024};
  estado_da_janela salva;
  salva.largura = 1000;
  salva.altura = 700;
  salva.x_anterior = 2000;
  salva.y_anterior = 100;
  estado_da_janela fora = salva;
  fora.x_anterior = -5000;
  fora.y_anterior = 9000;
  estado_da_janela maximizada = salva;
  maximizada.maximizada = true;
  // Right of the second monitor, where a third one was.
  estado_da_janela alem = salva;
  alem.x_anterior = 5000;
  struct caso {
    const char* nome;
    const estado_da_janela* salvo;
    double escala;
    retangulo_de_tela areas[2];
    retangulo_de_tela esperado;
    bool maximizada;
  };
  const caso casos[] = {
      {"primeira_centrada", nullptr, 1.0, {tela, {}}, {640, 400, 1280, 800}, false},
      {"primeira_a_1_5", nullptr, 1.5, {tela, {}}, {320, 200, 1920, 1200}, false},
      // The first size does not fit: as large as the work area, at its corner.
      {"primeira_maior_que_a_tela",
       nullptr,
       1.5,
       {com_barra_de_tarefas, {}},
       {0, 0, 1920, 1032},
       false},
      {"salva_na_segunda_tela",
       &salva,
       1.0,
       {com_barra_de_tarefas, segunda},
       {2000, 100, 1000, 700},
       false},
      // At 1.5 the least size (1440 wide) beats the monitor's 1280.
      {"salva_a_1_5", &salva, 1.5, {com_barra_de_tarefas, segunda}, {2000, 100, 1440, 1024}, false},
      {"salva_fora_de_todas",
       &fora,
       1.0,
       {com_barra_de_tarefas, segunda},
       {0, 332, 1000, 700},
       false},
      // On no monitor, nearer the second: there, its size kept.
      {"salva_alem_da_segunda",
       &alem,
       1.0,
       {com_barra_de_tarefas, segunda},
       {2200, 100, 1000, 700},
       false},
      {"salva_maximizada",
       &maximizada,
       1.0,
       {com_barra_de_tarefas, segunda},
       {2000, 100, 1000, 700},
       true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto areas = c.areas[1].largura == 0 ? std::span{c.areas, 1} : std::span{c.areas};
    const abertura a = calcular_abertura(c.salvo, c.escala, c.areas[0], areas);
    EXPECT_EQ(a.retangulo, c.esperado);
    EXPECT_EQ(a.maximizada, c.maximizada);
  }
}

// A maximised window fills its monitor's work area wherever the taskbar is; one that hides itself
// keeps a pixel along its edge, where the pointer brings it out.
TEST(Medidas, AreaMaximizadaDeixaUmPixelParaABarraOculta) {
  using windows::borda_da_tela;
  // A secondary monitor left of the primary one, its taskbar on the right.
  const retangulo_de_tela trabalho{-1920, 0, 1872, 1080};
  struct caso {
    const char* nome;
    std::optional<borda_da_tela> barra_oculta;
    retangulo_de_tela esperada;
  };
  const caso casos[] = {
      {"barra_fixa", std::nullopt, {-1920, 0, 1872, 1080}},
      {"oculta_embaixo", borda_da_tela::base, {-1920, 0, 1872, 1079}},
      {"oculta_em_cima", borda_da_tela::topo, {-1920, 1, 1872, 1079}},
      {"oculta_a_esquerda", borda_da_tela::esquerda, {-1919, 0, 1871, 1080}},
      {"oculta_a_direita", borda_da_tela::direita, {-1920, 0, 1871, 1080}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(windows::area_maximizada(trabalho, c.barra_oculta), c.esperada);
  }
}

TEST(Medidas, AreaMaisProximaEAQueMaisCobreOuAMenosDistante) {
  const retangulo_de_tela areas[] = {{0, 0, 1920, 1040}, {1920, -200, 1280, 1024}};
  struct caso {
    const char* nome;
    retangulo_de_tela janela;
    std::size_t esperada;
  };
  const caso casos[] = {
      {"mais_na_primeira", {1000, 100, 1000, 700}, 0},
      {"mais_na_segunda", {1800, 100, 1000, 700}, 1},
      {"alem_da_segunda", {5000, 100, 1000, 700}, 1},
      {"abaixo_da_primeira", {100, 3000, 1000, 700}, 0},
      // Coordinates as far as an int goes do not overflow.
      {"no_limite", {2147483000, -2147483000, 600, 600}, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(windows::area_mais_proxima(c.janela, areas), areas[c.esperada]);
  }
  EXPECT_EQ(windows::area_mais_proxima(areas[0], {}), std::nullopt);
}

TEST(Medidas, SoAJanelaNormalDaOTamanhoEOLugarDeVolta) {
  estado_da_janela e;
  seguir_janela(e, amostra_em({300, 150, 1920, 1200}, 1.5, false));
  EXPECT_EQ((std::array{e.x, e.y, e.largura, e.altura, e.x_anterior, e.y_anterior}),
            (std::array{300, 150, 1280, 800, 300, 150}));
  // Maximised: where it is now, but the size and place to restore to stay.
  seguir_janela(e, amostra_em({0, 0, 2560, 1600}, 1.5, true));
  EXPECT_EQ((std::array{e.x, e.y, e.largura, e.altura, e.x_anterior, e.y_anterior}),
            (std::array{0, 0, 1280, 800, 300, 150}));
  EXPECT_TRUE(e.maximizada);
}

}  // namespace
}  // namespace norva
