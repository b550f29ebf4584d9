// Runs the web-platform-tests urlencoded-parser-data.json through the urlencoded parser.
#include <gtest/gtest.h>

#include "dados_wpt.h"

namespace norva::teste {
namespace {

class TesteUrlencoded : public ::testing::TestWithParam<entrada_de_dados> {};

TEST_P(TesteUrlencoded, ParesComoONavegador) {
  const auto& caso = GetParam().caso;
  const std::string entrada = caso["input"].get<std::string>();
  std::vector<std::pair<std::string, std::string>> esperado;
  for (const auto& par : caso["output"]) {
    esperado.emplace_back(par[0].get<std::string>(), par[1].get<std::string>());
  }
  const std::unique_ptr<char[]> bloco(new char[entrada.size()]);
  if (!entrada.empty()) std::memcpy(bloco.get(), entrada.data(), entrada.size());
  EXPECT_EQ(url::parse_urlencoded(std::string_view(bloco.get(), entrada.size())), esperado);
}

INSTANTIATE_TEST_SUITE_P(Wpt, TesteUrlencoded,
                         ::testing::ValuesIn(ler_entradas("wpt-url/urlencoded-parser-data.json")),
                         nome_da_entrada);

}  // namespace
}  // namespace norva::teste
