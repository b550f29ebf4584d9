// The self-check's collection: what the layers hand over, in the order a start brings it, and
// what is reported when something never comes or fails.
#include "diagnostico/coleta.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace norva::diagnostico {
namespace {

const origem_embutida paginas{"norva-app"};
constexpr const char* hub = "http://127.0.0.1:8796";
const std::string inicial = "norva-app://norva.localhost/index.html";
const std::string da_barra = "norva-app://norva.localhost/titlebar.html";

coleta nova() { return iniciar_coleta(paginas, hub, {"contexto web criado", "janela mostrada"}); }

const item* achar(const std::vector<item>& itens, std::string_view nome) {
  for (const auto& i : itens) {
    if (i.nome == nome) {
      return &i;
    }
  }
  return nullptr;
}

// A whole start as the GTK layer reports it, with the hub up.
void partida_completa(coleta& c) {
  anotar_etapa(c, "contexto web criado", "", 10);
  anotar_etapa(c, "janela mostrada", "", 20);
  anotar_endereco(c, visao::conteudo, inicial, 100);
  anotar_chamada(c, visao::conteudo, "obter_config", true, 110);
  anotar_chamada(c, visao::conteudo, "abrir_hub", true, 125);
  anotar_endereco(c, visao::conteudo, std::string{hub} + "/?codigo=Segredo#token=abc", 180);
  anotar_endereco(c, visao::barra_de_titulo, da_barra, 200);
}

// The start page that has its configuration from the shell's script calls abrir_hub first.
TEST(ColetaDoDiagnostico, PrimeiraChamadaRespondidaSemObterConfigEhAIdaEVolta) {
  for (const bool respondida : {true, false}) {
    SCOPED_TRACE(respondida);
    coleta c = nova();
    anotar_endereco(c, visao::conteudo, inicial, 100);
    anotar_chamada(c, visao::conteudo, "abrir_hub", respondida, 125);
    const relatorio r = fechar(c, 210);
    const item* ponte = achar(r.verificacoes, verificacao_da_ponte);
    ASSERT_NE(ponte, nullptr);
    EXPECT_EQ(ponte->passou, respondida);
    EXPECT_EQ(ponte->detalhe, respondida ? "abrir_hub chegou da página inicial e foi respondido"
                                         : "abrir_hub chegou da página inicial e foi recusado");
  }
}

TEST(ColetaDoDiagnostico, PartidaCompletaConcluiComTudoPassando) {
  coleta c = nova();
  partida_completa(c);
  ASSERT_TRUE(concluida(c));
  const relatorio r = fechar(c, 210);
  EXPECT_TRUE(passou(r));
  ASSERT_EQ(r.etapas.size(), 4U);
  EXPECT_EQ(r.etapas[2].nome, etapa_pagina_inicial);
  EXPECT_EQ(r.etapas[2].detalhe, inicial);
  EXPECT_EQ(r.etapas[2].ms, 100);
  EXPECT_EQ(r.etapas[3].detalhe, da_barra);
  const item* ponte = achar(r.verificacoes, verificacao_da_ponte);
  ASSERT_NE(ponte, nullptr);
  EXPECT_TRUE(ponte->passou);
  EXPECT_EQ(ponte->detalhe, "obter_config respondido; a página seguiu com abrir_hub 15 ms depois");
  const item* do_hub = achar(r.verificacoes, verificacao_do_hub);
  ASSERT_NE(do_hub, nullptr);
  EXPECT_TRUE(do_hub->passou);
  // Only the hub page's origin: none of its query or fragment.
  EXPECT_EQ(do_hub->detalhe,
            "a página inicial alcançou o hub e a página dele carregou (http://127.0.0.1:8796)");
  EXPECT_EQ(formatar(r).find("Segredo"), std::string::npos);
  EXPECT_EQ(formatar(r).find("token"), std::string::npos);
}

// Each row leaves one thing out of a whole start, or lets one thing fail; what is reported.
TEST(ColetaDoDiagnostico, OQueFaltaOuFalhaEhNomeado) {
  struct caso {
    const char* nome;
    std::vector<std::string> passos;
    const char* item_que_falha;
    const char* detalhe;
  };
  const caso casos[] = {
      {"passo_da_camada_que_nao_veio",
       {"contexto", "inicial", "config", "abrir_hub", "pagina_do_hub", "barra"},
       "janela mostrada",
       "não aconteceu em 15000 ms"},
      {"barra_que_nao_carregou",
       {"contexto", "janela", "inicial", "config", "abrir_hub", "pagina_do_hub"},
       "página da barra carregada",
       "não aconteceu em 15000 ms"},
      {"pagina_inicial_que_nao_chama",
       {"contexto", "janela", "inicial", "barra"},
       "ponte (ida e volta da página inicial)",
       "nenhuma chamada da página inicial: não aconteceu em 15000 ms"},
      {"resposta_que_nao_chegou_a_pagina",
       {"contexto", "janela", "inicial", "config", "barra"},
       "ponte (ida e volta da página inicial)",
       "obter_config respondido, e a página inicial não fez mais nenhuma chamada: não aconteceu "
       "em 15000 ms"},
      {"config_recusada",
       {"contexto", "janela", "inicial", "config_recusada", "barra"},
       "ponte (ida e volta da página inicial)",
       "obter_config chegou da página inicial e foi recusado"},
      {"hub_fora_do_ar",
       {"contexto", "janela", "inicial", "config", "sem_conexao", "barra"},
       "hub responde",
       "a página inicial não alcançou http://127.0.0.1:8796/v1/saude"},
      {"pagina_do_hub_que_nao_carregou",
       {"contexto", "janela", "inicial", "config", "abrir_hub", "barra"},
       "hub responde",
       "a página inicial alcançou o hub, mas a página dele não carregou: não aconteceu em 15000 "
       "ms"},
      {"pagina_do_hub_que_voltou_com_erro",
       {"contexto", "janela", "inicial", "config", "abrir_hub", "inicial_com_erro", "barra"},
       "hub responde",
       "a página do hub não carregou; a visão voltou a "
       "norva-app://norva.localhost/index.html?erro=1"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    coleta c = nova();
    double ms = 0;
    for (const auto& passo : k.passos) {
      ms += 10;
      if (passo == "contexto") {
        anotar_etapa(c, "contexto web criado", "", ms);
      } else if (passo == "janela") {
        anotar_etapa(c, "janela mostrada", "", ms);
      } else if (passo == "inicial") {
        anotar_endereco(c, visao::conteudo, inicial, ms);
      } else if (passo == "inicial_com_erro") {
        anotar_endereco(c, visao::conteudo, inicial + "?erro=1", ms);
      } else if (passo == "config") {
        anotar_chamada(c, visao::conteudo, "obter_config", true, ms);
      } else if (passo == "config_recusada") {
        anotar_chamada(c, visao::conteudo, "obter_config", false, ms);
      } else if (passo == "abrir_hub") {
        anotar_chamada(c, visao::conteudo, "abrir_hub", true, ms);
      } else if (passo == "sem_conexao") {
        anotar_chamada(c, visao::conteudo, "atualizar_contexto", true, ms);
      } else if (passo == "pagina_do_hub") {
        anotar_endereco(c, visao::conteudo, std::string{hub} + "/", ms);
      } else if (passo == "barra") {
        anotar_endereco(c, visao::barra_de_titulo, da_barra, ms);
      }
    }
    const relatorio r = fechar(c, prazo_ms);
    EXPECT_FALSE(passou(r));
    const item* falhou = achar(r.etapas, k.item_que_falha);
    if (falhou == nullptr) {
      falhou = achar(r.verificacoes, k.item_que_falha);
    }
    ASSERT_NE(falhou, nullptr);
    EXPECT_FALSE(falhou->passou);
    EXPECT_EQ(falhou->detalhe, k.detalhe);
    const std::string texto = formatar(r);
    const auto resultado = texto.find("\nResultado: ");
    ASSERT_NE(resultado, std::string::npos);
    EXPECT_NE(texto.find(k.item_que_falha, resultado), std::string::npos) << texto;
  }
}

TEST(ColetaDoDiagnostico, ChamadasQueNaoSaoDaPaginaInicialNaoContam) {
  coleta c = nova();
  anotar_endereco(c, visao::conteudo, inicial, 10);
  // The title bar's calls, and the content view's once it is on a hub page.
  anotar_chamada(c, visao::barra_de_titulo, "obter_config", true, 20);
  anotar_chamada(c, visao::barra_de_titulo, "janela_minimizar", true, 30);
  EXPECT_FALSE(c.config_respondida_ms);
  anotar_endereco(c, visao::conteudo, std::string{hub} + "/", 40);
  anotar_chamada(c, visao::conteudo, "obter_config", true, 50);
  anotar_chamada(c, visao::conteudo, "abrir_hub", true, 60);
  EXPECT_FALSE(c.ponte);
  EXPECT_FALSE(c.hub);
}

// After abrir_hub, what the content view commits decides whether the hub's page came.
TEST(ColetaDoDiagnostico, PaginaQueVemDepoisDeAbrirOHub) {
  struct caso {
    const char* endereco;
    bool decide;
    bool passou;
    const char* detalhe;
  };
  const caso casos[] = {
      {"http://127.0.0.1:8796/entrar", true, true,
       "a página inicial alcançou o hub e a página dele carregou (http://127.0.0.1:8796)"},
      // A hub that sends a signed-out user on to the Microsoft sign-in.
      {"https://login.microsoftonline.com/common/oauth2/authorize?code=x", true, true,
       "a página inicial alcançou o hub e a página dele levou a outra origem "
       "(https://login.microsoftonline.com)"},
      {"chrome-error://chromewebdata/", true, false,
       "a página do hub não carregou (página de erro do motor)"},
      {"about:blank", false, false, ""},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.endereco);
    coleta c = nova();
    anotar_endereco(c, visao::conteudo, inicial, 10);
    anotar_chamada(c, visao::conteudo, "obter_config", true, 20);
    anotar_chamada(c, visao::conteudo, "abrir_hub", true, 30);
    anotar_endereco(c, visao::conteudo, k.endereco, 40);
    ASSERT_EQ(c.hub.has_value(), k.decide);
    if (k.decide) {
      EXPECT_EQ(c.hub->passou, k.passou);
      EXPECT_EQ(c.hub->detalhe, k.detalhe);
    }
  }
}

TEST(ColetaDoDiagnostico, InterrupcaoConcluiNaHoraENomeiaOQueNaoVeio) {
  coleta c = nova();
  anotar_etapa(c, "contexto web criado", "", 10);
  EXPECT_FALSE(concluida(c));
  anotar_interrupcao(c, "visões criadas", "o runtime recusou: 0x80070005", 20);
  ASSERT_TRUE(concluida(c));
  const relatorio r = fechar(c, 25);
  const item* interrompido = achar(r.etapas, "visões criadas");
  ASSERT_NE(interrompido, nullptr);
  EXPECT_FALSE(interrompido->passou);
  EXPECT_EQ(interrompido->detalhe, "o runtime recusou: 0x80070005");
  EXPECT_EQ(achar(r.etapas, "janela mostrada")->detalhe, "o início foi interrompido");
}

TEST(ColetaDoDiagnostico, MesmaEtapaOuMesmoEnderecoDuasVezesContaUmaVez) {
  coleta c = nova();
  anotar_etapa(c, "contexto web criado", "", 10);
  anotar_etapa(c, "contexto web criado", "", 90);
  anotar_endereco(c, visao::conteudo, inicial, 20);
  anotar_endereco(c, visao::conteudo, inicial, 30);
  ASSERT_EQ(c.etapas.size(), 2U);
  EXPECT_EQ(c.etapas[0].ms, 10);
  EXPECT_EQ(c.etapas[1].ms, 20);
}

TEST(EnderecoParaORelatorio, SoAOrigemForaDasPaginasEmbutidas) {
  struct caso {
    const char* endereco;
    const char* mostrado;
  };
  const caso casos[] = {
      {"norva-app://norva.localhost/index.html?erro=1#x",
       "norva-app://norva.localhost/index.html?erro=1"},
      {"https://usuario:senha@hub.norva.com.br/entrar?codigo=1#t", "https://hub.norva.com.br"},
      {"http://127.0.0.1:8796/app/sessao", "http://127.0.0.1:8796"},
      {"norva://sessao?codigo=Segredo", "norva:"},
      {"data:text/html,<p>conteúdo</p>", "data:"},
      {"não é um endereço", "(endereço inválido)"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.endereco);
    EXPECT_EQ(endereco_para_o_relatorio(k.endereco, paginas), k.mostrado);
  }
}

TEST(HubParaORelatorio, EnderecoConfiguradoSemCredenciais) {
  EXPECT_EQ(hub_para_o_relatorio("https://portal.exemplo.net/norva"),
            "https://portal.exemplo.net/norva");
  EXPECT_EQ(hub_para_o_relatorio("https://eu:segredo@hub.norva.com.br"),
            "https://hub.norva.com.br");
  EXPECT_EQ(hub_para_o_relatorio("http://127.0.0.1:8796"), "http://127.0.0.1:8796");
}

TEST(PedidoDeDiagnostico, SoDepoisDoCaminhoDoPrograma) {
  EXPECT_TRUE(pedido_de_diagnostico({"norva", "--diagnostico"}));
  EXPECT_TRUE(pedido_de_diagnostico({"norva", "norva://sessao?codigo=1", "--diagnostico"}));
  EXPECT_FALSE(pedido_de_diagnostico({"--diagnostico"}));
  EXPECT_FALSE(pedido_de_diagnostico({"norva", "--diagnostico=1", "-diagnostico"}));
  EXPECT_FALSE(pedido_de_diagnostico({}));
}

}  // namespace
}  // namespace norva::diagnostico
