// The sign-in hand-off: where a code goes, depending on what the content view shows.
#include "entrada/link_de_entrada.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../apoio/por_origem.h"
#include "entrada/codigo.h"
#include "entrada/script_de_sessao.h"
#include "url/url.h"

namespace norva {
namespace {

using teste::cenario;

constexpr const char* endereco_abc = "norva://sessao?codigo=abc";

// The effects of the hand-off itself: scripts run, navigations and how often the window came.
struct efeitos {
  std::vector<std::string> scripts;
  std::vector<std::string> navegacoes;
  std::size_t janela_mostrada = 0;
};

efeitos observar(const teste::plataforma_falsa& falsa) {
  efeitos e;
  e.scripts = falsa.chamadas_de("executar_script_isolado ");
  e.navegacoes = falsa.chamadas_de("navegar ");
  e.janela_mostrada = falsa.chamadas_de("focar").size();
  return e;
}

std::string script_em(const char* visao, const std::string& codigo,
                      const char* hub = "https://hub.norva.com.br") {
  return std::string{"executar_script_isolado "} + visao + " " +
         *montar_script_de_sessao(codigo, std::nullopt, *url::parse(hub));
}

struct caso {
  const char* nome;
  std::optional<std::string> endereco;  // the content view's current page, a model
  std::vector<std::string> enderecos;
  bool roda_script;
  std::optional<std::string> pendente;
  const char* hub = "https://hub.norva.com.br";
};

const caso casos[] = {
    {"pagina_do_hub_roda_ja",
     "https://hub.norva.com.br/hub/equipe",
     {endereco_abc},
     true,
     std::nullopt},
    {"raiz_do_hub_roda_ja", "https://hub.norva.com.br/", {endereco_abc}, true, std::nullopt},
    {"pagina_inicial_espera", "{origem}/index.html", {endereco_abc}, false, "abc"},
    {"pagina_de_erro_espera", "chrome-error://chromewebdata/", {endereco_abc}, false, "abc"},
    {"login_microsoft_espera", "https://login.microsoftonline.com/x", {endereco_abc}, false, "abc"},
    {"hub_em_outra_porta_espera", "https://hub.norva.com.br:8443/", {endereco_abc}, false, "abc"},
    {"hub_por_http_espera", "http://hub.norva.com.br/", {endereco_abc}, false, "abc"},
    {"endereco_ilegivel_espera", std::nullopt, {endereco_abc}, false, "abc"},
    // The session script posts only on the hub address's origin by the URL Standard, where a
    // trailing dot makes another origin: the code waits for that origin's sign-in page.
    {"hub_com_ponto_final_e_pagina_sem",
     "https://hub.norva.com.br/hub/equipe",
     {endereco_abc},
     false,
     "abc",
     "https://hub.norva.com.br."},
    {"hub_com_ponto_final_e_pagina_com",
     "https://hub.norva.com.br./hub/equipe",
     {endereco_abc},
     true,
     std::nullopt,
     "https://hub.norva.com.br."},
    {"hub_sem_ponto_final_e_pagina_com",
     "https://hub.norva.com.br./",
     {endereco_abc},
     false,
     "abc"},
    // A hub on the pages' host is still not the start page.
    {"hub_no_host_das_paginas_e_pagina_inicial",
     "{origem}/index.html",
     {endereco_abc},
     false,
     "abc",
     "https://norva.localhost"},
    {"segundo_endereco_traz_o_codigo",
     "{origem}/index.html",
     {"norva://sessao?codigo=", "norva://sessao?codigo=dois"},
     false,
     "dois"},
};

class ReceberLinkDeEntradaPorOrigem : public teste::por_origem {};
NORVA_EM_CADA_ORIGEM(ReceberLinkDeEntradaPorOrigem);

TEST_P(ReceberLinkDeEntradaPorOrigem, ScriptNaPaginaDoHubSenaoEsperaEVaiAoEntrar) {
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    cenario c{caso.hub, GetParam()};
    c.falsa.enderecos[visao::conteudo] = teste::na_origem_se_houver(caso.endereco, GetParam());
    receber_link_de_entrada(c.app, caso.enderecos);
    const auto e = observar(c.falsa);
    const auto codigo = caso.pendente.value_or("abc");
    EXPECT_EQ(e.janela_mostrada, 1U);
    EXPECT_EQ(c.estado.ultimo_codigo.tomar(), codigo);
    EXPECT_EQ(c.estado.codigo_pendente.tomar(), caso.pendente);
    if (caso.roda_script) {
      EXPECT_EQ(e.scripts, std::vector<std::string>{script_em("content", "abc", caso.hub)});
      EXPECT_TRUE(e.navegacoes.empty());
    } else {
      EXPECT_TRUE(e.scripts.empty());
      EXPECT_EQ(e.navegacoes, std::vector<std::string>{"navegar content " +
                                                       url::parse(caso.hub)->href() + "entrar"});
    }
  }
}

TEST(ReceberLinkDeEntrada, JanelaVemAntesDoScript) {
  cenario c;
  c.falsa.enderecos[visao::conteudo] = "https://hub.norva.com.br/";
  receber_link_de_entrada(c.app, {endereco_abc});
  const auto& linhas = c.falsa.chamadas;
  const auto focar = std::find(linhas.begin(), linhas.end(), "focar");
  const auto script = std::find_if(linhas.begin(), linhas.end(), [](const std::string& l) {
    return l.rfind("executar_script", 0) == 0;
  });
  ASSERT_NE(script, linhas.end());
  EXPECT_LT(focar, script);
}

TEST(ReceberLinkDeEntrada, SemCodigoSoMostraAJanela) {
  const std::vector<std::vector<std::string>> listas = {
      {}, {"https://hub.norva.com.br/"}, {"norva://sessao?codigo=", "norva://outro?codigo=x"}};
  for (const auto& lista : listas) {
    SCOPED_TRACE(lista.size());
    cenario c;
    c.falsa.enderecos[visao::conteudo] = "https://hub.norva.com.br/";
    receber_link_de_entrada(c.app, lista);
    const auto e = observar(c.falsa);
    EXPECT_EQ(e.janela_mostrada, 1U);
    EXPECT_TRUE(e.scripts.empty());
    EXPECT_TRUE(e.navegacoes.empty());
    EXPECT_FALSE(c.estado.codigo_pendente.tem_valor());
    EXPECT_FALSE(c.estado.ultimo_codigo.tem_valor());
  }
}

TEST(ReceberLinkDeEntrada, MesmoCodigoDuasVezesUmScriptDuasJanelas) {
  cenario c;
  c.falsa.enderecos[visao::conteudo] = "https://hub.norva.com.br/";
  receber_link_de_entrada(c.app, {endereco_abc});
  receber_link_de_entrada(c.app, {"norva://outro/sessao/?codigo=+abc+"});
  const auto e = observar(c.falsa);
  EXPECT_EQ(e.scripts.size(), 1U);
  EXPECT_EQ(e.janela_mostrada, 2U);
  // A different code after it is delivered again.
  receber_link_de_entrada(c.app, {"norva://sessao?codigo=outro"});
  EXPECT_EQ(observar(c.falsa).scripts.size(), 2U);
}

TEST(ReceberLinkDeEntrada, CodigoDaVarreduraDeInicioNaoEhPostadoDeNovo) {
  cenario c;
  varrer_argumentos_de_inicio(c.estado, {"/usr/bin/norva", endereco_abc});
  c.falsa.enderecos[visao::conteudo] = "https://hub.norva.com.br/";
  receber_link_de_entrada(c.app, {endereco_abc});
  const auto e = observar(c.falsa);
  EXPECT_TRUE(e.scripts.empty());
  EXPECT_TRUE(e.navegacoes.empty());
  EXPECT_EQ(e.janela_mostrada, 1U);
  // Still waiting for the first hub page, as the scan left it.
  EXPECT_EQ(c.estado.codigo_pendente.tomar(), "abc");
}

TEST(ReceberLinkDeEntrada, PaginaDoHubNaoMexeNoCodigoQueEspera) {
  cenario c;
  c.estado.codigo_pendente.definir("anterior");
  c.falsa.enderecos[visao::conteudo] = "https://hub.norva.com.br/";
  receber_link_de_entrada(c.app, {endereco_abc});
  EXPECT_EQ(c.estado.codigo_pendente.tomar(), "anterior");
}

TEST(ReceberLinkDeEntrada, NovoCodigoSubstituiOQueEspera) {
  cenario c;
  c.estado.codigo_pendente.definir("anterior");
  c.falsa.enderecos[visao::conteudo] = "norva-app://norva.localhost/index.html";
  receber_link_de_entrada(c.app, {endereco_abc});
  EXPECT_EQ(c.estado.codigo_pendente.tomar(), "abc");
}

TEST(ReceberLinkDeEntrada, EntreDuasPaginasOCodigoEsperaAQueTermina) {
  // A script run now would run in the page being replaced, and its request would be cut off.
  for (const char* atual :
       {"https://hub.norva.com.br/hub/equipe", "https://login.microsoftonline.com/",
        "norva-app://norva.localhost/index.html"}) {
    SCOPED_TRACE(atual);
    cenario c;
    c.falsa.enderecos[visao::conteudo] = atual;
    c.falsa.navegando.insert(visao::conteudo);
    receber_link_de_entrada(c.app, {endereco_abc});
    const auto e = observar(c.falsa);
    EXPECT_TRUE(e.scripts.empty());
    EXPECT_TRUE(e.navegacoes.empty()) << "the load under way is not replaced";
    EXPECT_EQ(e.janela_mostrada, 1U);
    EXPECT_EQ(c.estado.codigo_pendente.tomar(), "abc");
  }
}

TEST(ReceberLinkDeEntrada, SemVisaoDeConteudoOCodigoEspera) {
  cenario c;
  c.falsa.visoes.erase(visao::conteudo);
  receber_link_de_entrada(c.app, {endereco_abc});
  const auto e = observar(c.falsa);
  EXPECT_TRUE(e.scripts.empty());
  EXPECT_TRUE(e.navegacoes.empty());
  EXPECT_EQ(c.estado.codigo_pendente.tomar(), "abc");
}

TEST(ReceberLinkDeEntrada, NavegacaoFalhaOCodigoContinuaEsperando) {
  cenario c;
  c.falsa.enderecos[visao::conteudo] = "norva-app://norva.localhost/index.html?erro=1";
  c.falsa.falhas.insert("navegar");
  receber_link_de_entrada(c.app, {endereco_abc});
  EXPECT_EQ(c.estado.codigo_pendente.tomar(), "abc");
}

TEST(ReceberLinkDeEntrada, VerificadorEhTomadoParaOScript) {
  cenario c;
  c.estado.verificador_app.definir("v\"1");
  c.falsa.enderecos[visao::conteudo] = "https://hub.norva.com.br/";
  receber_link_de_entrada(c.app, {endereco_abc});
  EXPECT_EQ(c.falsa.chamadas_de("executar_script_isolado "),
            std::vector<std::string>{
                "executar_script_isolado content " +
                *montar_script_de_sessao("abc", "v\"1", *url::parse("https://hub.norva.com.br"))});
  EXPECT_FALSE(c.estado.verificador_app.tem_valor());
}

TEST(ReceberLinkDeEntrada, HubComCaminhoOuLocal) {
  struct caso_de_hub {
    const char* nome;
    const char* hub;
    const char* pagina;
    const char* esperado;  // the navigation, or the script for a hub page
  };
  const caso_de_hub casos_de_hub[] = {
      {"caminho_vai_ao_entrar_do_caminho", "https://hub.norva.com.br/base",
       "norva-app://norva.localhost/index.html",
       "navegar content https://hub.norva.com.br/base/entrar"},
      {"local_em_pagina_do_hub", "http://127.0.0.1:8796", "http://127.0.0.1:8796/entrar", "script"},
      {"local_por_nome_nao_eh_a_origem", "http://127.0.0.1:8796", "http://localhost:8796/",
       "navegar content http://127.0.0.1:8796/entrar"},
  };
  for (const auto& caso : casos_de_hub) {
    SCOPED_TRACE(caso.nome);
    cenario c{caso.hub};
    c.falsa.enderecos[visao::conteudo] = caso.pagina;
    receber_link_de_entrada(c.app, {endereco_abc});
    const auto e = observar(c.falsa);
    if (std::string{caso.esperado} == "script") {
      EXPECT_EQ(e.scripts, std::vector<std::string>{script_em("content", "abc", caso.hub)});
      EXPECT_TRUE(e.navegacoes.empty());
    } else {
      EXPECT_TRUE(e.scripts.empty());
      EXPECT_EQ(e.navegacoes, std::vector<std::string>{caso.esperado});
    }
  }
}

TEST(AoNovoEndereco, SoListaDeEnderecosAbsolutosChegaAoRecebimento) {
  struct caso_de_carga {
    const char* nome;
    const char* carga;
    std::size_t janela_mostrada;
    std::optional<std::string> pendente;
  };
  const caso_de_carga casos_de_carga[] = {
      {"um_endereco", R"(["norva://sessao?codigo=abc"])", 1, "abc"},
      {"serializado_antes", R"(["NORVA://sessao?codigo=abc"])", 1, "abc"},
      {"segundo_traz_o_codigo", R"(["https://hub.norva.com.br/", "norva://sessao?codigo=b"])", 1,
       "b"},
      {"lista_vazia", R"([])", 1, std::nullopt},
      {"texto_em_vez_de_lista", R"("norva://sessao?codigo=abc")", 0, std::nullopt},
      {"objeto", R"({"0": "norva://sessao?codigo=abc"})", 0, std::nullopt},
      {"elemento_nao_texto", R"(["norva://sessao?codigo=abc", 5])", 0, std::nullopt},
      {"elemento_nulo", R"([null, "norva://sessao?codigo=abc"])", 0, std::nullopt},
      {"elemento_relativo", R"(["norva://sessao?codigo=abc", "sessao?codigo=x"])", 0, std::nullopt},
      {"elemento_nao_analisavel", R"(["norva://[x", "norva://sessao?codigo=abc"])", 0,
       std::nullopt},
      {"json_quebrado", R"(["norva://sessao?codigo=abc")", 0, std::nullopt},
      {"vazia", "", 0, std::nullopt},
  };
  for (const auto& caso : casos_de_carga) {
    SCOPED_TRACE(caso.nome);
    cenario c;
    c.falsa.enderecos[visao::conteudo] = "norva-app://norva.localhost/index.html";
    ao_novo_endereco(c.app, caso.carga);
    EXPECT_EQ(observar(c.falsa).janela_mostrada, caso.janela_mostrada);
    EXPECT_EQ(c.estado.codigo_pendente.tomar(), caso.pendente);
  }
}

}  // namespace
}  // namespace norva
