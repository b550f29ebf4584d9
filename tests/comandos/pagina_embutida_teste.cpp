// Which addresses count as the embedded pages, the only ones the bridge answers.
#include <gtest/gtest.h>

#include "comandos/ponte.h"

namespace norva {
namespace {

constexpr const char* barra = "norva-app://norva.localhost/titlebar.html";
constexpr const char* inicial = "norva-app://norva.localhost/index.html";

TEST(EhPaginaEmbutida, SoAOrigemDasPaginas) {
  struct caso {
    const char* nome;
    const char* endereco;
    bool esperado;
  };
  constexpr caso casos[] = {
      {"pagina_inicial", inicial, true},
      {"barra_de_titulo", barra, true},
      {"com_query", "norva-app://norva.localhost/index.html?erro=1", true},
      {"raiz", "norva-app://norva.localhost", true},
      {"outra_porta", "norva-app://norva.localhost:8080/index.html", false},
      {"outro_host", "norva-app://outro.localhost/index.html", false},
      {"host_com_sufixo", "norva-app://norva.localhost.exemplo.net/index.html", false},
      {"sem_host", "norva-app:/index.html", false},
      {"host_embutido_por_http", "http://norva.localhost/index.html", false},
      {"pagina_do_hub", "https://hub.norva.com.br/", false},
      {"pagina_de_erro", "chrome-error://chromewebdata/", false},
      {"about", "about:blank", false},
      {"vazio", "", false},
      {"nao_analisavel", "norva-app://[norva", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(eh_pagina_embutida(caso.endereco), caso.esperado);
  }
}

}  // namespace
}  // namespace norva
