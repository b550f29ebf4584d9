// Runs the web-platform-tests URL data and our own cases in the same format through the parser.
#include <gtest/gtest.h>

#include <map>

#include "dados_wpt.h"

namespace norva::teste {
namespace {

void comparar_componente(const nlohmann::json& caso, const char* nome, const std::string& obtido) {
  if (!caso.contains(nome)) return;
  EXPECT_EQ(obtido, caso[nome].get<std::string>()) << "component " << nome;
}

struct parametro_url {
  std::string arquivo;
  entrada_de_dados dados;
};

void PrintTo(const parametro_url& parametro, std::ostream* saida) {
  *saida << parametro.arquivo << " ";
  PrintTo(parametro.dados, saida);
}

class TesteDadosUrl : public ::testing::TestWithParam<parametro_url> {};

TEST_P(TesteDadosUrl, AnalisaComoONavegador) {
  const auto& [arquivo, dados] = GetParam();
  const auto& caso = dados.caso;
  const std::string entrada = caso["input"].get<std::string>();
  if (const char* motivo = diferenca_conhecida_para(arquivo, entrada)) GTEST_SKIP() << motivo;

  std::optional<url::url_record> base;
  if (caso.contains("base") && caso["base"].is_string()) {
    base = analisar_copia(caso["base"].get<std::string>());
  }
  const bool tem_base = caso.contains("base") && caso["base"].is_string();
  const auto resultado =
      (tem_base && !base) ? std::nullopt : analisar_copia(entrada, base ? &*base : nullptr);

  if (caso.value("failure", false)) {
    EXPECT_FALSE(resultado.has_value()) << "parsed as " << (resultado ? resultado->href() : "");
    return;
  }
  ASSERT_TRUE(resultado.has_value()) << "failed to parse";
  const componentes c = componentes_de(*resultado);
  comparar_componente(caso, "href", resultado->href());
  comparar_componente(caso, "protocol", c.protocol);
  comparar_componente(caso, "username", c.username);
  comparar_componente(caso, "password", c.password);
  comparar_componente(caso, "host", c.host);
  comparar_componente(caso, "hostname", c.hostname);
  comparar_componente(caso, "port", c.port);
  comparar_componente(caso, "pathname", c.pathname);
  comparar_componente(caso, "search", c.search);
  comparar_componente(caso, "hash", c.hash);
  comparar_componente(caso, "origin", resultado->origin());
  if (caso.contains("searchParams")) {
    EXPECT_EQ(url::serialize_urlencoded(url::parse_urlencoded(resultado->query.value_or(""))),
              caso["searchParams"].get<std::string>());
  }
  // The serialisation is a fixed point: parsing href again gives href.
  const auto de_novo = analisar_copia(resultado->href());
  ASSERT_TRUE(de_novo.has_value());
  EXPECT_EQ(de_novo->href(), resultado->href());
}

std::vector<parametro_url> parametros(const std::string& arquivo) {
  std::vector<parametro_url> lista;
  for (auto& e : ler_entradas(arquivo)) lista.push_back({arquivo, std::move(e)});
  return lista;
}

std::string nome_do_parametro(const ::testing::TestParamInfo<parametro_url>& info) {
  return nome_do_caso(info.param.dados.indice, info.param.dados.caso["input"].get<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Wpt, TesteDadosUrl,
                         ::testing::ValuesIn(parametros("wpt-url/urltestdata.json")),
                         nome_do_parametro);
INSTANTIATE_TEST_SUITE_P(Extra, TesteDadosUrl, ::testing::ValuesIn(parametros("url-extra.json")),
                         nome_do_parametro);

TEST(DadosUrl, ArquivosPresentes) {
  EXPECT_FALSE(ler_entradas("wpt-url/urltestdata.json").empty());
  EXPECT_FALSE(ler_entradas("url-extra.json").empty());
}

}  // namespace
}  // namespace norva::teste
