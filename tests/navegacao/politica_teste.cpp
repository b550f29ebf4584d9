// The content view's navigation and new-window hooks over one table of addresses.
#include "navegacao/politica.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "../apoio/por_origem.h"
#include "entrada/link_de_entrada.h"

namespace norva {

void PrintTo(destino d, std::ostream* saida) {
  constexpr const char* nomes[] = {"carregar", "entrada", "sistema", "descartar"};
  *saida << nomes[static_cast<int>(d)];
}

void PrintTo(decisao_de_janela d, std::ostream* saida) {
  *saida << (d == decisao_de_janela::permitir ? "permitir" : "negar");
}

namespace {

using teste::cenario;
using teste::em;

constexpr const char* hub_de_producao = "https://hub.norva.com.br";
constexpr const char* hub_local = "http://127.0.0.1:8796";
constexpr const char* hub_alheio = "https://portal.exemplo.net:8443";

// What a new-window request leaves behind besides its answer.
enum class efeito { nenhum, entrada, sistema, conteudo };

struct caso {
  const char* nome;
  const char* endereco;  // a model for `teste::na_origem`
  destino navegacao;
  decisao_de_janela janela;
  efeito efeito_da_janela;
  const char* hub = hub_de_producao;
  // The parser's form of the address, which is what gets handed on, when it differs.
  const char* entregue = nullptr;
  // The origins on which the row holds.
  em onde = em::ambas;
};

constexpr auto carregar = destino::carregar;
constexpr auto entrada = destino::entrada;
constexpr auto sistema = destino::sistema;
constexpr auto descartar = destino::descartar;
constexpr auto permitir = decisao_de_janela::permitir;
constexpr auto negar = decisao_de_janela::negar;

const caso casos[] = {
    // The hub's own origin, whatever its domain.
    {"hub_raiz", "https://hub.norva.com.br/", carregar, negar, efeito::conteudo},
    {"hub_modulo_com_consulta", "https://hub.norva.com.br/hub/modulo/bi?aba=2#topo", carregar,
     negar, efeito::conteudo},
    {"hub_com_ponto_final", "https://hub.norva.com.br./entrar", carregar, negar, efeito::conteudo},
    {"hub_alheio", "https://portal.exemplo.net:8443/painel", carregar, negar, efeito::conteudo,
     hub_alheio},
    {"hub_alheio_outra_porta", "https://portal.exemplo.net/painel", sistema, negar, efeito::sistema,
     hub_alheio},
    {"hub_local", "http://127.0.0.1:8796/entrar", carregar, negar, efeito::conteudo, hub_local},
    {"hub_local_por_localhost", "http://localhost:8796/", carregar, negar, efeito::conteudo,
     hub_local},
    {"hub_local_por_https", "https://127.0.0.1:8796/", carregar, negar, efeito::conteudo,
     hub_local},
    // The product domain's sites: https only.
    {"hub_outra_porta_https", "https://hub.norva.com.br:8443/", carregar, negar, efeito::conteudo},
    {"hub_por_http", "http://hub.norva.com.br/", sistema, negar, efeito::sistema},
    {"dominio_do_produto", "https://norva.com.br/", carregar, negar, efeito::conteudo},
    {"subdominio_https", "https://frete.norva.com.br/cargas", carregar, negar, efeito::conteudo},
    {"subdominio_http", "http://frete.norva.com.br/cargas", sistema, negar, efeito::sistema},
    {"subdominio_maiusculo", "https://A.Bi.NORVA.com.br/", carregar, negar, efeito::conteudo,
     hub_de_producao, "https://a.bi.norva.com.br/"},
    {"sufixo_sem_ponto", "https://evilnorva.com.br/", sistema, negar, efeito::sistema},
    {"dominio_como_prefixo", "https://norva.com.br.evil.example/", sistema, negar, efeito::sistema},
    {"hub_como_usuario", "https://hub.norva.com.br@evil.example/", sistema, negar, efeito::sistema},
    // Loopback hosts: any port, either scheme; only the two names.
    {"loopback_outra_porta", "http://127.0.0.1:3009/", carregar, negar, efeito::conteudo},
    {"localhost_sem_porta", "http://localhost/", carregar, negar, efeito::conteudo},
    {"localhost_https", "https://localhost:9000/x", carregar, negar, efeito::conteudo},
    {"loopback_em_hexadecimal", "http://0x7f.0.0.1:3000/", carregar, negar, efeito::conteudo,
     hub_de_producao, "http://127.0.0.1:3000/"},
    {"ipv6_loopback", "http://[::1]:8796/", sistema, negar, efeito::sistema},
    {"outro_ip_de_loopback", "http://127.0.0.2:8796/", sistema, negar, efeito::sistema},
    // Microsoft sign-in and Power BI: https only; new windows are the runtime's popups.
    {"microsoft_https", "https://login.microsoftonline.com/common/oauth2/authorize", carregar,
     permitir, efeito::nenhum},
    {"microsoft_subdominio", "https://aadcdn.msauth.net/x.js", carregar, permitir, efeito::nenhum},
    {"microsoft_exato", "https://login.live.com/oauth20_authorize.srf", carregar, permitir,
     efeito::nenhum},
    {"microsoft_exato_nao_cobre_subdominio", "https://x.login.live.com/", sistema, negar,
     efeito::sistema},
    {"microsoft_http", "http://login.microsoftonline.com/", sistema, negar, efeito::sistema},
    {"microsoft_parecido", "https://microsoftonline.com.evil.example/", sistema, negar,
     efeito::sistema},
    {"power_bi_https", "https://app.powerbi.com/reportEmbed?id=1", carregar, permitir,
     efeito::nenhum},
    {"fabric_https", "https://app.fabric.microsoft.com/", carregar, permitir, efeito::nenhum},
    {"power_bi_http", "http://app.powerbi.com/", sistema, negar, efeito::sistema},
    {"outro_site", "https://example.com/", sistema, negar, efeito::sistema},
    {"outro_site_nao_canonico", "HTTPS://Example.COM:443/a b", sistema, negar, efeito::sistema,
     hub_de_producao, "https://example.com/a%20b"},
    // Other schemes.
    {"mailto", "mailto:suporte@norva.com.br", sistema, negar, efeito::sistema},
    {"tel", "tel:+5511999990000", sistema, negar, efeito::sistema},
    {"ftp", "ftp://ftp.example.com/arquivo", descartar, negar, efeito::nenhum},
    {"file", "file:///etc/passwd", descartar, negar, efeito::nenhum},
    {"javascript", "javascript:alert(1)", descartar, negar, efeito::nenhum},
    {"websocket_do_hub", "wss://hub.norva.com.br/eventos", descartar, negar, efeito::nenhum},
    {"data", "data:text/html,<p>oi</p>", carregar, negar, efeito::nenhum},
    {"blob_do_hub", "blob:https://hub.norva.com.br/550e8400-e29b-41d4-a716-446655440000", carregar,
     negar, efeito::nenhum},
    {"blob_do_hub_alheio", "blob:https://portal.exemplo.net:8443/1", carregar, negar,
     efeito::nenhum, hub_alheio},
    {"blob_de_modulo", "blob:https://frete.norva.com.br/1", carregar, negar, efeito::nenhum},
    {"blob_de_loopback", "blob:http://127.0.0.1:3009/1", carregar, negar, efeito::nenhum},
    {"blob_do_power_bi", "blob:https://app.powerbi.com/1", carregar, negar, efeito::nenhum},
    {"blob_do_power_bi_por_http", "blob:http://app.powerbi.com/1", descartar, negar,
     efeito::nenhum},
    {"blob_da_microsoft", "blob:https://login.microsoftonline.com/1", descartar, negar,
     efeito::nenhum},
    {"blob_de_outra_origem", "blob:https://example.com/1", descartar, negar, efeito::nenhum},
    {"blob_sem_endereco", "blob:qualquer-coisa", descartar, negar, efeito::nenhum},
    {"about", "about:blank", carregar, negar, efeito::nenhum},
    {"pagina_de_erro", "chrome-error://chromewebdata/", carregar, negar, efeito::nenhum},
    {"norva_com_codigo", "norva://sessao?codigo=abc", entrada, negar, efeito::entrada},
    {"norva_sem_codigo", "norva://outra-coisa", entrada, negar, efeito::entrada},
    {"norva_maiusculo", "NORVA://sessao?codigo=abc", entrada, negar, efeito::entrada,
     hub_de_producao, "norva://sessao?codigo=abc"},
    // The embedded pages, on either origin: never a web page for the system or the hub, and
    // never in a new window.
    {"pagina_inicial", "{origem}/index.html", carregar, negar, efeito::nenhum},
    {"pagina_inicial_com_erro", "{origem}/index.html?erro=1", carregar, negar, efeito::nenhum},
    {"barra_de_titulo", "{origem}/titlebar.html", carregar, negar, efeito::nenhum},
    {"pagina_inicial_com_esquema_em_maiusculas", "{ESQUEMA}://norva.localhost/index.html", carregar,
     negar, efeito::nenhum},
    // What passes for them without being them (another scheme, port, user name or a trailing
    // dot on the pages' host, which Chromium takes for the loopback, or another address of a
    // scheme of the layer's own) is nobody's: not loaded, not handed on, no window. The http
    // origin's parser lower-cases the host and drops the default port.
    {"paginas_por_http", "http://norva.localhost/index.html", descartar, negar, efeito::nenhum,
     hub_de_producao, nullptr, em::esquema_proprio},
    {"paginas_por_http", "http://norva.localhost/index.html", carregar, negar, efeito::nenhum,
     hub_de_producao, nullptr, em::http},
    {"paginas_em_maiusculas", "HTTP://NORVA.LOCALHOST/", descartar, negar, efeito::nenhum,
     hub_de_producao, nullptr, em::esquema_proprio},
    {"paginas_em_maiusculas", "HTTP://NORVA.LOCALHOST/", carregar, negar, efeito::nenhum,
     hub_de_producao, nullptr, em::http},
    {"pagina_inicial_em_maiusculas", "{ESQUEMA}://NORVA.LOCALHOST/index.html", descartar, negar,
     efeito::nenhum, hub_de_producao, nullptr, em::esquema_proprio},
    {"pagina_inicial_em_maiusculas", "{ESQUEMA}://NORVA.LOCALHOST/index.html", carregar, negar,
     efeito::nenhum, hub_de_producao, nullptr, em::http},
    {"paginas_por_https", "https://norva.localhost/index.html", descartar, negar, efeito::nenhum},
    {"paginas_em_outra_porta", "http://norva.localhost:8080/", descartar, negar, efeito::nenhum},
    {"paginas_com_usuario", "http://user@norva.localhost/", descartar, negar, efeito::nenhum},
    {"paginas_com_ponto_final", "http://norva.localhost./", descartar, negar, efeito::nenhum},
    {"esquema_em_outra_porta", "{esquema}://norva.localhost:8080/index.html", descartar, negar,
     efeito::nenhum},
    {"esquema_com_usuario", "{esquema}://eu@norva.localhost/index.html", descartar, negar,
     efeito::nenhum},
    {"esquema_com_ponto_final", "{esquema}://norva.localhost./index.html", descartar, negar,
     efeito::nenhum},
    {"host_das_paginas_com_sufixo", "http://norva.localhost.evil.example/", sistema, negar,
     efeito::sistema},
    {"subdominio_do_host_das_paginas", "http://x.norva.localhost/", sistema, negar,
     efeito::sistema},
    {"blob_das_paginas", "blob:{origem}/1", descartar, negar, efeito::nenhum},
    // Another host of a scheme of the layer's own is the layer's, and serves nothing; under
    // http the same host with a suffix is a web page like any other.
    {"outro_host_do_esquema", "{esquema}://norva.localhost.evil.example/", descartar, negar,
     efeito::nenhum, hub_de_producao, nullptr, em::esquema_proprio},
    {"outro_host_do_esquema", "{esquema}://norva.localhost.evil.example/", sistema, negar,
     efeito::sistema, hub_de_producao, nullptr, em::http},
    // The other platform's origin is nothing at all on either.
    {"origem_da_outra_plataforma", "{outra}/index.html", descartar, negar, efeito::nenhum},
};

struct gancho_de_teste {
  explicit gancho_de_teste(const char* hub,
                           origem_embutida paginas = teste::origem_por_esquema_proprio)
      : c(hub, paginas) {}
  cenario c;
  gancho_de_conteudo gancho{c.app, c.estado.origem_do_hub};
};

// What the hand-off itself does with the address, run on a twin of the scenario.
std::vector<std::string> efeitos_da_entrada(const char* hub, const std::string& endereco) {
  cenario gemeo{hub};
  receber_link_de_entrada(gemeo.app, {endereco});
  return gemeo.falsa.chamadas;
}

std::vector<std::string> efeitos(efeito e, const caso& c, const std::string& endereco) {
  const std::string entregue = c.entregue ? c.entregue : endereco;
  switch (e) {
    case efeito::nenhum:
      return {};
    case efeito::entrada:
      return efeitos_da_entrada(c.hub, entregue);
    case efeito::sistema:
      return {"abrir_no_sistema " + entregue};
    case efeito::conteudo:
      return {"navegar content " + entregue};
  }
  return {};
}

efeito efeito_da_navegacao(destino d) {
  switch (d) {
    case destino::entrada:
      return efeito::entrada;
    case destino::sistema:
      return efeito::sistema;
    case destino::carregar:
    case destino::descartar:
      return efeito::nenhum;
  }
  return efeito::nenhum;
}

class PoliticaPorOrigem : public teste::por_origem {};
NORVA_EM_CADA_ORIGEM(PoliticaPorOrigem);

TEST_P(PoliticaPorOrigem, CadaEnderecoVaiAoSeuDestino) {
  const auto& paginas = GetParam();
  for (const auto& c : casos) {
    if (!teste::vale(c.onde, paginas)) {
      continue;
    }
    const std::string texto = teste::na_origem(c.endereco, paginas);
    SCOPED_TRACE(std::string{c.nome} + " " + texto);
    const auto endereco = url::parse(texto);
    ASSERT_TRUE(endereco);
    gancho_de_teste navegacao{c.hub, paginas};
    EXPECT_EQ(decidir_navegacao(navegacao.gancho.origem_do_hub, paginas, *endereco), c.navegacao);
    EXPECT_EQ(ao_navegar(navegacao.gancho, texto), c.navegacao == destino::carregar);
    EXPECT_EQ(navegacao.c.falsa.chamadas, efeitos(efeito_da_navegacao(c.navegacao), c, texto));

    gancho_de_teste janela{c.hub, paginas};
    EXPECT_EQ(ao_pedir_janela(janela.gancho, texto), c.janela);
    EXPECT_EQ(janela.c.falsa.chamadas, efeitos(c.efeito_da_janela, c, texto));
  }
}

TEST(PoliticaDeNavegacao, TextoQueNaoEhEnderecoEhCanceladoSemEfeito) {
  constexpr const char* textos[] = {
      "",
      "   ",
      "hub.norva.com.br/entrar",
      "http://[::1/",
      "https://hub.norva.com.br:99999/",
      "https://exa mple.com/",
  };
  for (const char* texto : textos) {
    SCOPED_TRACE(texto);
    ASSERT_FALSE(url::parse(texto));
    gancho_de_teste t{hub_de_producao};
    EXPECT_FALSE(ao_navegar(t.gancho, texto));
    EXPECT_EQ(ao_pedir_janela(t.gancho, texto), decisao_de_janela::negar);
    EXPECT_TRUE(t.c.falsa.chamadas.empty());
  }
}

TEST(PoliticaDeNavegacao, EnderecoDeEntradaChegaUmaVezAoRepasse) {
  gancho_de_teste t{hub_de_producao};
  t.c.falsa.enderecos[visao::conteudo] = "norva-app://norva.localhost/index.html";
  EXPECT_FALSE(ao_navegar(t.gancho, "norva://sessao?codigo=abc"));
  EXPECT_EQ(t.c.estado.codigo_pendente.tomar(), "abc");
  EXPECT_EQ(t.c.falsa.chamadas_de("navegar").size(), 1U);
}

TEST(PoliticaDeNavegacao, FalhasDoSistemaNaoMudamAResposta) {
  gancho_de_teste sem_abridor{hub_de_producao};
  sem_abridor.c.falsa.falhas = {"abrir_no_sistema", "navegar"};
  EXPECT_FALSE(ao_navegar(sem_abridor.gancho, "https://example.com/"));
  EXPECT_EQ(ao_pedir_janela(sem_abridor.gancho, "mailto:a@b.c"), decisao_de_janela::negar);
  EXPECT_EQ(ao_pedir_janela(sem_abridor.gancho, "https://hub.norva.com.br/x"),
            decisao_de_janela::negar);

  gancho_de_teste sem_conteudo{hub_de_producao};
  sem_conteudo.c.falsa.visoes = {visao::barra_de_titulo};
  EXPECT_EQ(ao_pedir_janela(sem_conteudo.gancho, "https://hub.norva.com.br/x"),
            decisao_de_janela::negar);
  EXPECT_TRUE(sem_conteudo.c.falsa.chamadas.empty());
}

}  // namespace
}  // namespace norva

namespace norva {
namespace {

TEST(EnderecoParaOSistema, CorreioPerdeSoOsAnexos) {
  struct caso_de_correio {
    const char* entrada;
    const char* esperado;
  };
  const caso_de_correio correios[] = {
      {"mailto:a@exemplo.org?subject=Oi&attach=/etc/passwd", "mailto:a@exemplo.org?subject=Oi"},
      {"mailto:a@exemplo.org?ATTACHMENT=%2Fetc%2Fpasswd&body=x", "mailto:a@exemplo.org?body=x"},
      {"mailto:a@exemplo.org?%61ttach=/x&Attach=/y&cc=b@exemplo.org",
       "mailto:a@exemplo.org?cc=b@exemplo.org"},
      {"mailto:a@exemplo.org?attach", "mailto:a@exemplo.org"},
      {"mailto:a@exemplo.org?attached=1&&subject=a%26b",
       "mailto:a@exemplo.org?attached=1&subject=a%26b"},
      {"mailto:a@exemplo.org", "mailto:a@exemplo.org"},
      {"tel:+55?attach=/x", "tel:+55?attach=/x"},
      {"https://exemplo.org/?attach=/x", "https://exemplo.org/?attach=/x"},
  };
  for (const auto& c : correios) {
    SCOPED_TRACE(c.entrada);
    const auto endereco = url::parse(c.entrada);
    ASSERT_TRUE(endereco.has_value());
    EXPECT_EQ(endereco_para_o_sistema(*endereco), c.esperado);
  }
}

}  // namespace
}  // namespace norva
