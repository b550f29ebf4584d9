// The shell core through its inbound entry points, over the recording double: the first loads,
// the views' addresses and tokens, a page's look, the bridge and the label a bar gets back.
#include "nucleo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../apoio/plataforma_falsa.h"
#include "entrada/link_de_entrada.h"

namespace norva {
namespace {

using teste::plataforma_falsa;

constexpr const char* hub = "https://hub.norva.com.br";

// A core over the double, with tokens numbered in the order they are made.
struct bancada {
  explicit bancada(partida_das_visoes partida = partida_das_visoes::barra_depois_do_conteudo) {
    n = criar_nucleo(
        hub,
        [this]() -> std::optional<std::string> {
          if (sem_aleatorios) {
            return std::nullopt;
          }
          return "t" + std::to_string(++tokens);
        },
        partida);
    ligar_plataforma(*n, falsa.plataforma);
  }

  std::string pagina(std::string_view caminho) const {
    return n->sistema.origem_das_paginas.pagina(caminho);
  }

  efeitos_da_carga carga(visao v, fase_da_carga fase, const std::string& endereco) {
    return ao_mudar_carga(*n, evento_de_carga{v, fase, endereco});
  }

  // Started, committed and finished at one address.
  efeitos_da_carga carregar(visao v, const std::string& endereco) {
    carga(v, fase_da_carga::iniciada, endereco);
    const auto confirmada = carga(v, fase_da_carga::confirmada, endereco);
    carga(v, fase_da_carga::terminada, endereco);
    return confirmada;
  }

  plataforma_falsa falsa;
  int tokens = 0;
  bool sem_aleatorios = false;
  std::unique_ptr<nucleo> n;
};

TEST(Nucleo, SemAleatoriosNaoHaNucleo) {
  EXPECT_EQ(criar_nucleo(
                hub, [] { return std::optional<std::string>{}; }, partida_das_visoes::juntas),
            nullptr);
  EXPECT_EQ(criar_nucleo(hub, gerador_de_token{}, partida_das_visoes::juntas), nullptr);
}

TEST(Nucleo, BarraDepoisDaPrimeiraPaginaDoConteudoForaDasEmbutidas) {
  bancada b;
  const auto cargas = ao_criar_visoes(*b.n);
  EXPECT_EQ(cargas.conteudo, b.pagina("/index.html"));
  EXPECT_EQ(cargas.barra, std::nullopt);
  // The start page's start arms the wait; the start page itself does not bring the bar.
  EXPECT_TRUE(b.carga(visao::conteudo, fase_da_carga::iniciada, b.pagina("/index.html"))
                  .esperar_pela_barra);
  b.carga(visao::conteudo, fase_da_carga::confirmada, b.pagina("/index.html"));
  EXPECT_EQ(
      b.carga(visao::conteudo, fase_da_carga::terminada, b.pagina("/index.html")).carregar_barra,
      std::nullopt);
  b.carga(visao::conteudo, fase_da_carga::iniciada, "https://hub.norva.com.br/hub");
  b.carga(visao::conteudo, fase_da_carga::confirmada, "https://hub.norva.com.br/hub");
  EXPECT_EQ(b.carga(visao::conteudo, fase_da_carga::terminada, "https://hub.norva.com.br/hub")
                .carregar_barra,
            b.pagina("/titlebar.html"));
  // Once only: neither a later page nor the wait asks again.
  EXPECT_FALSE(b.carga(visao::conteudo, fase_da_carga::iniciada, "https://hub.norva.com.br/x")
                   .esperar_pela_barra);
  EXPECT_EQ(b.carga(visao::conteudo, fase_da_carga::terminada, "https://hub.norva.com.br/x")
                .carregar_barra,
            std::nullopt);
  EXPECT_EQ(ao_esgotar_espera_da_barra(*b.n), std::nullopt);
}

TEST(Nucleo, EsperaEsgotadaCarregaABarraUmaVez) {
  bancada b;
  ao_criar_visoes(*b.n);
  EXPECT_EQ(ao_esgotar_espera_da_barra(*b.n), b.pagina("/titlebar.html"));
  EXPECT_EQ(ao_esgotar_espera_da_barra(*b.n), std::nullopt);
  b.carga(visao::conteudo, fase_da_carga::confirmada, "https://hub.norva.com.br/hub");
  EXPECT_EQ(b.carga(visao::conteudo, fase_da_carga::terminada, "https://hub.norva.com.br/hub")
                .carregar_barra,
            std::nullopt);
}

TEST(Nucleo, VisoesJuntasCarregamAsDuasAoCriar) {
  bancada b{partida_das_visoes::juntas};
  const auto cargas = ao_criar_visoes(*b.n);
  EXPECT_EQ(cargas.conteudo, b.pagina("/index.html"));
  EXPECT_EQ(cargas.barra, b.pagina("/titlebar.html"));
  EXPECT_FALSE(b.carga(visao::conteudo, fase_da_carga::iniciada, b.pagina("/index.html"))
                   .esperar_pela_barra);
}

TEST(Nucleo, TokenMudaQuandoAVisaoDeixaAsPaginasEmbutidas) {
  for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
    SCOPED_TRACE(std::string{rotulo_da_visao(v)});
    bancada b;
    const std::string inicial = token_da_visao(*b.n, v);
    EXPECT_FALSE(inicial.empty());
    // Until an embedded page was committed the process never saw the token.
    EXPECT_EQ(b.carregar(v, "https://hub.norva.com.br/hub").novo_token, std::nullopt);
    EXPECT_EQ(b.carregar(v, b.pagina("/index.html")).novo_token, std::nullopt);
    EXPECT_EQ(token_da_visao(*b.n, v), inicial);
    const auto saiu = b.carregar(v, "https://hub.norva.com.br/hub").novo_token;
    ASSERT_TRUE(saiu);
    EXPECT_NE(*saiu, inicial);
    EXPECT_EQ(token_da_visao(*b.n, v), *saiu);
    // Another page outside: the new token was never seen there.
    EXPECT_EQ(b.carregar(v, "https://login.microsoftonline.com/").novo_token, std::nullopt);
  }
}

TEST(Nucleo, SemAleatoriosOTokenNovoFicaVazioEAPonteFechada) {
  bancada b;
  b.carregar(visao::conteudo, b.pagina("/index.html"));
  b.sem_aleatorios = true;
  EXPECT_EQ(b.carregar(visao::conteudo, "https://hub.norva.com.br/hub").novo_token, "");
  b.carregar(visao::conteudo, b.pagina("/index.html"));
  const auto r = ao_receber_mensagem(
      *b.n, mensagem_da_ponte{visao::conteudo,
                              {{"token", ""}, {"tipo", "comando"}, {"nome", "obter_config"}}});
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.erro().mensagem, textos::credencial_invalida);
}

TEST(Nucleo, AparenciaDaPaginaAoConfirmar) {
  bancada b;
  const auto inicial = aparencia_inicial(visao::conteudo);
  EXPECT_FALSE(inicial.gpu);
  EXPECT_FALSE(aparencia_inicial(visao::barra_de_titulo).gpu);
  EXPECT_NE(aparencia_inicial(visao::barra_de_titulo).fundo, inicial.fundo);
  const auto embutida = b.carregar(visao::conteudo, b.pagina("/index.html?erro=1")).aparencia;
  ASSERT_TRUE(embutida);
  EXPECT_EQ(embutida->fundo, inicial.fundo);
  EXPECT_FALSE(embutida->gpu);
  const auto do_hub = b.carregar(visao::conteudo, "https://hub.norva.com.br/hub").aparencia;
  ASSERT_TRUE(do_hub);
  EXPECT_EQ(do_hub->fundo, 0xffffffU);
  EXPECT_TRUE(do_hub->gpu);
  // The bar keeps the look it was created with.
  EXPECT_EQ(b.carregar(visao::barra_de_titulo, b.pagina("/titlebar.html")).aparencia, std::nullopt);
}

// Both layers apply these: the bar is the window's caption, the content view a browser's page.
TEST(Nucleo, AjustesDeCadaVisao) {
  const auto barra = ajustes_de(visao::barra_de_titulo);
  EXPECT_FALSE(barra.menu_de_contexto || barra.zoom_do_motor || barra.teclas_do_navegador ||
               barra.janelas_sem_gesto);
  EXPECT_TRUE(barra.sufixo_do_agente.empty());
  const auto conteudo = ajustes_de(visao::conteudo);
  EXPECT_TRUE(conteudo.menu_de_contexto && conteudo.janelas_sem_gesto);
  EXPECT_EQ(conteudo.sufixo_do_agente, identidade::sufixo_do_agente);
}

TEST(Nucleo, EnderecoAtualEhODaUltimaConfirmacao) {
  bancada b;
  EXPECT_EQ(b.n->sistema.endereco_atual(visao::conteudo), std::nullopt);
  b.carregar(visao::conteudo, "https://hub.norva.com.br/hub");
  ao_mudar_endereco(*b.n, visao::conteudo, "https://hub.norva.com.br/hub#relatorios");
  EXPECT_EQ(b.n->sistema.endereco_atual(visao::conteudo),
            "https://hub.norva.com.br/hub#relatorios");
  // A load the rules asked for: the address the view turns to is not yet its page.
  ASSERT_TRUE(b.n->sistema.navegar(visao::conteudo, "https://hub.norva.com.br/entrar").ok());
  ao_mudar_endereco(*b.n, visao::conteudo, "https://hub.norva.com.br/entrar");
  EXPECT_EQ(endereco_atual(*b.n, visao::conteudo), "https://hub.norva.com.br/hub#relatorios");
  b.carga(visao::conteudo, fase_da_carga::confirmada, "https://hub.norva.com.br/entrar");
  EXPECT_EQ(endereco_atual(*b.n, visao::conteudo), "https://hub.norva.com.br/entrar");
  // A load that could not be asked for leaves the address current.
  b.falsa.falhas.insert("navegar");
  EXPECT_FALSE(b.n->sistema.navegar(visao::conteudo, "https://hub.norva.com.br/x").ok());
  ao_mudar_endereco(*b.n, visao::conteudo, "https://hub.norva.com.br/entrar#a");
  EXPECT_EQ(endereco_atual(*b.n, visao::conteudo), "https://hub.norva.com.br/entrar#a");
  EXPECT_EQ(endereco_atual(*b.n, visao::barra_de_titulo), std::nullopt);
}

TEST(Nucleo, CodigoEntreDuasPaginasVaiAPaginaQueTermina) {
  const std::string a = "https://hub.norva.com.br/hub/equipe";
  const std::string b_ = "https://hub.norva.com.br/hub/modulo/frete";
  const std::string fora = "https://exemplo.org/pagina";
  const auto scripts = [](const bancada& b) {
    return b.falsa.chamadas_de("executar_script_isolado content").size();
  };
  {
    SCOPED_TRACE("a hub page that then finishes");
    bancada b;
    b.carregar(visao::conteudo, a);
    b.carga(visao::conteudo, fase_da_carga::iniciada, a);
    receber_link_de_entrada(b.n->app, {"norva://sessao?codigo=abc"});
    EXPECT_EQ(scripts(b), 0U) << "run in the page being replaced";
    b.carga(visao::conteudo, fase_da_carga::confirmada, b_);
    b.carga(visao::conteudo, fase_da_carga::terminada, b_);
    EXPECT_EQ(scripts(b), 1U);
    b.carregar(visao::conteudo, a);
    EXPECT_EQ(scripts(b), 1U) << "a code goes to one page";
  }
  {
    SCOPED_TRACE("a load handed out of the view: the hub page on screen takes it");
    bancada b;
    b.carregar(visao::conteudo, a);
    ASSERT_EQ(ao_pedir_navegacao(*b.n, pedido_de_navegacao{fora}), veredito::usar);
    b.carga(visao::conteudo, fase_da_carga::iniciada, a);
    ASSERT_TRUE(ao_iniciar_pedido(*b.n, pedido_de_recurso{1, fora, true}));
    receber_link_de_entrada(b.n->app, {"norva://sessao?codigo=abc"});
    EXPECT_EQ(scripts(b), 0U);
    const auto r = ao_receber_resposta(*b.n, resposta_de_navegacao{fora, true, 1});
    ASSERT_TRUE(r && r->entregar);
    ao_entregar(*b.n, *r->entregar);
    ao_falhar_carga(*b.n, evento_de_falha{tipo_de_falha::parada, fora, std::nullopt});
    b.carga(visao::conteudo, fase_da_carga::terminada, a);
    EXPECT_EQ(b.falsa.chamadas_de("abrir_no_sistema"),
              std::vector<std::string>{"abrir_no_sistema https://exemplo.org/pagina"});
    EXPECT_EQ(scripts(b), 1U);
  }
}

TEST(Nucleo, ZoomDoHostAoConfirmar) {
  bancada b;
  b.carregar(visao::conteudo, "https://hub.norva.com.br/hub");
  EXPECT_DOUBLE_EQ(ao_pedir_zoom(*b.n, passo_de_zoom::aumentar, 1.0), 1.10);
  EXPECT_EQ(b.carregar(visao::conteudo, b.pagina("/index.html")).zoom, zoom_padrao);
  EXPECT_EQ(b.carregar(visao::conteudo, "https://hub.norva.com.br/outra").zoom, 1.10);
  EXPECT_EQ(b.carregar(visao::barra_de_titulo, b.pagina("/titlebar.html")).zoom, std::nullopt);
}

TEST(Nucleo, PonteRecebeAChamadaJaLida) {
  bancada b;
  b.carregar(visao::barra_de_titulo, b.pagina("/titlebar.html"));
  const std::string token = token_da_visao(*b.n, visao::barra_de_titulo);
  struct caso {
    const char* nome;
    nlohmann::json chamada;
    std::optional<std::string_view> erro;
  };
  const caso casos[] = {
      {"operacao_com_o_token",
       {{"token", token}, {"tipo", "operacao"}, {"nome", "janela_maximizada"}},
       std::nullopt},
      {"token_de_outra_visao",
       {{"token", token_da_visao(*b.n, visao::conteudo)},
        {"tipo", "operacao"},
        {"nome", "janela_maximizada"}},
       textos::credencial_invalida},
      {"nao_eh_objeto", nlohmann::json::array({token}), textos::chamada_malformada},
      {"texto_que_nao_era_json", nlohmann::json(nlohmann::json::value_t::discarded),
       textos::chamada_malformada},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto r = ao_receber_mensagem(*b.n, mensagem_da_ponte{visao::barra_de_titulo, c.chamada});
    if (c.erro) {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.erro().mensagem, *c.erro);
    } else {
      ASSERT_TRUE(r.ok());
      EXPECT_EQ(r.valor(), false);
    }
  }
}

// A page that set its label through the bridge gets it back, as it set it, in a bar whose
// web process died and reloaded.
TEST(Nucleo, BarraRecarregadaRecebeORotuloDaPaginaPelaPonte) {
  for (const char* rotulo : {"Relatórios · Norva", "Relatórios"}) {
    SCOPED_TRACE(rotulo);
    bancada b;
    b.carregar(visao::conteudo, b.pagina("/index.html"));
    b.carregar(visao::barra_de_titulo, b.pagina("/titlebar.html"));
    const auto r = ao_receber_mensagem(
        *b.n, mensagem_da_ponte{visao::conteudo,
                                {{"token", token_da_visao(*b.n, visao::conteudo)},
                                 {"tipo", "comando"},
                                 {"nome", "atualizar_contexto"},
                                 {"argumentos", {{"texto", rotulo}}}}});
    ASSERT_TRUE(r.ok());
    ao_cair_processo(*b.n, evento_de_queda{visao::barra_de_titulo, {}});
    b.falsa.chamadas.clear();
    b.carregar(visao::barra_de_titulo, b.pagina("/titlebar.html"));
    EXPECT_EQ(b.falsa.chamadas, std::vector<std::string>{"transmitir norva-contexto " +
                                                         nlohmann::json(rotulo).dump()});
  }
}

}  // namespace
}  // namespace norva
