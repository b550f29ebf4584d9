// Policy values: the Linux file's reader, which source wins, what is ignored and reported,
// and the policy's place before every other source of the hub address.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub_url.h"
#include "politicas.h"

namespace norva {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr char hklm[] = "HKLM\\Software\\Policies\\Norva";
constexpr char hkcu[] = "HKCU\\Software\\Policies\\Norva";

fonte_de_politicas fonte(const char* nome, std::optional<dado_de_politica> hub,
                         std::optional<dado_de_politica> sso = std::nullopt) {
  fonte_de_politicas f{nome, {}, std::nullopt};
  if (hub) {
    f.valores.emplace("HubUrl", *hub);
  }
  if (sso) {
    f.valores.emplace("SSOComContaDoWindows", *sso);
  }
  return f;
}

struct avisos {
  std::vector<std::string> linhas;
  avisador avisar() {
    return [this](std::string_view linha) { linhas.emplace_back(linha); };
  }
};

template <class Caso>
requires requires(const Caso& c) { c.nome; }
void PrintTo(const Caso& caso, std::ostream* saida) { *saida << caso.nome; }

TEST(PoliticasHubUrl, APrimeiraFonteValidaVenceEAsIgnoradasSaoRelatadas) {
  struct caso {
    const char* nome;
    std::vector<fonte_de_politicas> fontes;
    std::optional<std::string> esperado;
    std::vector<std::string> relatos;  // one substring of each reported line, in order
  };
  const caso casos[] = {
      {"nenhuma fonte", {}, std::nullopt, {}},
      {"fontes sem o valor", {fonte(hklm, {}), fonte(hkcu, {})}, std::nullopt, {}},
      {"HKLM vence HKCU",
       {fonte(hklm, std::string{"https://hub.empresa.com.br"}),
        fonte(hkcu, std::string{"https://outro.com.br"})},
       "https://hub.empresa.com.br",
       {}},
      {"só HKCU",
       {fonte(hklm, {}), fonte(hkcu, std::string{"https://outro.com.br/"})},
       "https://outro.com.br",
       {}},
      {"forma do hub: espaços e barras saem",
       {fonte(hklm, std::string{"  http://LOCALHOST:9/// "})},
       "http://LOCALHOST:9",
       {}},
      {"endereço recusado em HKLM: vale HKCU, e é relatado",
       {fonte(hklm, std::string{"http://hub.empresa.com.br"}),
        fonte(hkcu, std::string{"https://outro.com.br"})},
       "https://outro.com.br",
       {R"(política HubUrl de HKLM\Software\Policies\Norva ignorada: "http://hub.empresa.com.br" não é um endereço de hub aceito)"}},
      {"tipo errado é relatado",
       {fonte(hklm, tipo_errado{"REG_DWORD"})},
       std::nullopt,
       {"ignorada: tipo REG_DWORD em vez de texto"}},
      {"número onde se espera texto",
       {fonte(hkcu, std::uint32_t{1})},
       std::nullopt,
       {"ignorada: tipo número em vez de texto"}},
      {"consulta e fragmento recusados, ambos relatados",
       {fonte(hklm, std::string{"https://a.com.br/?x=1"}),
        fonte(hkcu, std::string{"https://a.com.br/#x"})},
       std::nullopt,
       {"\"https://a.com.br/?x=1\" não é", "\"https://a.com.br/#x\" não é"}},
      {"um valor de várias linhas relatado numa linha",
       {fonte(hklm, std::string{"ftp://x\nNorva: falso"})},
       std::nullopt,
       {R"("ftp://x\nNorva: falso" não é)"}},
      {"vazio é recusado", {fonte(hklm, std::string{})}, std::nullopt, {R"("" não é)"}},
      {"fonte ilegível relatada, a seguinte vale",
       {fonte_de_politicas{"/etc/norva/politicas.json", {}, "JSON malformado"},
        fonte(hkcu, std::string{"https://outro.com.br"})},
       "https://outro.com.br",
       {"políticas de /etc/norva/politicas.json ignoradas: JSON malformado"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    avisos a;
    const auto hub = hub_url_das_politicas(c.fontes, a.avisar());
    EXPECT_EQ(hub ? std::optional{hub->endereco} : std::nullopt, c.esperado);
    ASSERT_EQ(a.linhas.size(), c.relatos.size());
    for (std::size_t i = 0; i < c.relatos.size(); ++i) {
      EXPECT_THAT(a.linhas[i], HasSubstr(c.relatos[i]));
      EXPECT_THAT(a.linhas[i], ::testing::StartsWith("Norva: "));
      EXPECT_EQ(a.linhas[i].find('\n'), std::string::npos);
    }
  }
}

// The self-check names the policy that set the address: its value and the source it came from.
TEST(PoliticasHubUrl, AFonteEscolhidaEmPalavras) {
  const auto hub = hub_url_das_politicas({fonte(hklm, std::string{"http://recusado.com.br"}),
                                          fonte(hkcu, std::string{"https://outro.com.br/"})},
                                         {});
  ASSERT_TRUE(hub.has_value());
  EXPECT_EQ(hub->endereco, "https://outro.com.br");
  EXPECT_EQ(hub->fonte, R"(política HubUrl de HKCU\Software\Policies\Norva)");
}

TEST(PoliticasSso, LigadoSemPoliticaDesligadoPorZero) {
  struct caso {
    const char* nome;
    std::vector<fonte_de_politicas> fontes;
    bool esperado;
    std::size_t relatos;
  };
  const caso casos[] = {
      {"sem política", {}, true, 0},
      {"0 desliga", {fonte(hklm, {}, std::uint32_t{0})}, false, 0},
      {"1 liga", {fonte(hklm, {}, std::uint32_t{1})}, true, 0},
      {"HKLM vence HKCU",
       {fonte(hklm, {}, std::uint32_t{1}), fonte(hkcu, {}, std::uint32_t{0})},
       true,
       0},
      {"HKCU quando HKLM não tem", {fonte(hklm, {}), fonte(hkcu, {}, std::uint32_t{0})}, false, 0},
      {"2 é inválido: relatado, vale o seguinte",
       {fonte(hklm, {}, std::uint32_t{2}), fonte(hkcu, {}, std::uint32_t{0})},
       false,
       1},
      {"texto no lugar de número", {fonte(hklm, {}, std::string{"0"})}, true, 1},
      {"tipo errado", {fonte(hklm, {}, tipo_errado{"REG_SZ"})}, true, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    avisos a;
    EXPECT_EQ(sso_com_conta_do_windows(c.fontes, a.avisar()), c.esperado);
    EXPECT_EQ(a.linhas.size(), c.relatos);
  }
}

TEST(PoliticasJson, OArquivoDoLinux) {
  struct caso {
    const char* nome;
    std::string texto;
    std::optional<dado_de_politica> hub;
    bool legivel;
  };
  const caso casos[] = {
      {"endereço", R"({"hub_url": "https://hub.empresa.com.br"})",
       std::string{"https://hub.empresa.com.br"}, true},
      {"outras chaves ignoradas", R"({"x": [1, {"hub_url": 2}], "hub_url": "https://a.com.br"})",
       std::string{"https://a.com.br"}, true},
      {"sem a chave", R"({"outra": "https://a.com.br"})", std::nullopt, true},
      {"hubUrl não é a chave do arquivo", R"({"hubUrl": "https://a.com.br"})", std::nullopt, true},
      {"nulo é ausente", R"({"hub_url": null})", std::nullopt, true},
      {"número", R"({"hub_url": 3})", tipo_errado{"número"}, true},
      {"booleano", R"({"hub_url": true})", tipo_errado{"booleano"}, true},
      {"objeto", R"({"hub_url": {}})", tipo_errado{"objeto"}, true},
      {"chave repetida", R"({"hub_url": "https://a.com.br", "hub_url": "https://b.com.br"})",
       std::nullopt, false},
      {"texto depois do objeto", R"({"hub_url": "https://a.com.br"} x)", std::nullopt, false},
      {"lista no topo", R"(["https://a.com.br"])", std::nullopt, false},
      {"marca de ordem", "\xEF\xBB\xBF{\"hub_url\": \"https://a.com.br\"}", std::nullopt, false},
      {"NUL", std::string{"{\"hub_url\": \"https://a.com.br\"}\0x", 32}, std::nullopt, false},
      {"UTF-8 inválido", "{\"hub_url\": \"https://a.com.br\xff\"}", std::nullopt, false},
      {"comentário", "{/* x */ \"hub_url\": \"https://a.com.br\"}", std::nullopt, false},
      {"vazio", "", std::nullopt, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto f = ler_politicas_json(c.texto, "/etc/norva/politicas.json");
    EXPECT_EQ(f.nome, "/etc/norva/politicas.json");
    EXPECT_EQ(!f.erro.has_value(), c.legivel);
    const auto achado = f.valores.find("HubUrl");
    if (!c.hub) {
      EXPECT_EQ(achado, f.valores.end());
      continue;
    }
    ASSERT_NE(achado, f.valores.end());
    EXPECT_EQ(achado->second, *c.hub);
  }
}

// Only the registry's value names and types reach the templates: the table holds them once.
TEST(PoliticasTabela, NomesUnicosEChavesDoLinux) {
  std::vector<std::string_view> nomes;
  for (const auto& p : tabela_de_politicas) {
    nomes.push_back(p.nome);
  }
  EXPECT_THAT(nomes, ElementsAre("HubUrl", "SSOComContaDoWindows"));
  EXPECT_EQ(politica_hub_url.tipo, tipo_de_politica::texto);
  EXPECT_EQ(politica_sso.tipo, tipo_de_politica::numero);
  EXPECT_THAT(politica_sso.chave_no_json, IsEmpty());
}

TEST(PoliticasNoResolver, APoliticaVemAntesDeTodaOutraFonteESemRede) {
  int rede = 0;
  fontes_do_hub f;
  f.ambiente = [](std::string_view nome) -> std::optional<std::string> {
    if (nome == "NORVA_HUB_URL") {
      return "https://da-variavel.com.br";
    }
    return std::nullopt;
  };
  f.ler_arquivo = [](const std::filesystem::path&, std::size_t) -> std::optional<std::string> {
    return R"({"hub_url": "https://do-arquivo.com.br"})";
  };
  f.pasta_do_usuario = "/u";
  f.pasta_do_programa = "/p";
  f.resolver_host_de_producao = [&rede] {
    ++rede;
    return true;
  };
  f.sondar_hub_local = [&rede](int) {
    ++rede;
    return true;
  };
  f.politica = [] {
    return std::optional<hub_escolhido>{{"https://da-politica.com.br", "política HubUrl de X"}};
  };
  EXPECT_EQ(resolver_hub_url(f), "https://da-politica.com.br");
  EXPECT_EQ(escolher_hub_url(f).fonte, "política HubUrl de X");
  // A policy that yields nothing (none set, or only invalid values) gives way to the next.
  f.politica = [] { return std::optional<hub_escolhido>{}; };
  EXPECT_EQ(resolver_hub_url(f), "https://da-variavel.com.br");
  f.ambiente = [](std::string_view) { return std::optional<std::string>{}; };
  EXPECT_EQ(resolver_hub_url(f), "https://do-arquivo.com.br");
  EXPECT_EQ(rede, 0);
}

}  // namespace
}  // namespace norva
