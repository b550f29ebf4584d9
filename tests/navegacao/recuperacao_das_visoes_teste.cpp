// Carrying out a recovery: the page each view loads after its process died, and the label a
// title bar gets back on its first page and after a reload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../apoio/por_origem.h"
#include "navegacao/contexto.h"
#include "navegacao/recuperacao.h"

namespace norva {
namespace {

using teste::cenario;

instante em(int segundos) { return instante{} + std::chrono::seconds{1000 + segundos}; }

class RecuperacaoDasVisoesPorOrigem : public teste::por_origem {};
NORVA_EM_CADA_ORIGEM(RecuperacaoDasVisoesPorOrigem);

TEST_P(RecuperacaoDasVisoesPorOrigem, CadaVisaoCarregaSuaPaginaDeRecuperacao) {
  cenario c{GetParam()};
  recuperacao_das_visoes r;
  ao_cair_processo(c.app, r, visao::conteudo, em(0));
  ao_cair_processo(c.app, r, visao::barra_de_titulo, em(1));
  ao_cair_processo(c.app, r, visao::conteudo, em(2));
  ao_cair_processo(c.app, r, visao::conteudo, em(3));
  std::vector<std::string> esperado;
  for (const char* linha : {
           "navegar content {origem}/index.html",
           "navegar titlebar {origem}/titlebar.html",
           "navegar content {origem}/index.html",
           "navegar content {origem}/index.html?erro=1",
       }) {
    esperado.push_back(teste::na_origem(linha, GetParam()));
  }
  EXPECT_EQ(c.falsa.chamadas, esperado);
}

TEST(RecuperacaoDasVisoes, VisaoQueJaNaoExisteNaoCarregaNada) {
  cenario c;
  c.falsa.visoes.clear();
  recuperacao_das_visoes r;
  ao_cair_processo(c.app, r, visao::barra_de_titulo, em(0));
  EXPECT_TRUE(c.falsa.chamadas.empty());
}

TEST(RecuperacaoDasVisoes, PrimeiraPaginaDaBarraEARecarregadaRecebemORotuloUmaVez) {
  struct caso {
    const char* nome;
    const char* endereco_do_conteudo;
    // The label a page or the rules set before the bar's page finished; nullptr for none.
    const char* rotulo;
    std::vector<std::string> esperado;
  };
  const caso casos[] = {
      {"rotulo_do_endereco",
       "https://hub.norva.com.br/hub/equipe",
       nullptr,
       {"transmitir norva-contexto \"Equipe & RLS · Norva\""}},
      {"rotulo_de_uma_pagina",
       "https://hub.norva.com.br/hub/equipe",
       "Relatório",
       {"transmitir norva-contexto \"Relatório\""}},
      {"rotulo_de_uma_pagina_com_a_marca",
       "https://hub.norva.com.br/hub/equipe",
       "Relatório · Norva",
       {"transmitir norva-contexto \"Relatório · Norva\""}},
      {"rotulo_sem_pagina_no_conteudo",
       nullptr,
       "Norva Hub",
       {"transmitir norva-contexto \"Norva Hub\""}},
      // As the window's first title.
      {"sem_rotulo_nem_pagina_o_produto",
       nullptr,
       nullptr,
       {"transmitir norva-contexto \"Norva\""}},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    cenario c;
    if (k.endereco_do_conteudo != nullptr) {
      c.falsa.enderecos[visao::conteudo] = k.endereco_do_conteudo;
    }
    if (k.rotulo != nullptr) {
      definir_contexto(c.app, k.rotulo);
      c.falsa.chamadas.clear();
    }
    recuperacao_das_visoes r;
    // The bar's first page loads after the content view's first pages have set the label.
    ao_terminar_carga_da_barra(c.app, r);
    ao_terminar_carga_da_barra(c.app, r);
    EXPECT_EQ(c.falsa.chamadas, k.esperado) << "first page";
    c.falsa.chamadas.clear();
    ao_cair_processo(c.app, r, visao::barra_de_titulo, em(0));
    c.falsa.chamadas.clear();
    ao_terminar_carga_da_barra(c.app, r);
    ao_terminar_carga_da_barra(c.app, r);
    EXPECT_EQ(c.falsa.chamadas, k.esperado);
  }
}

}  // namespace
}  // namespace norva
