// Navigations inside a popup window: the web stays in it, mail, telephone and sign-in leave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../apoio/plataforma_falsa.h"
#include "navegacao/politica.h"

namespace norva {
namespace {

using teste::cenario;

TEST(JanelaAvulsa, SoCorreioTelefoneEEntradaSaemDaJanela) {
  struct caso {
    const char* nome;
    const char* endereco;
    bool prossegue;
    const char* chamada;  // the one effect, or nullptr
  };
  const caso casos[] = {
      {"pagina_de_fora_fica", "https://exemplo.org/relatorio", true, nullptr},
      {"power_bi_fica", "https://app.powerbi.com/view", true, nullptr},
      {"hub_fica_na_janela", "https://hub.norva.com.br/hub", true, nullptr},
      {"endereco_quebrado_fica_com_o_motor", "http://[", true, nullptr},
      {"correio_vai_ao_sistema", "mailto:a@exemplo.org", false,
       "abrir_no_sistema mailto:a@exemplo.org"},
      {"telefone_vai_ao_sistema", "tel:+5511999990000", false,
       "abrir_no_sistema tel:+5511999990000"},
      {"entrada_traz_a_janela", "norva://sessao?codigo=abc", false, "desminimizar"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    cenario c;
    const gancho_de_conteudo gancho{c.app, c.estado.origem_do_hub};
    EXPECT_EQ(ao_navegar_na_janela_avulsa(gancho, k.endereco), k.prossegue);
    if (k.chamada == nullptr) {
      EXPECT_TRUE(c.falsa.chamadas.empty());
    } else {
      ASSERT_FALSE(c.falsa.chamadas.empty());
      EXPECT_EQ(c.falsa.chamadas.front(), k.chamada);
    }
  }
}

}  // namespace
}  // namespace norva
