// Whether the engine may use the GPU: a render node this user can open, and the user's own word.
#include "plataforma/gtk/desenho.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../nucleo/pasta_temporaria.h"

namespace norva::gtk {
namespace {

struct caso_de_pasta {
  const char* nome;
  std::vector<const char*> entradas;
  bool no_de_renderizacao;
};

TEST(Desenho, NoDeRenderizacaoNaPasta) {
  const caso_de_pasta casos[] = {
      {"vazia", {}, false},
      {"so_a_placa", {"card0"}, false},
      {"prefixo_sem_numero", {"renderD"}, false},
      {"parecido", {"xrenderD128"}, false},
      {"no_de_renderizacao", {"renderD128"}, true},
      {"placa_e_no", {"card0", "renderD129"}, true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const teste::pasta_temporaria dri;
    for (const char* entrada : caso.entradas) {
      dri.escrever(entrada, "");
    }
    EXPECT_EQ(tem_no_de_renderizacao(dri.caminho.string()), caso.no_de_renderizacao);
  }
  EXPECT_FALSE(tem_no_de_renderizacao("/caminho/que/nao/existe"));
}

// Whoever set the variable decides, in either direction.
TEST(Desenho, ValorDoUsuarioFica) {
  for (const char* valor : {"0", "1"}) {
    SCOPED_TRACE(valor);
    setenv("WEBKIT_DISABLE_DMABUF_RENDERER", valor, 1);
    escolher_desenho_do_motor();
    EXPECT_STREQ(std::getenv("WEBKIT_DISABLE_DMABUF_RENDERER"), valor);
  }
  unsetenv("WEBKIT_DISABLE_DMABUF_RENDERER");
}

}  // namespace
}  // namespace norva::gtk
