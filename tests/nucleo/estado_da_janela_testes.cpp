// The window state file's reading, writing and the rule that keeps a window on a monitor.
#include "estado_da_janela.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace norva {
namespace {

constexpr const char* entrada_completa = R"({"main": {"width": 1100, "height": 700, "x": 40,
  "y": 60, "prev_x": 45, "prev_y": 65, "maximized": true, "visible": false, "decorated": false,
  "fullscreen": false}})";

estado_da_janela estado_completo() {
  estado_da_janela e;
  e.largura = 1100;
  e.altura = 700;
  e.x = 40;
  e.y = 60;
  e.x_anterior = 45;
  e.y_anterior = 65;
  e.maximizada = true;
  e.visivel = false;
  return e;
}

TEST(LerEstados, EntradaCompletaDaJanelaPrincipal) {
  const auto estados = ler_estados(entrada_completa);
  ASSERT_EQ(estados.size(), 1u);
  EXPECT_EQ(estados.at("main"), estado_completo());
}

TEST(LerEstados, CamposInformativosAusentesTomamValoresPadrao) {
  const auto estados = ler_estados(
      R"({"main": {"width": 900, "height": 650, "x": -30, "y": 5, "maximized": false}})");
  ASSERT_TRUE(estados.contains("main"));
  const auto& e = estados.at("main");
  EXPECT_EQ(e.x_anterior, -30);
  EXPECT_EQ(e.y_anterior, 5);
  EXPECT_TRUE(e.visivel);
  EXPECT_FALSE(e.tela_cheia);
}

// Every broken file or entry must leave the window to open as if nothing had been saved.
TEST(LerEstados, ArquivoOuEntradaInvalidosNaoDaoEntrada) {
  struct caso {
    const char* nome;
    std::string texto;
  };
  const std::string valida = R"("width": 900, "height": 650, "x": 1, "y": 2, "maximized": false)";
  const caso casos[] = {
      {"vazio", ""},
      {"so_espacos", "  \n"},
      {"truncado", std::string(entrada_completa).substr(0, 60)},
      {"lixo_binario", std::string("\x00\xff\xfe{", 4)},
      {"raiz_lista", "[" + std::string(entrada_completa) + "]"},
      {"raiz_texto", R"("main")"},
      {"entrada_nao_objeto", R"({"main": 42})"},
      {"entrada_nula", R"({"main": null})"},
      {"sem_largura", R"({"main": {"height": 650, "x": 1, "y": 2, "maximized": false}})"},
      {"sem_maximized", R"({"main": {"width": 900, "height": 650, "x": 1, "y": 2}})"},
      {"largura_texto",
       R"({"main": {"width": "900", "height": 650, "x": 1, "y": 2, "maximized": false}})"},
      {"largura_fracionaria",
       R"({"main": {"width": 900.5, "height": 650, "x": 1, "y": 2, "maximized": false}})"},
      {"maximized_numero",
       R"({"main": {"width": 900, "height": 650, "x": 1, "y": 2, "maximized": 1}})"},
      {"x_nulo",
       R"({"main": {"width": 900, "height": 650, "x": null, "y": 2, "maximized": false}})"},
      {"largura_zero",
       R"({"main": {"width": 0, "height": 650, "x": 1, "y": 2, "maximized": false}})"},
      {"altura_negativa",
       R"({"main": {"width": 900, "height": -650, "x": 1, "y": 2, "maximized": false}})"},
      {"largura_alem_de_int",
       R"({"main": {"width": 2147483648, "height": 650, "x": 1, "y": 2, "maximized": false}})"},
      {"x_alem_de_int",
       R"({"main": {"width": 900, "height": 650, "x": -2147483649, "y": 2, "maximized": false}})"},
      {"numero_enorme",
       R"({"main": {"width": 900, "height": 650, "x": 1e300, "y": 2, "maximized": false}})"},
      {"inteiro_de_64_bits",
       R"({"main": {"width": 18446744073709551615, "height": 650, "x": 1, "y": 2, "maximized": false}})"},
      {"inteiro_alem_de_64_bits",
       R"({"main": {"width": 900, "height": 650, "x": 1, "y": 99999999999999999999999, "maximized": false}})"},
      {"objeto_sem_fechar", "{\"main\": {" + valida},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_FALSE(ler_estados(c.texto).contains("main"));
  }
}

TEST(LerEstados, EntradaRuimNaoDerrubaAsOutras) {
  const auto estados = ler_estados(
      R"({"popup": {"width": "x"}, "main": {"width": 900, "height": 650, "x": 1, "y": 2,
          "maximized": false, "prev_x": "errado"}})");
  ASSERT_EQ(estados.size(), 1u);
  // A broken optional field falls back to its default instead of losing the entry.
  EXPECT_EQ(estados.at("main").x_anterior, 1);
}

TEST(LerEstados, LimitesDeIntAindaValem) {
  const auto estados = ler_estados(
      R"({"main": {"width": 2147483647, "height": 1, "x": -2147483648, "y": 2147483647, "maximized": false}})");
  ASSERT_TRUE(estados.contains("main"));
  EXPECT_EQ(estados.at("main").x, -2147483648LL);
}

TEST(EscreverEstados, VoltaIgualAoQueFoiEscritoComOsCamposDoArquivo) {
  estados_das_janelas estados{{"main", estado_completo()}};
  const std::string texto = escrever_estados(estados);
  EXPECT_EQ(ler_estados(texto), estados);
  for (const char* campo : {"\"width\"", "\"height\"", "\"x\"", "\"y\"", "\"prev_x\"", "\"prev_y\"",
                            "\"maximized\"", "\"visible\"", "\"decorated\"", "\"fullscreen\""}) {
    SCOPED_TRACE(campo);
    EXPECT_NE(texto.find(campo), std::string::npos);
  }
}

TEST(EscreverEstados, RotuloComAspasEBarrasEhEscapado) {
  estados_das_janelas estados{{"ma\"in\\\n", estado_completo()}};
  EXPECT_EQ(ler_estados(escrever_estados(estados)), estados);
}

TEST(ManterEmMonitorVisivel, CasosDePosicaoETamanho) {
  struct caso {
    const char* nome;
    retangulo_de_tela janela;
    std::vector<retangulo_de_tela> areas;
    retangulo_de_tela esperado;
  };
  const retangulo_de_tela minimo{0, 0, 960, 640};
  const retangulo_de_tela tela{0, 0, 1920, 1080};
  const retangulo_de_tela a_direita{1920, 0, 1280, 1024};
  // A panel at the top: the work area starts below it.
  const retangulo_de_tela tela_com_painel{0, 30, 1920, 1050};
  const caso casos[] = {
      {"dentro_fica", {100, 80, 1280, 800}, {tela}, {100, 80, 1280, 800}},
      {"meio_para_fora_a_direita_fica", {1700, 80, 1280, 800}, {tela}, {1700, 80, 1280, 800}},
      {"entre_dois_monitores_fica",
       {1500, 80, 1280, 800},
       {tela, a_direita},
       {1500, 80, 1280, 800}},
      {"monitor_removido_volta_ao_que_sobrou",
       {2500, 100, 1280, 800},
       {tela},
       {640, 100, 1280, 800}},
      {"tudo_para_a_esquerda", {-5000, 100, 1280, 800}, {tela}, {0, 100, 1280, 800}},
      {"faixa_acima_da_tela", {100, -20, 1280, 800}, {tela}, {100, 0, 1280, 800}},
      {"faixa_sob_o_painel", {100, 10, 1280, 800}, {tela_com_painel}, {100, 30, 1280, 800}},
      {"faixa_abaixo_da_tela", {100, 1060, 1280, 800}, {tela}, {100, 280, 1280, 800}},
      {"so_uma_lasca_visivel", {1880, 100, 1280, 800}, {tela}, {640, 100, 1280, 800}},
      {"maior_que_a_tela_encolhe", {0, 0, 4000, 3000}, {tela}, {0, 0, 1920, 1080}},
      {"menor_que_o_minimo_cresce", {10, 10, 200, 100}, {tela}, {10, 10, 960, 640}},
      {"tela_menor_que_o_minimo", {50, 50, 1280, 800}, {{0, 0, 800, 600}}, {50, 50, 960, 640}},
      {"extremos_de_int",
       {2147483647, -2147483648, 2147483647, 2147483647},
       {tela},
       {0, 0, 1920, 1080}},
      {"sem_monitores_so_o_minimo", {-9000, 9000, 100, 100}, {}, {-9000, 9000, 960, 640}},
      {"vai_para_o_monitor_mais_sobreposto",
       {3000, -300, 1280, 800},
       {tela, a_direita},
       {1920, 0, 1280, 800}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const retangulo_de_tela r = manter_em_monitor_visivel(c.janela, c.areas, minimo);
    EXPECT_EQ(r, c.esperado) << r.x << "," << r.y << " " << r.largura << "x" << r.altura;
  }
}

// The follower on raw readings: only a window in its normal state gives the geometry to restore.
TEST(SeguirJanela, SoAJanelaNormalDaOTamanhoEOLugarDeVolta) {
  const estado_da_janela antes{1280, 800, 10, 20, 10, 20, false};
  struct caso {
    const char* nome;
    amostra_da_janela amostra;
    estado_da_janela esperado;
  };
  const caso casos[] = {
      {"normal", {true, true, true, 30, 40, 1000, 700}, {1000, 700, 30, 40, 30, 40, false}},
      {"maximizada_guarda_o_tamanho_de_antes",
       {true, true, true, 0, 0, 1920, 1080, false, true},
       {1280, 800, 0, 0, 10, 20, true}},
      {"tela_cheia",
       {true, true, true, 0, 0, 1920, 1080, false, false, true},
       {1280, 800, 0, 0, 10, 20, false, true, false, true}},
      {"minimizada_so_muda_o_lugar",
       {true, true, true, -32000, -32000, 160, 28, true, false},
       {1280, 800, -32000, -32000, 10, 20, false}},
      {"nao_mapeada_nada_muda", {false, true, true, 99, 99, 5, 5}, antes},
      {"sem_posicao_na_plataforma",
       {true, true, false, 99, 99, 1000, 700},
       {1000, 700, 10, 20, 10, 20, false}},
      {"estado_desconhecido_so_o_lugar",
       {true, false, true, 50, 60, 5, 5},
       {1280, 800, 50, 60, 10, 20, false}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    auto e = antes;
    seguir_janela(e, c.amostra);
    EXPECT_EQ(e, c.esperado);
  }
}

TEST(SeguirJanela, AbrirAmostrarESalvar) {
  seguimento_da_janela s;
  const retangulo_de_tela area{0, 0, 1920, 1040};
  const retangulo_de_tela inicial{0, 0, 1280, 800};
  const retangulo_de_tela minimo{0, 0, 960, 640};
  // No file: nothing to apply, and the first save writes.
  EXPECT_EQ(abrir_janela_salva(s, std::nullopt, inicial, {&area, 1}, minimo), std::nullopt);
  const amostra_da_janela normal{true, true, true, 100, 50, 1000, 700};
  const auto primeiro = texto_a_salvar(s, normal, true, false, false);
  ASSERT_TRUE(primeiro);
  gravado(s, *primeiro);
  // Unchanged: no write while the file is there, a write when it went away.
  EXPECT_EQ(texto_a_salvar(s, normal, true, false, true), std::nullopt);
  EXPECT_EQ(texto_a_salvar(s, normal, true, false, false), primeiro);
  // The saved text opens the window where it was, kept inside the work area.
  seguimento_da_janela outra;
  const auto abertura = abrir_janela_salva(outra, *primeiro, inicial, {&area, 1}, minimo);
  ASSERT_TRUE(abertura);
  EXPECT_EQ(abertura->onde, (retangulo_de_tela{100, 50, 1000, 700}));
  EXPECT_FALSE(abertura->maximizada);
  const retangulo_de_tela pequena{0, 0, 800, 600};
  seguimento_da_janela terceira;
  const auto apertada = abrir_janela_salva(terceira, *primeiro, inicial, {&pequena, 1}, minimo);
  ASSERT_TRUE(apertada);
  EXPECT_EQ(apertada->onde.largura, 960);
  EXPECT_EQ(terceira.atual.largura, 960);
}

}  // namespace
}  // namespace norva
