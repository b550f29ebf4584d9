// The content view's engine events as the hooks see them: the two-stage decision for outside
// addresses, and load start, finish and failure.
#include "navegacao/eventos_do_conteudo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../apoio/plataforma_falsa.h"

namespace norva {
namespace {

using teste::cenario;

constexpr const char* hub = "https://hub.norva.com.br/";
constexpr const char* modulo = "https://hub.norva.com.br/hub/equipe";
constexpr const char* fora = "https://exemplo.org/pagina";
constexpr const char* correio = "mailto:a@exemplo.org";

struct conteudo_de_teste {
  explicit conteudo_de_teste(origem_embutida paginas = teste::origem_por_esquema_proprio)
      : c(paginas) {}
  cenario c;
  gancho_de_conteudo gancho{c.app, c.estado.origem_do_hub};
  seguimento_de_carga carga;

  // The response's verdict; what it leaves to hand on is handed on, as the platform does once
  // the cancellation has taken effect.
  std::optional<veredito> responder(std::string_view endereco, bool quadro_principal) {
    const auto r = ao_decidir_resposta(carga, endereco, quadro_principal);
    if (!r) {
      return std::nullopt;
    }
    if (r->entregar) {
      entregar_adiada(gancho, *r->entregar);
    }
    return r->v;
  }
};

TEST(EventosDoConteudo, AcaoDecideTudoMenosEnderecoDeForaQueEsperaAResposta) {
  struct caso {
    const char* nome;
    const char* endereco;
    veredito esperado;
    std::vector<std::string> chamadas;
  };
  const caso casos[] = {
      {"hub_carrega", modulo, veredito::usar, {}},
      {"fora_espera_a_resposta", fora, veredito::usar, {}},
      // A frame's address never reaches the opener or the hand-off: these wait too.
      {"correio_espera_a_resposta", correio, veredito::usar, {}},
      {"telefone_espera_a_resposta", "tel:+5511999990000", veredito::usar, {}},
      {"entrada_espera_a_resposta", "norva://sessao?codigo=abc", veredito::usar, {}},
      {"ftp_e_descartado", "ftp://exemplo.org/", veredito::ignorar, {}},
      {"endereco_quebrado_e_descartado", "http://[", veredito::ignorar, {}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    conteudo_de_teste t;
    EXPECT_EQ(ao_decidir_acao(t.gancho, t.carga, k.endereco), k.esperado);
    EXPECT_EQ(t.c.falsa.chamadas, k.chamadas);
  }
}

TEST(EventosDoConteudo, RespostaDeForaSaiNoTopoECarregaEmQuadro) {
  struct caso {
    const char* nome;
    const char* endereco;
    bool quadro_principal;
    std::optional<veredito> esperado;
    std::vector<std::string> chamadas;
  };
  const caso casos[] = {
      {"fora_no_topo_vai_ao_sistema",
       fora,
       true,
       veredito::ignorar,
       {"abrir_no_sistema https://exemplo.org/pagina"}},
      {"fora_em_quadro_carrega", fora, false, veredito::usar, {}},
      {"hub_fica_com_o_motor", modulo, true, std::nullopt, {}},
      {"hub_em_quadro_fica_com_o_motor", modulo, false, std::nullopt, {}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    conteudo_de_teste t;
    ASSERT_EQ(ao_decidir_acao(t.gancho, t.carga, k.endereco), veredito::usar);
    EXPECT_EQ(t.responder(k.endereco, k.quadro_principal), k.esperado);
    EXPECT_EQ(t.c.falsa.chamadas, k.chamadas);
    // A resolved outside address no longer holds back the next start.
    EXPECT_TRUE(t.carga.adiadas.empty());
  }
}

TEST(EventosDoConteudo, SoOQuadroPrincipalEntregaEnderecosSemRede) {
  struct caso {
    const char* nome;
    const char* endereco;
    bool quadro_principal;
    std::vector<std::string> chamadas;
  };
  const caso casos[] = {
      {"correio_no_topo",
       "mailto:a@exemplo.org?subject=Oi&attach=/etc/passwd",
       true,
       {"abrir_no_sistema mailto:a@exemplo.org?subject=Oi"}},
      {"correio_em_quadro", "mailto:a@exemplo.org", false, {}},
      {"telefone_em_quadro", "tel:+5511999990000", false, {}},
      {"entrada_em_quadro", "norva://sessao?codigo=abc", false, {}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    conteudo_de_teste t;
    ASSERT_EQ(ao_decidir_acao(t.gancho, t.carga, k.endereco), veredito::usar);
    EXPECT_EQ(t.responder(k.endereco, k.quadro_principal), veredito::ignorar)
        << "nothing of them loads";
    EXPECT_EQ(t.c.falsa.chamadas, k.chamadas);
  }
  // The sign-in address at the top level reaches the hand-off, which brings the window up.
  conteudo_de_teste t;
  const char* entrada = "norva://sessao?codigo=abc";
  ASSERT_EQ(ao_decidir_acao(t.gancho, t.carga, entrada), veredito::usar);
  EXPECT_EQ(t.responder(entrada, true), veredito::ignorar);
  EXPECT_FALSE(t.c.falsa.chamadas_de("focar").empty());
}

TEST(EventosDoConteudo, RedirecionamentoDeEnderecoDeForaNaoCarregaNada) {
  conteudo_de_teste t;
  ASSERT_EQ(ao_decidir_acao(t.gancho, t.carga, fora), veredito::usar);
  // The outside site sends the view to a hub page.
  EXPECT_EQ(ao_decidir_acao(t.gancho, t.carga, modulo, true), veredito::usar);
  EXPECT_EQ(t.responder(modulo, true), veredito::ignorar);
  EXPECT_EQ(t.c.falsa.chamadas,
            std::vector<std::string>{"abrir_no_sistema https://exemplo.org/pagina"});
  // A hub page's own redirect, with nothing waiting, is the hub's.
  conteudo_de_teste u;
  EXPECT_EQ(ao_decidir_acao(u.gancho, u.carga, modulo, true), veredito::usar);
  EXPECT_EQ(u.responder(modulo, true), std::nullopt);
}

TEST(EventosDoConteudo, CargaQueParaDevolveORotuloDaPaginaNaTela) {
  conteudo_de_teste t;
  ASSERT_EQ(ao_decidir_acao(t.gancho, t.carga, modulo), veredito::usar);
  ao_iniciar_carga(t.gancho, t.carga, modulo);
  ao_terminar_carga(t.gancho, t.carga, modulo);
  // A link that turns into a download: Started labels it, then the load stops.
  ASSERT_EQ(ao_decidir_acao(t.gancho, t.carga, hub), veredito::usar);
  ao_iniciar_carga(t.gancho, t.carga, modulo);
  ao_falhar_carga(t.gancho, t.carga, tipo_de_falha::parada, hub);
  ao_terminar_carga(t.gancho, t.carga, modulo);
  const auto titulos = t.c.falsa.chamadas_de("definir_titulo");
  ASSERT_EQ(titulos.size(), 4U);
  EXPECT_EQ(titulos.front(), titulos.back()) << "the module's label is back";
  EXPECT_NE(titulos[2], titulos.back());
  EXPECT_TRUE(t.c.falsa.chamadas_de("navegar").empty()) << "no error page for a stop";
}

TEST(EventosDoConteudo, CargaRelataInicioEFimComOEnderecoDecidido) {
  conteudo_de_teste t;
  ASSERT_EQ(ao_decidir_acao(t.gancho, t.carga, modulo), veredito::usar);
  // At Started the view still names the page it is leaving.
  ao_iniciar_carga(t.gancho, t.carga, hub);
  ao_terminar_carga(t.gancho, t.carga, modulo);
  const auto titulos = t.c.falsa.chamadas_de("definir_titulo");
  ASSERT_EQ(titulos.size(), 2U);
  EXPECT_EQ(titulos[0], titulos[1]) << "Started and Finished of one module page";
  EXPECT_NE(titulos[0], "definir_titulo Norva Hub");
}

TEST(EventosDoConteudo, FalhaDeRedeViraPaginaDeErroEForaSemRespostaVaiAoSistema) {
  for (const auto& paginas : teste::origens_das_paginas) {
    SCOPED_TRACE("hub_fora_do_ar " + paginas.origem());
    conteudo_de_teste t{paginas};
    ASSERT_EQ(ao_decidir_acao(t.gancho, t.carga, modulo), veredito::usar);
    ao_iniciar_carga(t.gancho, t.carga, hub);
    ao_falhar_carga(t.gancho, t.carga, tipo_de_falha::rede, modulo);
    ao_terminar_carga(t.gancho, t.carga, hub);
    EXPECT_EQ(t.c.falsa.chamadas_de("navegar"),
              std::vector<std::string>{
                  teste::na_origem("navegar content {origem}/index.html?erro=1", paginas)});
  }
  {
    SCOPED_TRACE("fora_sem_resposta");
    conteudo_de_teste t;
    ASSERT_EQ(ao_decidir_acao(t.gancho, t.carga, fora), veredito::usar);
    ao_iniciar_carga(t.gancho, t.carga, hub);
    ao_falhar_carga(t.gancho, t.carga, tipo_de_falha::rede, fora);
    ao_terminar_carga(t.gancho, t.carga, hub);
    EXPECT_EQ(t.c.falsa.chamadas,
              std::vector<std::string>{"abrir_no_sistema https://exemplo.org/pagina"});
  }
}

}  // namespace
}  // namespace norva
