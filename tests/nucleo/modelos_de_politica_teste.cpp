// The Group Policy templates against the program's own table of policy values: every value
// the program reads has its policy under the key it reads, with the type it takes, and each
// language file names every text and box the template refers to.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "politicas.h"

namespace norva {
namespace {

using ::testing::ContainerEq;

const std::string pasta = std::string{NORVA_DADOS_DE_TESTE} + "/../../package/windows/politicas/";

std::string ler(const std::string& caminho) {
  std::ifstream arquivo{caminho, std::ios::binary};
  EXPECT_TRUE(arquivo) << caminho;
  std::ostringstream texto;
  texto << arquivo.rdbuf();
  return texto.str();
}

std::string atributo(const std::string& marca, const std::string& nome) {
  std::smatch achado;
  if (std::regex_search(marca, achado, std::regex{"\\b" + nome + "=\"([^\"]*)\""})) {
    return achado[1];
  }
  return {};
}

// Every match's first group.
std::set<std::string> todos(const std::string& texto, const std::string& padrao) {
  std::set<std::string> achados;
  const std::regex expressao{padrao};
  for (auto i = std::sregex_iterator{texto.begin(), texto.end(), expressao};
       i != std::sregex_iterator{}; ++i) {
    achados.insert((*i)[1]);
  }
  return achados;
}

struct valor_no_modelo {
  std::string chave;
  tipo_de_politica tipo;
  bool operator==(const valor_no_modelo&) const = default;
};

// The template's values by value name: a text box holds a REG_SZ, a policy whose enabled and
// disabled values are decimals writes a REG_DWORD under its own value name.
std::map<std::string, valor_no_modelo> valores_do_modelo(const std::string& admx) {
  std::map<std::string, valor_no_modelo> valores;
  const std::regex politica{R"(<policy\s([^>]*)>([\s\S]*?)</policy>)"};
  for (auto i = std::sregex_iterator{admx.begin(), admx.end(), politica};
       i != std::sregex_iterator{}; ++i) {
    const std::string marca = (*i)[1];
    const std::string corpo = (*i)[2];
    const std::string chave = atributo(marca, "key");
    for (const auto& nome : todos(corpo, R"(<text\s[^>]*valueName="([^"]*)\")")) {
      EXPECT_TRUE(valores.emplace(nome, valor_no_modelo{chave, tipo_de_politica::texto}).second)
          << nome;
    }
    if (const std::string nome = atributo(marca, "valueName"); !nome.empty()) {
      EXPECT_NE(corpo.find("<enabledValue>"), std::string::npos) << nome;
      EXPECT_THAT(todos(corpo, R"(<decimal value="(\d+)\")"),
                  ContainerEq(std::set<std::string>{"0", "1"}))
          << nome;
      EXPECT_TRUE(valores.emplace(nome, valor_no_modelo{chave, tipo_de_politica::numero}).second)
          << nome;
    }
  }
  return valores;
}

TEST(ModelosDePolitica, OAdmxTemCadaValorDaTabelaENadaMais) {
  std::map<std::string, valor_no_modelo> esperados;
  for (const auto& p : tabela_de_politicas) {
    esperados.emplace(std::string{p.nome},
                      valor_no_modelo{std::string{chave_das_politicas}, p.tipo});
  }
  EXPECT_THAT(valores_do_modelo(ler(pasta + "norva.admx")), ContainerEq(esperados));
}

TEST(ModelosDePolitica, CadaIdiomaTemOsTextosEAsCaixasDoAdmx) {
  const std::string admx = ler(pasta + "norva.admx");
  const auto textos = todos(admx, R"(\$\(string\.([^)]+)\))");
  const auto caixas = todos(admx, R"(\$\(presentation\.([^)]+)\))");
  ASSERT_FALSE(textos.empty());
  for (const char* idioma : {"pt-BR", "en-US"}) {
    SCOPED_TRACE(idioma);
    const std::string adml = ler(pasta + idioma + "/norva.adml");
    EXPECT_THAT(todos(adml, R"(<string id="([^"]+)\")"), ContainerEq(textos));
    EXPECT_THAT(todos(adml, R"(<presentation id="([^"]+)\")"), ContainerEq(caixas));
    // Each box of a presentation is bound to a text element of the template.
    EXPECT_THAT(todos(adml, R"(refId="([^"]+)\")"),
                ContainerEq(todos(admx, R"(<text\s[^>]*id="([^"]+)\")")));
  }
}

}  // namespace
}  // namespace norva
