// Filling script templates: every value lands as a JSON literal, where its marker stands.
#include "modelo_de_script.h"

#include <gtest/gtest.h>

namespace norva {
namespace {

TEST(PreencherModelo, CadaMarcadorViraUmLiteral) {
  struct caso {
    const char* nome;
    const char* modelo;
    const char* esperado;
  };
  const caso casos[] = {
      {"texto_com_aspas_e_barra", "f(__A__);", R"(f("a\"b\\c");)"},
      {"fora_de_ordem", "__B__ + __A__", R"(null + "a\"b\\c")"},
      {"marcador_ausente_fica_de_fora", "nada aqui", "nada aqui"},
      // Only the first of two: a template states each value once.
      {"so_a_primeira_ocorrencia", "__A__ __A__", R"("a\"b\\c" __A__)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(preencher_modelo(c.modelo, {lacuna{"__A__", "a\"b\\c"}, lacuna{"__B__", nullptr}}),
              c.esperado);
  }
}

TEST(PreencherModelo, ValorComMarcadorNaoEhProcuradoDeNovo) {
  // A page-chosen value that spells the next marker must stay a literal of its own.
  EXPECT_EQ(preencher_modelo("__A__;__B__;", {lacuna{"__A__", "__B__"}, lacuna{"__B__", 1}}),
            R"("__B__";1;)");
}

TEST(PreencherModelo, FimDeScriptENovasLinhasNaoEscapamDoLiteral) {
  const auto script = preencher_modelo("const t = __T__;", {lacuna{"__T__", "x\n</script>\u2028"}});
  ASSERT_TRUE(script);
  EXPECT_EQ(script->find('\n'), std::string::npos);
  EXPECT_EQ(*script, "const t = \"x\\n</script>\u2028\";");
}

TEST(PreencherModelo, TextoQueNaoEhUtf8NaoDaScript) {
  EXPECT_EQ(preencher_modelo("f(__A__)", {lacuna{"__A__", "a\xff"}}), std::nullopt);
  EXPECT_EQ(literal_json("a\xff"), std::nullopt);
  EXPECT_EQ(literal_json("a"), "\"a\"");
}

}  // namespace
}  // namespace norva
