// Runs the web-platform-tests toascii.json hosts through the parser, as the URL API sees them.
#include <gtest/gtest.h>

#include "dados_wpt.h"

namespace norva::teste {
namespace {

class TesteToAscii : public ::testing::TestWithParam<entrada_de_dados> {};

TEST_P(TesteToAscii, HostComoONavegador) {
  const auto& caso = GetParam().caso;
  const std::string entrada = caso["input"].get<std::string>();
  const auto resultado = analisar_copia("https://" + entrada + "/x");
  if (const char* motivo = diferenca_conhecida_para("toascii.json", entrada)) {
    // An excused entry that passes (a newer ICU, say) must leave the table.
    const bool passa = caso["output"].is_null()
                           ? !resultado
                           : resultado && resultado->host_serialized() == caso["output"];
    if (passa) ADD_FAILURE() << "passes now: remove it from the known differences";
    GTEST_SKIP() << motivo;
  }
  if (caso["output"].is_null()) {
    EXPECT_FALSE(resultado.has_value()) << "parsed as " << (resultado ? resultado->href() : "");
    return;
  }
  const std::string esperado = caso["output"].get<std::string>();
  ASSERT_TRUE(resultado.has_value()) << "failed to parse";
  const componentes c = componentes_de(*resultado);
  EXPECT_EQ(c.host, esperado);
  EXPECT_EQ(c.hostname, esperado);
  EXPECT_EQ(c.pathname, "/x");
  EXPECT_EQ(resultado->href(), "https://" + esperado + "/x");
}

INSTANTIATE_TEST_SUITE_P(Wpt, TesteToAscii,
                         ::testing::ValuesIn(ler_entradas("wpt-url/toascii.json")),
                         nome_da_entrada);

}  // namespace
}  // namespace norva::teste
