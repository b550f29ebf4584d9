// The session script's JSON literals and the values placed into it.
#include "entrada/script_de_sessao.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "../apoio/plataforma_falsa.h"
#include "url/url.h"

namespace norva {
namespace {

using namespace std::string_literals;

struct caso {
  const char* nome;
  std::string texto;
  std::optional<std::string> esperado;
};

const caso casos_de_literal[] = {
    {"simples", "abc", R"("abc")"},
    {"aspas", R"(a"b)", R"("a\"b")"},
    {"barra_invertida", R"(a\b)", R"("a\\b")"},
    {"formas_curtas", "\b\t\n\f\r", R"("\b\t\n\f\r")"},
    {"outros_controles", "\x01\x1f\x0b"s, R"("\u0001\u001f\u000b")"},
    {"nulo_no_meio", "a\0b"s, R"("a\u0000b")"},
    {"del_fica", "\x7f", "\"\x7f\""},
    {"fim_de_script_fica", "</script><script>", R"("</script><script>")"},
    {"separadores_de_linha_ficam", "a\u2028b\u2029c", "\"a\u2028b\u2029c\""},
    {"nao_ascii_fica", "ação €", "\"ação €\""},
    {"barra_fica", "a/b", R"("a/b")"},
    {"vazio", "", R"("")"},
    {"byte_invalido", "\xff", std::nullopt},
    {"sequencia_truncada", "a\xc3", std::nullopt},
    {"forma_longa", "\xc0\xaf", std::nullopt},
    {"surrogate_codificado", "\xed\xa0\x80", std::nullopt},
};

TEST(LiteralJson, EscapaSoAspasBarraEControles) {
  for (const auto& caso : casos_de_literal) {
    SCOPED_TRACE(caso.nome);
    const auto literal = literal_json(caso.texto);
    EXPECT_EQ(literal, caso.esperado);
    if (literal) {
      // One literal that reads back as the very text.
      EXPECT_EQ(nlohmann::json::parse(*literal).get<std::string>(), caso.texto);
    }
  }
}

TEST(MontarScriptDeSessao, InsereCodigoVerificadorEOrigemDoHub) {
  struct caso_de_script {
    const char* nome;
    std::string codigo;
    std::optional<std::string> verificador;
    const char* hub;
    std::vector<std::string> trechos;
  };
  const caso_de_script casos[] = {
      {"sem_verificador",
       "abc",
       std::nullopt,
       "https://hub.norva.com.br",
       {R"(const codigo = "abc";)", "const verificadorApp = null;",
        R"(const origemDoHub = "https://hub.norva.com.br";)"}},
      {"com_verificador",
       "abc",
       "v1",
       "https://hub.norva.com.br",
       {R"(const verificadorApp = "v1";)"}},
      {"verificador_invalido_vira_nulo",
       "abc",
       "\xff",
       "https://hub.norva.com.br",
       {"const verificadorApp = null;"}},
      {"codigo_hostil",
       "\"};fetch('//x');</script>\\\u2028",
       std::nullopt,
       "https://hub.norva.com.br",
       {R"(const codigo = "\"};fetch('//x');</script>\\)"s + "\u2028\";"}},
      {"hub_com_caminho_so_a_origem",
       "abc",
       std::nullopt,
       "https://hub.norva.com.br/base",
       {R"(const origemDoHub = "https://hub.norva.com.br";)"}},
      {"porta_padrao_omitida",
       "abc",
       std::nullopt,
       "https://hub.norva.com.br:443",
       {R"(const origemDoHub = "https://hub.norva.com.br";)"}},
      {"hub_local",
       "abc",
       std::nullopt,
       "http://127.0.0.1:8796",
       {R"(const origemDoHub = "http://127.0.0.1:8796";)"}},
      {"codigo_com_nome_de_lacuna",
       "__NORVA_VERIFICADOR__",
       "v1",
       "http://127.0.0.1:8796",
       {R"(const codigo = "__NORVA_VERIFICADOR__";)", R"(const verificadorApp = "v1";)",
        R"(const origemDoHub = "http://127.0.0.1:8796";)"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const auto script = montar_script_de_sessao(
        caso.codigo,
        caso.verificador ? std::optional<std::string_view>{*caso.verificador} : std::nullopt,
        *url::parse(caso.hub));
    ASSERT_TRUE(script);
    for (const auto& trecho : caso.trechos) {
      EXPECT_NE(script->find(trecho), std::string::npos) << trecho;
    }
    // Every marker is replaced, and only once: nothing of the template is left over.
    const auto resto = script->find("__NORVA_");
    if (caso.codigo.find("__NORVA_") == std::string::npos) {
      EXPECT_EQ(resto, std::string::npos);
    } else {
      EXPECT_EQ(script->find("__NORVA_", resto + 1), std::string::npos);
    }
  }
}

TEST(MontarScriptDeSessao, CodigoQueNaoSeCodificaNaoGeraScript) {
  EXPECT_EQ(montar_script_de_sessao("a\xff", std::nullopt, *url::parse("https://hub.norva.com.br")),
            std::nullopt);
}

// A hub address that is no address leaves the shell without a hub origin: no code is sent.
TEST(ExecutarScriptDeSessao, SemHubValidoNadaEnvia) {
  teste::cenario c{"nao e endereco"};
  executar_script_de_sessao(c.app, visao::conteudo, "abc", std::nullopt);
  EXPECT_TRUE(c.falsa.chamadas_de("executar_script_isolado ").empty());
}

TEST(ExecutarScriptDeSessao, AvaliaNaVisaoOuNadaEnvia) {
  teste::cenario c;
  executar_script_de_sessao(c.app, visao::conteudo, "abc", std::nullopt);
  executar_script_de_sessao(c.app, visao::conteudo, "\xc3", "v");
  c.falsa.falhas.insert("executar_script_isolado");
  executar_script_de_sessao(c.app, visao::conteudo, "def", std::nullopt);
  const auto hub = *url::parse("https://hub.norva.com.br");
  EXPECT_EQ(c.falsa.chamadas,
            (std::vector<std::string>{"executar_script_isolado content " +
                                          *montar_script_de_sessao("abc", std::nullopt, hub),
                                      "executar_script_isolado content " +
                                          *montar_script_de_sessao("def", std::nullopt, hub)}));
}

}  // namespace
}  // namespace norva
