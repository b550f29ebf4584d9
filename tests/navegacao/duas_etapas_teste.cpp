// The content view's navigations on an engine that decides at the action and at the response,
// driven through the engine's events in their order: frames that come and go, fail or hang never
// settle the top level's navigation; nothing pushes the top level's entry out; a frame never
// signs in, signs out or opens the system's handler; the top level's own navigations, scripts
// and redirects keep every effect; what the top frame announces is decided before any fetch.
#include "navegacao/duas_etapas.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "../apoio/plataforma_falsa.h"

namespace norva {
namespace {

using namespace std::chrono_literals;
using teste::cenario;

constexpr const char* equipe = "https://hub.norva.com.br/hub/equipe";
constexpr const char* redireciona = "https://hub.norva.com.br/quadros/redireciona";
constexpr const char* saida = "https://hub.norva.com.br/entrar?saiu=1";
constexpr const char* fora = "https://exemplo.org/pagina";
constexpr const char* morto = "https://exemplo.org/sem-resposta";
constexpr const char* correio = "mailto:a@exemplo.org";
constexpr const char* entrada = "norva://sessao?codigo=abc";

struct motor {
  cenario c;
  gancho_de_conteudo gancho{c.app, c.estado.origem_do_hub};
  seguimento_de_carga carga;
  navegacoes_em_duas_etapas e;
  instante agora{};

  veredito acao(const char* endereco, tipo_de_acao tipo = tipo_de_acao::outra, bool gesto = false,
                bool redirecionamento = false) {
    agora += 1ms;
    return decidir_acao(e, gancho, carga,
                        acao_vista{endereco, via_de_navegacao::topo, tipo, gesto, false},
                        redirecionamento, agora);
  }
  void anuncio(const char* texto) {
    agora += 1ms;
    anotar_anuncio(e.anuncios, *ler_anuncio(texto), agora);
  }
  bool inicio(std::uint64_t pedido, const char* endereco, bool principal) {
    return iniciar_pedido(e, gancho, pedido, endereco, principal);
  }
  void redirecionado(std::uint64_t pedido, const char* endereco, bool principal) {
    redirecionar_pedido(e, gancho, pedido, endereco, principal);
  }
  // The response's verdict; what it leaves to hand on is handed on, as the layer does once the
  // cancellation has taken effect.
  std::optional<veredito> resposta(const char* endereco, bool principal, std::uint64_t pedido) {
    agora += 1ms;
    const auto r = decidir_resposta(e, gancho, endereco, principal, pedido, agora);
    if (!r) {
      return std::nullopt;
    }
    if (r->entregar) {
      entregar_adiada(gancho, *r->entregar);
    }
    return r->v;
  }
  decisao_de_janela janela(const char* endereco, bool gesto = false, bool mirou_o_topo = false) {
    agora += 1ms;
    anotar_pedido_de_janela(e,
                            acao_vista{endereco, via_de_navegacao::nova_janela, tipo_de_acao::link,
                                       gesto, mirou_o_topo},
                            agora);
    return decidir_janela(e, gancho, endereco, gesto, agora);
  }
  decisao_de_janela janela_de_script(const char* endereco, bool gesto) {
    agora += 1ms;
    return decidir_janela(e, gancho, endereco, gesto, agora);
  }

  [[nodiscard]] std::vector<std::string> aberturas() const {
    return c.falsa.chamadas_de("abrir_no_sistema");
  }
  [[nodiscard]] bool entrou() const { return !c.falsa.chamadas_de("focar").empty(); }
};

const char* const link_do_usuario_no_topo =
    R"({"tipo":"link","alvo":"topo","endereco":"https://exemplo.org/pagina","topo":true,"confiavel":true})";

TEST(DuasEtapas, QuadrosQueVemEVaoNaoDecidemORedirecionamentoDoTopo) {
  struct caso {
    const char* nome;
    void (*quadros)(motor&);
  };
  const caso casos[] = {
      // Children sent to norva: and removed before or after their request started.
      {"filhos_fugazes",
       [](motor& m) {
         m.acao("norva://sessao?codigo=fugaz-0");
         m.acao("norva://sessao?codigo=fugaz-1");
         m.inicio(2, "norva://sessao?codigo=fugaz-1", false);
         encerrar_pedido(m.e, 2);
       }},
      // An outside frame whose server never answers: still waiting when the top redirects.
      {"quadro_que_nunca_responde",
       [](motor& m) {
         m.acao(morto);
         m.inicio(2, morto, false);
       }},
      {"quadro_que_falha",
       [](motor& m) {
         m.acao(morto);
         m.inicio(2, morto, false);
         encerrar_pedido(m.e, 2);
       }},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    motor m;
    k.quadros(m);
    ASSERT_EQ(m.acao(redireciona), veredito::usar);
    EXPECT_TRUE(m.inicio(10, redireciona, true));
    EXPECT_EQ(m.acao(equipe, tipo_de_acao::outra, false, true), veredito::usar);
    m.redirecionado(10, equipe, true);
    EXPECT_EQ(m.resposta(equipe, true, 10), std::nullopt) << "the hub page is the engine's to load";
    EXPECT_EQ(m.aberturas(), std::vector<std::string>{});
    EXPECT_FALSE(m.entrou());
  }
}

TEST(DuasEtapas, EnchenteDeQuadrosNaoEmpurraOTopoParaFora) {
  motor m;
  ASSERT_EQ(m.acao(fora), veredito::usar);
  ASSERT_TRUE(m.inicio(1, fora, true));
  for (std::uint64_t k = 0; k < 500; ++k) {
    const std::string endereco = std::string{morto} + "?n=" + std::to_string(k);
    m.acao(endereco.c_str());
    m.inicio(100 + k, endereco.c_str(), false);
  }
  EXPECT_EQ(m.resposta(fora, true, 1), veredito::ignorar);
  EXPECT_EQ(m.aberturas(), std::vector<std::string>{"abrir_no_sistema https://exemplo.org/pagina"});
}

TEST(DuasEtapas, AcaoDoTopoEmpurradaPorUmaEnchenteEDeQuadro) {
  const auto enchente = [](motor& m) {
    for (int k = 0; k < 100; ++k) {
      const std::string endereco = std::string{morto} + "?n=" + std::to_string(k);
      m.acao(endereco.c_str());
    }
  };
  struct caso {
    const char* nome;
    bool gesto_de_quadro;
    bool com_enchente;
    bool entrou;
  };
  const caso casos[] = {
      {"script_do_topo", false, false, true},
      // A frame's script, after the user's click in it, sends the top level to the app's scheme.
      {"script_de_quadro_com_o_gesto_do_usuario", true, false, false},
      // ... and adds frames at once, whose actions come between the top level's action and its
      // request and push it out: taken for a frame's, fail-closed, whoever it was.
      {"script_de_quadro_e_enchente", true, true, false},
      {"script_do_topo_e_enchente", false, true, false},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    motor m;
    if (k.gesto_de_quadro) {
      m.anuncio(R"({"tipo":"ativacao","topo":false,"confiavel":true})");
    }
    ASSERT_EQ(m.acao(entrada, tipo_de_acao::outra, k.gesto_de_quadro), veredito::usar);
    if (k.com_enchente) {
      enchente(m);
    }
    ASSERT_TRUE(m.inicio(1, entrada, true));
    EXPECT_EQ(m.resposta(entrada, true, 1), veredito::ignorar);
    EXPECT_EQ(m.entrou(), k.entrou);
  }
}

TEST(DuasEtapas, RespostaDoTopoSemEsperaSoCarregaOQueAPoliticaDeixa) {
  motor m;
  // A top-level response the waiting list knows nothing of.
  EXPECT_EQ(m.resposta(equipe, true, 7), std::nullopt);
  EXPECT_EQ(m.resposta(fora, true, 8), veredito::ignorar);
  EXPECT_EQ(m.resposta(entrada, true, 9), veredito::ignorar);
  EXPECT_EQ(m.aberturas(), std::vector<std::string>{});
  EXPECT_FALSE(m.entrou());
}

TEST(DuasEtapas, OTopoAindaEntraESaiPorScriptERedirecionamento) {
  struct caso {
    const char* nome;
    void (*passos)(motor&);
    bool entrou;
    std::vector<std::string> aberturas;
  };
  const caso casos[] = {
      {"script_do_topo_para_o_aplicativo",
       [](motor& m) {
         m.acao(entrada);
         m.inicio(1, entrada, true);
         EXPECT_EQ(m.resposta(entrada, true, 1), veredito::ignorar);
       },
       true,
       {}},
      // The hub's server sends the top level on to the app's scheme (after a Microsoft sign-in).
      {"redirecionamento_do_hub_para_o_aplicativo",
       [](motor& m) {
         m.acao(redireciona);
         m.inicio(1, redireciona, true);
         EXPECT_EQ(m.acao(entrada, tipo_de_acao::outra, false, true), veredito::usar);
         m.redirecionado(1, entrada, true);
         EXPECT_EQ(m.resposta(entrada, true, 1), veredito::ignorar);
       },
       true,
       {}},
      // An outside link whose site sends the view back to a hub page: the first address goes out.
      {"link_de_fora_que_volta_ao_hub",
       [](motor& m) {
         m.acao(fora);
         m.inicio(1, fora, true);
         m.acao(equipe, tipo_de_acao::outra, false, true);
         m.redirecionado(1, equipe, true);
         EXPECT_EQ(m.resposta(equipe, true, 1), veredito::ignorar);
       },
       false,
       {"abrir_no_sistema https://exemplo.org/pagina"}},
      {"correio_do_script_do_topo",
       [](motor& m) {
         m.acao(correio);
         m.inicio(1, correio, true);
         EXPECT_EQ(m.resposta(correio, true, 1), veredito::ignorar);
       },
       false,
       {"abrir_no_sistema mailto:a@exemplo.org"}},
      {"fora_sem_resposta_ainda_sai",
       [](motor& m) {
         m.acao(fora);
         m.inicio(1, fora, true);
         std::optional<std::string> entregar;
         EXPECT_TRUE(falhar_pedido_do_topo(m.e, m.gancho, m.carga, tipo_de_falha::rede, 1, m.agora,
                                           entregar));
         ASSERT_TRUE(entregar);
         static_cast<void>(ao_navegar(m.gancho, *entregar));
       },
       false,
       {"abrir_no_sistema https://exemplo.org/pagina"}},
      // In a frame a web address loads and nothing else that would leave does.
      {"quadros_carregam_a_web_e_nada_mais",
       [](motor& m) {
         m.acao(fora);
         m.inicio(2, fora, false);
         EXPECT_EQ(m.resposta(fora, false, 2), veredito::usar);
         m.acao(entrada);
         m.inicio(3, entrada, false);
         EXPECT_EQ(m.resposta(entrada, false, 3), veredito::ignorar);
       },
       false,
       {}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    motor m;
    k.passos(m);
    EXPECT_EQ(m.entrou(), k.entrou);
    EXPECT_EQ(m.aberturas(), k.aberturas);
  }
}

TEST(DuasEtapas, OQueOTopoAnunciaEDecididoNaAcao) {
  motor m;
  m.anuncio(link_do_usuario_no_topo);
  // Handed out at once: the view fetches nothing of it.
  EXPECT_EQ(m.acao(fora, tipo_de_acao::link, true), veredito::ignorar);
  EXPECT_EQ(m.aberturas(), std::vector<std::string>{"abrir_no_sistema https://exemplo.org/pagina"});
  EXPECT_TRUE(m.e.deixadas_passar.empty());
  // Unannounced, the same address waits for its response.
  EXPECT_EQ(m.acao(fora, tipo_de_acao::link, true), veredito::usar);
  EXPECT_EQ(m.e.deixadas_passar.size(), 1U);
}

TEST(DuasEtapas, QuadroQueMiraOTopoNaoTemEfeito) {
  struct caso {
    const char* nome;
    const char* anuncio;
    const char* endereco;
  };
  // The user's own click inside a frame on a target=_top link, announced by the frame's world.
  const caso casos[] = {
      {"entrada",
       R"({"tipo":"link","alvo":"topo","endereco":"norva://sessao?codigo=abc","topo":false,"confiavel":true})",
       entrada},
      {"saida",
       R"({"tipo":"link","alvo":"topo","endereco":"https://hub.norva.com.br/entrar?saiu=1","topo":false,"confiavel":true})",
       saida},
      {"correio",
       R"({"tipo":"link","alvo":"topo","endereco":"mailto:a@exemplo.org","topo":false,"confiavel":true})",
       correio},
      {"fora",
       R"({"tipo":"link","alvo":"topo","endereco":"https://exemplo.org/pagina","topo":false,"confiavel":true})",
       fora},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    motor m;
    m.anuncio(k.anuncio);
    EXPECT_EQ(m.acao(k.endereco, tipo_de_acao::link, true), veredito::ignorar);
    // The same by the engine's new-window request it turns a frame's target=_top into.
    EXPECT_EQ(m.janela(k.endereco, false, true), decisao_de_janela::negar);
    EXPECT_FALSE(m.entrou());
    EXPECT_EQ(m.aberturas(), std::vector<std::string>{});
    EXPECT_EQ(m.c.falsa.chamadas_de("navegar"), std::vector<std::string>{});
  }
  // A frame's target=_top to a hub page loads as any.
  motor m;
  EXPECT_EQ(m.janela(equipe, false, true), decisao_de_janela::negar);
  EXPECT_EQ(m.c.falsa.chamadas_de("navegar"),
            std::vector<std::string>{"navegar content https://hub.norva.com.br/hub/equipe"});
}

TEST(DuasEtapas, PaginaDeSaidaSoPeloHubOuPorUmaPaginaDeEntrada) {
  struct caso {
    const char* nome;
    std::optional<std::string> referencia;
    tipo_de_acao tipo;
    bool redirecionamento;
    veredito esperado;
  };
  const caso casos[] = {
      {"script_do_hub", "https://hub.norva.com.br/hub/equipe", tipo_de_acao::outra, false,
       veredito::usar},
      {"pagina_de_saida_da_microsoft", "https://login.microsoftonline.com/", tipo_de_acao::outra,
       false, veredito::usar},
      {"redirecionamento_do_servidor", std::nullopt, tipo_de_acao::outra, true, veredito::usar},
      {"voltar_ou_recarregar", std::nullopt, tipo_de_acao::historico, false, veredito::usar},
      // A foreign frame's top.location to the top level's own site, which the engine lets through.
      {"quadro_de_fora", "https://exemplo.org/", tipo_de_acao::outra, false, veredito::ignorar},
      {"quadro_sem_referencia", std::nullopt, tipo_de_acao::outra, false, veredito::ignorar},
      {"formulario_sem_referencia", std::nullopt, tipo_de_acao::formulario, false,
       veredito::ignorar},
      {"referencia_que_nao_e_endereco", "hub.norva.com.br", tipo_de_acao::outra, false,
       veredito::ignorar},
      {"referencia_de_pagina_de_dados", "data:text/html,oi", tipo_de_acao::outra, false,
       veredito::ignorar},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    motor m;
    EXPECT_EQ(
        decidir_acao(m.e, m.gancho, m.carga,
                     acao_vista{saida, via_de_navegacao::topo, k.tipo, false, false, k.referencia},
                     k.redirecionamento, m.agora),
        k.esperado);
  }
  // Any other hub page loads whoever asked for it.
  motor m;
  EXPECT_EQ(m.acao(equipe), veredito::usar);
}

TEST(DuasEtapas, JanelasPedemOCliqueDoUsuarioOuUmGestoDoTopo) {
  struct caso {
    const char* nome;
    std::vector<const char*> anuncios;
    const char* endereco;
    bool gesto;
    bool entrou;
    std::size_t aberturas;
  };
  const caso casos[] = {
      {"entrada_pelo_clique_do_usuario_num_link_blank",
       {R"({"tipo":"link","alvo":"nova_janela","endereco":"norva://sessao?codigo=abc","topo":true,"confiavel":true})"},
       entrada,
       true,
       true,
       0},
      {"entrada_por_script_mesmo_com_gesto",
       {R"({"tipo":"ativacao","topo":true,"confiavel":true})"},
       entrada,
       true,
       false,
       0},
      {"correio_sem_gesto", {}, correio, false, false, 0},
      {"correio_com_gesto_do_topo",
       {R"({"tipo":"ativacao","topo":true,"confiavel":true})"},
       correio,
       true,
       false,
       1},
      // The user clicked inside the frame, whose script opens the window.
      {"correio_com_gesto_de_quadro",
       {R"({"tipo":"ativacao","topo":false,"confiavel":true})"},
       correio,
       true,
       false,
       0},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    motor m;
    for (const char* a : k.anuncios) {
      m.anuncio(a);
    }
    EXPECT_EQ(m.janela_de_script(k.endereco, k.gesto), decisao_de_janela::negar);
    EXPECT_EQ(m.entrou(), k.entrou);
    EXPECT_EQ(m.aberturas().size(), k.aberturas);
  }
}

TEST(DuasEtapas, LacoDeJanelasComGestoAbreTresSo) {
  motor m;
  m.anuncio(R"({"tipo":"ativacao","topo":true,"confiavel":true})");
  for (int k = 0; k < 20; ++k) {
    EXPECT_EQ(m.janela_de_script(correio, true), decisao_de_janela::negar);
  }
  EXPECT_EQ(m.aberturas().size(), maximo_de_aberturas);
}

}  // namespace
}  // namespace norva
