// The title bar view loads its own page and nothing else.
#include "navegacao/barra.h"

#include <gtest/gtest.h>

namespace norva {
namespace {

TEST(BarraAceitaNavegacao, SoAPropriaPagina) {
  const origem_embutida paginas{"norva-app"};
  struct caso {
    const char* endereco;
    bool aceita;
  };
  const caso casos[] = {
      {"norva-app://norva.localhost/titlebar.html", true},
      {"norva-app://norva.localhost/titlebar.html#x", true},
      // The host of a scheme of our own keeps its letter case: another host.
      {"norva-app://NORVA.LOCALHOST/titlebar.html", false},
      {"norva-app://norva.localhost/titlebar.html?x=1", false},
      {"norva-app://norva.localhost/index.html", false},
      {"norva-app://norva.localhost/", false},
      {"norva-app://outro.localhost/titlebar.html", false},
      {"norva-app://norva.localhost:1/titlebar.html", false},
      // A link dragged from a hub page and dropped on the bar.
      {"http://127.0.0.2:8796/externo?de=arrastado", false},
      {"https://hub.norva.com.br/", false},
      {"norva://sessao?codigo=x", false},
      {"mailto:a@b.c", false},
      {"about:blank", false},
      {"javascript:alert(1)", false},
      {"", false},
      {"nao e endereco", false},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(barra_aceita_navegacao(paginas, c.endereco), c.aceita) << c.endereco;
  }
  // The same page under the http origin that another engine uses.
  const origem_embutida http{"http"};
  EXPECT_TRUE(barra_aceita_navegacao(http, "http://norva.localhost/titlebar.html"));
  EXPECT_FALSE(barra_aceita_navegacao(http, "norva-app://norva.localhost/titlebar.html"));
}

}  // namespace
}  // namespace norva
