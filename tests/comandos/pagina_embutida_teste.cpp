// Which addresses count as the embedded pages, the only ones the bridge answers, on each
// platform's origin.
#include <gtest/gtest.h>

#include <string>

#include "../apoio/por_origem.h"
#include "origem_embutida.h"

namespace norva {
namespace {

using teste::em;

class EhPaginaEmbutida : public teste::por_origem {};
NORVA_EM_CADA_ORIGEM(EhPaginaEmbutida);

TEST_P(EhPaginaEmbutida, SoAOrigemDasPaginas) {
  struct caso {
    const char* nome;
    const char* endereco;  // a model for `teste::na_origem`
    em esperado;
  };
  constexpr caso casos[] = {
      {"pagina_inicial", "{origem}/index.html", em::ambas},
      {"barra_de_titulo", "{origem}/titlebar.html", em::ambas},
      {"com_query", "{origem}/index.html?erro=1", em::ambas},
      {"raiz", "{origem}", em::ambas},
      {"porta_vazia", "{esquema}://norva.localhost:/index.html", em::ambas},
      {"esquema_em_maiusculas", "{ESQUEMA}://norva.localhost/index.html", em::ambas},
      // The parser lower-cases an http host, maps its full stops and drops its default port;
      // an opaque host and a port of a scheme of the layer's own stay as written.
      {"tudo_em_maiusculas", "{ESQUEMA}://NORVA.LOCALHOST/", em::http},
      {"porta_80", "{esquema}://norva.localhost:80/", em::http},
      {"ponto_ideografico", "{esquema}://norva\u3002localhost/", em::http},
      {"outra_porta", "{esquema}://norva.localhost:8080/", em::nenhuma},
      {"usuario", "{esquema}://user@norva.localhost/", em::nenhuma},
      {"usuario_e_senha", "{esquema}://u:s@norva.localhost/index.html", em::nenhuma},
      {"host_com_ponto_final", "{esquema}://norva.localhost./", em::nenhuma},
      {"host_com_sufixo", "{esquema}://norva.localhost.evil.example/", em::nenhuma},
      {"subdominio", "{esquema}://x.norva.localhost/", em::nenhuma},
      {"outro_host", "{esquema}://outro.localhost/index.html", em::nenhuma},
      {"sem_host", "{esquema}:/index.html", em::nenhuma},
      {"origem_da_outra_plataforma", "{outra}/index.html", em::nenhuma},
      {"https", "https://norva.localhost/index.html", em::nenhuma},
      {"blob_da_pagina", "blob:{origem}/0c1d", em::nenhuma},
      {"pagina_do_hub", "https://hub.norva.com.br/", em::nenhuma},
      {"pagina_de_erro", "chrome-error://chromewebdata/", em::nenhuma},
      {"about", "about:blank", em::nenhuma},
      {"vazio", "", em::nenhuma},
      {"nao_analisavel", "{esquema}://[norva", em::nenhuma},
  };
  for (const auto& caso : casos) {
    const std::string endereco = teste::na_origem(caso.endereco, GetParam());
    SCOPED_TRACE(std::string{caso.nome} + " " + endereco);
    EXPECT_EQ(GetParam().contem(endereco), teste::vale(caso.esperado, GetParam()));
  }
}

// The pages that the rules open are ones that the bridge then answers.
TEST_P(EhPaginaEmbutida, PaginasDaOrigem) {
  const auto& paginas = GetParam();
  for (const auto& pagina :
       {paginas.pagina_inicial(), paginas.pagina_inicial_com_erro(), paginas.pagina_da_barra()}) {
    SCOPED_TRACE(pagina);
    EXPECT_TRUE(paginas.contem(pagina));
  }
}

// What passes for the pages without being them: the addresses that a page, a redirect or a
// link can hand the view, which Chromium would take to the loopback or the layer answers with
// nothing.
TEST_P(EhPaginaEmbutida, ImitacoesDaOrigem) {
  struct caso {
    const char* nome;
    const char* endereco;  // a model for `teste::na_origem`
    em imitacao;
  };
  constexpr caso casos[] = {
      {"outra_porta_por_http", "http://norva.localhost:8080/", em::ambas},
      {"https", "https://norva.localhost/", em::ambas},
      {"usuario_por_http", "http://eu@norva.localhost/", em::ambas},
      {"ponto_final_por_http", "http://norva.localhost./", em::ambas},
      {"maiusculas_e_ponto_final", "HTTPS://NORVA.LocalHost../index.html", em::ambas},
      {"outra_porta", "{esquema}://norva.localhost:8080/index.html", em::ambas},
      {"usuario", "{esquema}://eu@norva.localhost/index.html", em::ambas},
      {"usuario_e_senha", "{esquema}://eu:s@norva.localhost/", em::ambas},
      {"ponto_final", "{esquema}://norva.localhost./index.html", em::ambas},
      {"host_em_maiusculas", "{ESQUEMA}://NORVA.LOCALHOST/", em::esquema_proprio},
      {"outro_host_do_esquema", "{esquema}://outro/", em::esquema_proprio},
      {"sem_host_no_esquema", "{esquema}:/index.html", em::esquema_proprio},
      {"origem_da_outra_plataforma", "{outra}/index.html", em::esquema_proprio},
      // The origin itself, and what only begins or ends like its host.
      {"pagina_inicial", "{origem}/index.html?erro=1", em::nenhuma},
      {"host_com_sufixo", "http://norva.localhost.evil.example/", em::nenhuma},
      {"subdominio", "https://x.norva.localhost/", em::nenhuma},
      {"pagina_do_hub", "https://hub.norva.com.br/", em::nenhuma},
      {"blob_da_pagina", "blob:{origem}/0c1d", em::nenhuma},
      {"about", "about:blank", em::nenhuma},
      {"pagina_de_erro", "chrome-error://chromewebdata/", em::nenhuma},
      {"websocket_no_host", "ws://norva.localhost/", em::nenhuma},
  };
  for (const auto& caso : casos) {
    const std::string texto = teste::na_origem(caso.endereco, GetParam());
    SCOPED_TRACE(std::string{caso.nome} + " " + texto);
    const auto endereco = url::parse(texto);
    ASSERT_TRUE(endereco);
    EXPECT_EQ(GetParam().eh_imitacao(*endereco), teste::vale(caso.imitacao, GetParam()));
  }
}

// A record that names no scheme serves nothing.
TEST(OrigemEmbutida, SemEsquemaNadaEhEmbutido) {
  const origem_embutida nenhuma{};
  EXPECT_FALSE(nenhuma.contem("://norva.localhost/index.html"));
  EXPECT_FALSE(nenhuma.contem("http://norva.localhost/index.html"));
  EXPECT_FALSE(nenhuma.eh_esquema_proprio(""));
}

}  // namespace
}  // namespace norva
