// Recovery after a web process died: which page each view loads, and when the content view
// stops retrying.
#include "navegacao/recuperacao.h"

#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>
#include <string>

#include "../apoio/plataforma_falsa.h"
#include "../apoio/por_origem.h"
#include "navegacao/contexto.h"

namespace norva {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr auto inicial = recuperacao::abrir_pagina_inicial;
constexpr auto erro = recuperacao::abrir_pagina_de_erro;

instante em(milliseconds desde_o_inicio) { return instante{} + seconds{1000} + desde_o_inicio; }

struct queda {
  visao v;
  milliseconds quando;
  recuperacao esperada;
};

struct caso_de_quedas {
  const char* nome;
  std::vector<queda> quedas;
};

const caso_de_quedas casos[] = {
    {"primeira_queda_volta_ao_inicio", {{visao::conteudo, milliseconds{0}, inicial}}},
    {"tres_em_um_minuto_param_no_erro",
     {{visao::conteudo, milliseconds{0}, inicial},
      {visao::conteudo, milliseconds{20'000}, inicial},
      {visao::conteudo, milliseconds{59'999}, erro}}},
    {"tres_rapidas_param_no_erro",
     {{visao::conteudo, milliseconds{0}, inicial},
      {visao::conteudo, milliseconds{1}, inicial},
      {visao::conteudo, milliseconds{2}, erro}}},
    {"a_primeira_sai_da_conta_ao_fim_do_minuto",
     {{visao::conteudo, milliseconds{0}, inicial},
      {visao::conteudo, milliseconds{20'000}, inicial},
      {visao::conteudo, milliseconds{60'000}, inicial}}},
    {"continua_no_erro_enquanto_as_quedas_se_repetem",
     {{visao::conteudo, milliseconds{0}, inicial},
      {visao::conteudo, milliseconds{10'000}, inicial},
      {visao::conteudo, milliseconds{20'000}, erro},
      {visao::conteudo, milliseconds{30'000}, erro},
      {visao::conteudo, milliseconds{75'000}, erro}}},
    {"depois_de_um_minuto_calmo_volta_a_tentar",
     {{visao::conteudo, milliseconds{0}, inicial},
      {visao::conteudo, milliseconds{1'000}, inicial},
      {visao::conteudo, milliseconds{2'000}, erro},
      {visao::conteudo, milliseconds{62'001}, inicial},
      {visao::conteudo, milliseconds{63'000}, inicial}}},
    {"quedas_espalhadas_nunca_param",
     {{visao::conteudo, milliseconds{0}, inicial},
      {visao::conteudo, milliseconds{40'000}, inicial},
      {visao::conteudo, milliseconds{80'000}, inicial},
      {visao::conteudo, milliseconds{120'000}, inicial},
      {visao::conteudo, milliseconds{160'000}, inicial}}},
    {"a_barra_sempre_recarrega_e_nao_conta",
     {{visao::conteudo, milliseconds{0}, inicial},
      {visao::barra_de_titulo, milliseconds{1}, recuperacao::recarregar_a_barra},
      {visao::barra_de_titulo, milliseconds{2}, recuperacao::recarregar_a_barra},
      {visao::barra_de_titulo, milliseconds{3}, recuperacao::recarregar_a_barra},
      {visao::conteudo, milliseconds{4}, inicial}}},
    {"relogio_que_volta_recomeca_a_conta",
     {{visao::conteudo, milliseconds{50'000}, inicial},
      {visao::conteudo, milliseconds{51'000}, inicial},
      {visao::conteudo, milliseconds{10'000}, inicial},
      {visao::conteudo, milliseconds{11'000}, inicial},
      {visao::conteudo, milliseconds{12'000}, erro}}},
};

TEST(Recuperacao, DecisaoPorQueda) {
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    quedas_do_conteudo quedas;
    for (std::size_t i = 0; i < c.quedas.size(); ++i) {
      SCOPED_TRACE(i);
      const auto& q = c.quedas[i];
      EXPECT_EQ(recuperar_apos_queda(quedas, q.v, em(q.quando)), q.esperada);
    }
  }
}

TEST(Recuperacao, HistoricoNaoCresceSemLimite) {
  quedas_do_conteudo quedas;
  for (int i = 0; i < 1000; ++i) {
    recuperar_apos_queda(quedas, visao::conteudo, em(milliseconds{i}));
  }
  EXPECT_LE(quedas.instantes.size(), quedas_ate_desistir);
}

class RecuperacaoPorOrigem : public teste::por_origem {};
NORVA_EM_CADA_ORIGEM(RecuperacaoPorOrigem);

TEST_P(RecuperacaoPorOrigem, EnderecosDasPaginas) {
  const auto& paginas = GetParam();
  EXPECT_EQ(endereco_de_recuperacao(recuperacao::recarregar_a_barra, paginas),
            teste::na_origem("{origem}/titlebar.html", paginas));
  EXPECT_EQ(endereco_de_recuperacao(inicial, paginas),
            teste::na_origem("{origem}/index.html", paginas));
  EXPECT_EQ(endereco_de_recuperacao(erro, paginas),
            teste::na_origem("{origem}/index.html?erro=1", paginas));
}

// A reloaded title bar gets back the label last set, as it was set: a window title cannot give
// it back ("Relatórios · Norva" and "Relatórios" make the same title).
TEST(Recuperacao, BarraRecarregadaRecebeORotuloComoFoiDefinido) {
  const std::string mais_longo(80, 'x');
  const char* const rotulos[] = {
      "Relatórios · Norva", "Relatórios",   "Norva · Sem conexão", "Entrar · Norva",
      " · Norva",           "Norva",        "A · Norva · B",       "",
      mais_longo.c_str(),   "Equipe & RLS",
  };
  for (const char* rotulo : rotulos) {
    SCOPED_TRACE(rotulo);
    teste::cenario c;
    c.falsa.enderecos[visao::conteudo] = "https://hub.norva.com.br/hub/equipe";
    recuperacao_das_visoes r;
    definir_contexto(c.app, rotulo);
    ao_cair_processo(c.app, r, visao::barra_de_titulo, em(milliseconds{0}));
    c.falsa.chamadas.clear();
    ao_terminar_carga_da_barra(c.app, r);
    ASSERT_EQ(c.falsa.chamadas.size(), 1U);
    EXPECT_EQ(c.falsa.chamadas.front(),
              "transmitir norva-contexto " + nlohmann::json(std::string{rotulo}).dump());
  }
}

}  // namespace
}  // namespace norva
