// The title bar's navigation commands and the address chosen for the system browser.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../apoio/por_origem.h"
#include "comandos/despachante.h"
#include "navegacao/endereco_para_navegador.h"
#include "resposta_em_texto.h"

namespace norva {
namespace {

using nlohmann::json;
using teste::cenario;
using teste::em_texto;

constexpr const char* reserva = "https://hub.norva.com.br/base";

struct caso_de_endereco {
  const char* nome;
  bool visao_presente;
  std::optional<std::string> endereco;  // a model for `teste::na_origem`
  std::string esperado;
};

const caso_de_endereco casos_de_endereco[] = {
    {"sem_visao", false, "https://hub.norva.com.br/x", reserva},
    {"endereco_ilegivel", true, std::nullopt, reserva},
    {"endereco_nao_analisavel", true, "http://[::1", reserva},
    {"pagina_inicial", true, "{origem}/index.html", reserva},
    {"pagina_inicial_com_erro", true, "{origem}/index.html?erro=1", reserva},
    {"pagina_de_erro", true, "chrome-error://chromewebdata/", reserva},
    {"host_embutido_por_http", true, "http://norva.localhost/index.html", reserva},
    // The pages' host over http is never a web page for the browser, in whatever form.
    {"host_embutido_em_outra_porta", true, "http://norva.localhost:8080/", reserva},
    {"host_embutido_com_usuario", true, "http://user@norva.localhost/", reserva},
    {"host_embutido_em_maiusculas", true, "HTTP://NORVA.LOCALHOST/", reserva},
    {"host_embutido_com_ponto_final", true, "http://norva.localhost./", reserva},
    {"host_embutido_por_https", true, "https://norva.localhost/index.html", reserva},
    {"host_com_sufixo", true, "http://norva.localhost.evil.example/",
     "http://norva.localhost.evil.example/"},
    {"about", true, "about:blank", reserva},
    {"data", true, "data:text/html,oi", reserva},
    {"arquivo", true, "file:///etc/passwd", reserva},
    {"pagina_do_hub_com_query_e_fragmento", true, "https://hub.norva.com.br/hub/equipe?a=1&b=2#c",
     "https://hub.norva.com.br/hub/equipe?a=1&b=2#c"},
    {"login_microsoft", true, "https://login.microsoftonline.com/common/oauth2/authorize?x=1",
     "https://login.microsoftonline.com/common/oauth2/authorize?x=1"},
    {"serializado_pelo_analisador", true, "HTTPS://Hub.Norva.com.br:443/a b",
     "https://hub.norva.com.br/a%20b"},
    {"loopback_http", true, "http://127.0.0.1:8796/entrar", "http://127.0.0.1:8796/entrar"},
};

class EnderecoParaNavegador : public teste::por_origem {};
NORVA_EM_CADA_ORIGEM(EnderecoParaNavegador);

TEST_P(EnderecoParaNavegador, PaginaWebDoConteudoOuReserva) {
  for (const auto& caso : casos_de_endereco) {
    SCOPED_TRACE(caso.nome);
    cenario c{GetParam()};
    if (!caso.visao_presente) {
      c.falsa.visoes.erase(visao::conteudo);
    }
    c.falsa.enderecos[visao::conteudo] = teste::na_origem_se_houver(caso.endereco, GetParam());
    EXPECT_EQ(endereco_para_navegador(c.app, reserva), caso.esperado);
  }
}

class AbrirNoNavegador : public teste::por_origem {};
NORVA_EM_CADA_ORIGEM(AbrirNoNavegador);

TEST_P(AbrirNoNavegador, AbreOEnderecoEscolhidoOuRejeitaComAFalhaDoSistema) {
  struct caso {
    const char* nome;
    const char* endereco;
    bool abertura_falha;
    const char* esperado;
    const char* chamada;
  };
  const caso casos[] = {
      {"pagina_inicial_abre_o_hub_como_guardado", "{origem}/index.html", false, "ok null",
       "abrir_no_sistema https://hub.norva.com.br/base"},
      {"pagina_do_hub_abre_a_propria", "https://hub.norva.com.br/base/hub/equipe?x=1#y", false,
       "ok null", "abrir_no_sistema https://hub.norva.com.br/base/hub/equipe?x=1#y"},
      {"sistema_falha", "https://hub.norva.com.br/", true, "erro falha simulada",
       "abrir_no_sistema https://hub.norva.com.br/"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    cenario c{reserva, GetParam()};
    c.falsa.enderecos[visao::conteudo] = teste::na_origem(caso.endereco, GetParam());
    if (caso.abertura_falha) {
      c.falsa.falhas.insert("abrir_no_sistema");
    }
    EXPECT_EQ(em_texto(despachar(c.app, "abrir_no_navegador", json::object())), caso.esperado);
    EXPECT_EQ(c.falsa.chamadas, std::vector<std::string>{caso.chamada});
  }
}

TEST(NavegarVoltarEAvancar, ExecutamOScriptSeHaVisaoESempreRespondemNulo) {
  struct caso {
    const char* nome;
    const char* comando;
    bool visao_presente;
    bool script_falha;
    std::vector<std::string> chamadas;
  };
  const caso casos[] = {
      {"voltar", "navegar_voltar", true, false, {"executar_script content window.history.back();"}},
      {"avancar",
       "navegar_avancar",
       true,
       false,
       {"executar_script content window.history.forward();"}},
      {"voltar_com_falha",
       "navegar_voltar",
       true,
       true,
       {"executar_script content window.history.back();"}},
      {"voltar_sem_visao", "navegar_voltar", false, false, {}},
      {"avancar_sem_visao", "navegar_avancar", false, false, {}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    cenario c;
    if (!caso.visao_presente) {
      c.falsa.visoes.erase(visao::conteudo);
    }
    if (caso.script_falha) {
      c.falsa.falhas.insert("executar_script");
    }
    EXPECT_EQ(em_texto(despachar(c.app, caso.comando, json::object())), "ok null");
    EXPECT_EQ(c.falsa.chamadas, caso.chamadas);
  }
}

class NavegarRecarregar : public teste::por_origem {};
NORVA_EM_CADA_ORIGEM(NavegarRecarregar);

TEST_P(NavegarRecarregar, PaginaInternaVoltaAPaginaInicialSemQueryOutrasRecarregam) {
  const std::string inicial = teste::na_origem("navegar content {origem}/index.html", GetParam());
  const std::string recarregar = "executar_script content window.location.reload();";
  struct caso {
    const char* nome;
    bool visao_presente;
    std::optional<std::string> endereco;
    const char* falha;
    std::vector<std::string> chamadas;
  };
  const caso casos[] = {
      {"inicial_com_erro", true, "{origem}/index.html?erro=1", "", {inicial}},
      {"inicial_conectando", true, "{origem}/index.html", "", {inicial}},
      {"paginas_em_outra_porta", true, "http://norva.localhost:8080/?erro=1", "", {inicial}},
      {"host_das_paginas_com_sufixo",
       true,
       "http://norva.localhost.evil.example/?erro=1",
       "",
       {recarregar}},
      {"pagina_de_erro", true, "chrome-error://chromewebdata/", "", {inicial}},
      {"about", true, "about:blank", "", {inicial}},
      {"pagina_do_hub", true, "https://hub.norva.com.br/hub/equipe", "", {recarregar}},
      {"endereco_ilegivel", true, std::nullopt, "", {recarregar}},
      {"endereco_nao_analisavel", true, "nao e endereco", "", {recarregar}},
      {"navegacao_falha", true, "chrome-error://chromewebdata/", "navegar", {inicial}},
      {"script_falha", true, "https://hub.norva.com.br/", "executar_script", {recarregar}},
      {"sem_visao", false, "https://hub.norva.com.br/", "", {}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    cenario c{GetParam()};
    if (!caso.visao_presente) {
      c.falsa.visoes.erase(visao::conteudo);
    }
    c.falsa.enderecos[visao::conteudo] = teste::na_origem_se_houver(caso.endereco, GetParam());
    c.falsa.falhas.insert(caso.falha);
    EXPECT_EQ(em_texto(despachar(c.app, "navegar_recarregar", json::object())), "ok null");
    EXPECT_EQ(c.falsa.chamadas, caso.chamadas);
  }
}

TEST(NavegarInicio, VaiAoHubENuncaRejeita) {
  struct caso {
    const char* nome;
    const char* hub;
    bool visao_presente;
    bool navegacao_falha;
    std::vector<std::string> chamadas;
  };
  const caso casos[] = {
      {"hub",
       "https://hub.norva.com.br",
       true,
       false,
       {"navegar content https://hub.norva.com.br/"}},
      {"hub_com_caminho", reserva, true, false, {"navegar content https://hub.norva.com.br/base"}},
      {"navegacao_falha",
       "http://127.0.0.1:8796",
       true,
       true,
       {"navegar content http://127.0.0.1:8796/"}},
      {"sem_visao", "https://hub.norva.com.br", false, false, {}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    cenario c{caso.hub};
    if (!caso.visao_presente) {
      c.falsa.visoes.erase(visao::conteudo);
    }
    if (caso.navegacao_falha) {
      c.falsa.falhas.insert("navegar");
    }
    EXPECT_EQ(em_texto(despachar(c.app, "navegar_inicio", json::object())), "ok null");
    EXPECT_EQ(c.falsa.chamadas, caso.chamadas);
  }
}

}  // namespace
}  // namespace norva
