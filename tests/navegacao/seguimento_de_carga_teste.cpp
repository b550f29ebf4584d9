// What the content view's load signals report to the page-load hook, signal by signal.
#include "navegacao/seguimento_de_carga.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace norva {
namespace {

// One signal as the GTK layer sees it, and what the tracker answers.
struct sinal {
  enum { liberada, adiada, resposta_resolvida, inicio, falha_parada, falha_rede, fim } tipo;
  const char* endereco;  // the decision's, the failing load's, or the view's own
  const char* esperado;  // what is reported (or handed to the system); nullptr: nothing
};

struct caso {
  const char* nome;
  std::vector<sinal> sinais;
};

std::optional<std::string> aplicar(seguimento_de_carga& s, const sinal& x) {
  switch (x.tipo) {
    case sinal::liberada:
      liberar_navegacao(s, x.endereco);
      return std::nullopt;
    case sinal::adiada:
      adiar_navegacao(s, x.endereco);
      return std::nullopt;
    case sinal::resposta_resolvida:
      resolver_adiada(s, x.endereco);
      return std::nullopt;
    case sinal::inicio:
      return endereco_do_inicio(s, x.endereco);
    case sinal::falha_parada:
      return registrar_falha(s, tipo_de_falha::parada, x.endereco);
    case sinal::falha_rede:
      return registrar_falha(s, tipo_de_falha::rede, x.endereco);
    case sinal::fim:
      return endereco_do_fim(s, x.endereco);
  }
  return std::nullopt;
}

constexpr const char* hub = "http://127.0.0.1:8796/";
constexpr const char* modulo = "http://127.0.0.1:8796/hub/equipe";
constexpr const char* fora = "http://127.0.0.2:8796/externo";
constexpr const char* outro_fora = "http://127.0.0.2:8796/outro";
constexpr const char* erro = "chrome-error://chromewebdata/";

const caso casos[] = {
    {"inicio_leva_o_endereco_decidido_e_nao_o_anterior",
     {{sinal::liberada, modulo, nullptr},
      {sinal::inicio, hub, modulo},
      {sinal::fim, modulo, modulo}}},
    {"inicio_sem_decisao_usa_o_da_visao", {{sinal::inicio, hub, hub}, {sinal::fim, hub, hub}}},
    {"decisao_vale_para_um_so_inicio",
     {{sinal::liberada, modulo, nullptr}, {sinal::inicio, hub, modulo}, {sinal::inicio, hub, hub}}},
    {"falha_de_rede_vira_pagina_de_erro_uma_vez",
     {{sinal::liberada, modulo, nullptr},
      {sinal::inicio, hub, modulo},
      {sinal::falha_rede, modulo, nullptr},
      {sinal::fim, hub, erro},
      {sinal::liberada, hub, nullptr},
      {sinal::inicio, hub, hub},
      {sinal::fim, hub, hub}}},
    {"parada_nao_relata_fim",
     {{sinal::liberada, modulo, nullptr},
      {sinal::inicio, hub, modulo},
      {sinal::falha_parada, modulo, nullptr},
      {sinal::fim, hub, nullptr},
      {sinal::inicio, hub, hub},
      {sinal::fim, hub, hub}}},
    {"adiada_nao_relata_inicio_e_recusada_nao_relata_fim",
     {{sinal::adiada, fora, nullptr},
      {sinal::inicio, fora, nullptr},
      {sinal::resposta_resolvida, fora, nullptr},
      {sinal::falha_parada, fora, nullptr},
      {sinal::fim, hub, nullptr}}},
    {"adiada_sem_resposta_vai_ao_sistema",
     {{sinal::adiada, fora, nullptr},
      {sinal::inicio, fora, nullptr},
      {sinal::falha_rede, fora, fora},
      {sinal::fim, hub, nullptr}}},
    {"adiada_de_quadro_resolvida_nao_segura_o_proximo_inicio",
     {{sinal::adiada, fora, nullptr},
      {sinal::resposta_resolvida, fora, nullptr},
      {sinal::inicio, hub, hub}}},
    {"falha_de_outro_endereco_com_adiada_e_pagina_de_erro",
     {{sinal::adiada, fora, nullptr},
      {sinal::falha_rede, modulo, nullptr},
      {sinal::fim, hub, erro}}},
    // A decision seen after the outside address may be a frame's: the top level's waiting
    // address still leaves the view when it gets no answer.
    {"decisao_de_quadro_nao_apaga_a_adiada",
     {{sinal::adiada, fora, nullptr},
      {sinal::liberada, modulo, nullptr},
      {sinal::inicio, hub, modulo},
      {sinal::falha_rede, fora, fora},
      {sinal::fim, hub, nullptr}}},
    {"quadros_adiados_esperam_cada_um_sua_resposta",
     {{sinal::adiada, fora, nullptr},
      {sinal::adiada, outro_fora, nullptr},
      {sinal::resposta_resolvida, outro_fora, nullptr},
      {sinal::inicio, hub, nullptr},
      {sinal::falha_rede, fora, fora}}},
};

TEST(SeguimentoDeCarga, RedirecionamentoDeAdiadaSaiComOEnderecoOriginal) {
  seguimento_de_carga s;
  EXPECT_FALSE(adiar_redirecionamento(s, hub)) << "nothing waits: a redirect of its own";
  adiar_navegacao(s, fora);
  ASSERT_TRUE(adiar_redirecionamento(s, modulo));
  const auto resolvida = resolver_adiada(s, modulo);
  ASSERT_TRUE(resolvida.has_value());
  EXPECT_EQ(resolvida->origem, fora);
  EXPECT_FALSE(resolver_adiada(s, modulo).has_value()) << "settled once";
}

TEST(SeguimentoDeCarga, NovoDocumentoEsqueceOsQuadrosDoAnterior) {
  seguimento_de_carga s;
  adiar_navegacao(s, fora);
  confirmar_documento(s);
  EXPECT_EQ(endereco_do_inicio(s, hub), hub);
}

TEST(SeguimentoDeCarga, ParadaRestauraORotuloNoFimSeguinte) {
  seguimento_de_carga s;
  liberar_navegacao(s, modulo);
  ASSERT_EQ(endereco_do_inicio(s, hub), modulo);
  registrar_falha(s, tipo_de_falha::parada, modulo);
  EXPECT_TRUE(fim_restaura_rotulo(s));
  EXPECT_EQ(endereco_do_fim(s, hub), std::nullopt);
  EXPECT_FALSE(fim_restaura_rotulo(s)) << "once";
}

TEST(SeguimentoDeCarga, AdiadasTemLimite) {
  seguimento_de_carga s;
  for (std::size_t i = 0; i < 2 * maximo_de_adiadas; ++i) {
    adiar_navegacao(s, "http://127.0.0.2/" + std::to_string(i));
  }
  EXPECT_EQ(s.adiadas.size(), maximo_de_adiadas);
  EXPECT_TRUE(resolver_adiada(s, "http://127.0.0.2/" + std::to_string(2 * maximo_de_adiadas - 1)));
  EXPECT_FALSE(resolver_adiada(s, "http://127.0.0.2/0"));
}

TEST(SeguimentoDeCarga, RelatosPorSinal) {
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    seguimento_de_carga s;
    for (std::size_t i = 0; i < c.sinais.size(); ++i) {
      SCOPED_TRACE("sinal " + std::to_string(i));
      const auto relatado = aplicar(s, c.sinais[i]);
      if (c.sinais[i].esperado == nullptr) {
        EXPECT_FALSE(relatado.has_value()) << *relatado;
      } else {
        ASSERT_TRUE(relatado.has_value());
        EXPECT_EQ(*relatado, c.sinais[i].esperado);
      }
    }
  }
}

}  // namespace
}  // namespace norva
