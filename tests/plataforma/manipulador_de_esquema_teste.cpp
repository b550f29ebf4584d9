// The hidden URL-scheme handler entry: quoting of the program path in Exec and TryExec.
#include "plataforma/gtk/manipulador_de_esquema.h"

#include <gtest/gtest.h>

#include <string>

namespace norva {
namespace {

std::string linha(const std::string& texto, const std::string& chave) {
  const auto inicio = texto.find("\n" + chave + "=");
  if (inicio == std::string::npos) {
    return {};
  }
  const auto valor = inicio + chave.size() + 2;
  return texto.substr(valor, texto.find('\n', valor) - valor);
}

struct caso_de_caminho {
  const char* nome;
  const char* caminho;
  const char* exec;
  const char* try_exec;
};

constexpr caso_de_caminho casos[] = {
    {"simples", "/usr/bin/norva", R"("/usr/bin/norva" %u)", "/usr/bin/norva"},
    {"espaco", "/opt/Norva App/norva", R"("/opt/Norva App/norva" %u)", "/opt/Norva App/norva"},
    // GIO would look for a file named "/opt/100%%/norva": a shell runs the program instead.
    {"percentual", "/opt/100%/norva",
     R"(/bin/sh -c "exec \\"\\$0\\" \\"\\$@\\"" "/opt/100%%/norva" %u)", "/opt/100%/norva"},
    {"aspas_e_cifrao", "/opt/a\"b$c`d/norva", R"("/opt/a\\"b\\$c\\`d/norva" %u)",
     "/opt/a\"b$c`d/norva"},
    {"contrabarra", "/opt/a\\b/norva", R"("/opt/a\\\\b/norva" %u)", R"(/opt/a\\b/norva)"},
};

TEST(ManipuladorDeEsquema, CitaOCaminhoDoPrograma) {
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::string texto = texto_do_manipulador(caso.caminho);
    EXPECT_EQ(linha(texto, "Exec"), caso.exec);
    EXPECT_EQ(linha(texto, "TryExec"), caso.try_exec);
    EXPECT_EQ(linha(texto, "NoDisplay"), "true");
    EXPECT_EQ(linha(texto, "MimeType"), "x-scheme-handler/norva;");
    EXPECT_TRUE(texto.starts_with("[Desktop Entry]\n"));
  }
}

// A line break in the path would let it write keys of its own into the entry.
TEST(ManipuladorDeEsquema, RecusaCaminhoQueQuebraAEntrada) {
  EXPECT_EQ(texto_do_manipulador("/opt/x\nExec=/bin/sh"), "");
  EXPECT_EQ(texto_do_manipulador("/opt/x\r/norva"), "");
  EXPECT_EQ(texto_do_manipulador(std::string{"/opt/x\0y", 8}), "");
  EXPECT_EQ(texto_do_manipulador(""), "");
  // Not UTF-8: a desktop entry's values are UTF-8, and GIO refuses the entry otherwise.
  EXPECT_EQ(texto_do_manipulador("/opt/\xFF/norva"), "");
}

// A desktop entry's values are UTF-8: GKeyFile reads no Exec from a Latin-1 path, so GIO
// would hold an entry that launches nothing.
TEST(ManipuladorDeEsquema, RecusaCaminhoQueNaoEhUtf8) {
  EXPECT_EQ(texto_do_manipulador("/opt/Aplica\xe7\xe3o/norva"), "");
  EXPECT_EQ(texto_do_manipulador("/opt/x\xc3/norva"), "");
  EXPECT_NE(texto_do_manipulador("/opt/Aplica\xc3\xa7\xc3\xa3o/norva"), "");
}

}  // namespace
}  // namespace norva
