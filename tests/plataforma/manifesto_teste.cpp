// The embedded files the page scheme answers, and what it refuses.
#include "manifesto.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace norva::manifesto {
namespace {

struct caso_de_pedido {
  const char* nome;
  const char* host;
  const char* caminho;
  const char* tipo_esperado;  // nullptr: 404
  bool pagina;
};

constexpr caso_de_pedido casos[] = {
    {"pagina_inicial", "norva.localhost", "/index.html", "text/html; charset=utf-8", true},
    {"barra", "norva.localhost", "/titlebar.html", "text/html; charset=utf-8", true},
    {"script", "norva.localhost", "/main.js", "text/javascript; charset=utf-8", false},
    {"estilo", "norva.localhost", "/titlebar.css", "text/css; charset=utf-8", false},
    {"imagem", "norva.localhost", "/assets/marca/favicon.svg", "image/svg+xml", false},
    {"fonte", "norva.localhost", "/assets/fontes/ibm-plex-mono-latin-500-normal.woff2",
     "font/woff2", false},
    {"outro_host", "outro.localhost", "/index.html", nullptr, false},
    {"host_com_sufixo", "norva.localhost.exemplo.net", "/index.html", nullptr, false},
    {"raiz", "norva.localhost", "/", nullptr, false},
    {"script_injetado_nao_e_servido", "norva.localhost", "/ponte.js", nullptr, false},
    {"script_de_inicio_nao_e_servido", "norva.localhost", "/init-conteudo.js", nullptr, false},
    {"licenca_da_fonte_nao_e_servida", "norva.localhost", "/assets/fontes/OFL-archivo.txt", nullptr,
     false},
    {"subida_de_pasta", "norva.localhost", "/assets/../index.html", nullptr, false},
    {"codificado", "norva.localhost", "/index%2Ehtml", nullptr, false},
    {"barra_final", "norva.localhost", "/index.html/", nullptr, false},
    {"maiusculas", "norva.localhost", "/INDEX.html", nullptr, false},
    {"sem_barra_inicial", "norva.localhost", "index.html", nullptr, false},
};

TEST(Manifesto, ArquivoParaPedido) {
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const auto arquivo = arquivo_para(caso.host, caso.caminho);
    if (caso.tipo_esperado == nullptr) {
      EXPECT_FALSE(arquivo.has_value());
      continue;
    }
    ASSERT_TRUE(arquivo.has_value());
    EXPECT_EQ(arquivo->tipo, caso.tipo_esperado);
    EXPECT_EQ(eh_pagina(*arquivo), caso.pagina);
  }
}

// A name in the table without its file would answer 404 in the program.
TEST(Manifesto, CadaArquivoDaTabelaExisteNasPaginas) {
  const std::filesystem::path paginas =
      std::filesystem::path{NORVA_DADOS_DE_TESTE} / ".." / ".." / "pages";
  for (const auto& arquivo : arquivos_embutidos()) {
    SCOPED_TRACE(std::string{arquivo.caminho});
    EXPECT_TRUE(std::filesystem::is_regular_file(paginas / arquivo.caminho.substr(1)));
  }
}

std::string ler_pagina(const char* nome) {
  std::ifstream arquivo{std::filesystem::path{NORVA_DADOS_DE_TESTE} / ".." / ".." / "pages" / nome};
  std::ostringstream texto;
  texto << arquivo.rdbuf();
  return texto.str();
}

// The first `#rrggbb` that `padrao` captures in the file, as a number; -1 when none.
long cor_em(const char* arquivo, const char* padrao) {
  std::smatch achado;
  const std::string texto = ler_pagina(arquivo);
  if (!std::regex_search(texto, achado, std::regex{padrao})) {
    return -1;
  }
  return std::stol(achado[1].str(), nullptr, 16);
}

// The window and the views show these colours until the pages paint: a page whose colour
// changed without them would start with a frame of another colour.
TEST(Manifesto, CoresDeFundoSaoAsDasPaginas) {
  EXPECT_EQ(cor_em("styles.css", R"(--paper:\s*#([0-9a-fA-F]{6});)"),
            static_cast<long>(cor_de_fundo_da_pagina_inicial));
  EXPECT_EQ(cor_em("titlebar.css", R"(\nbody \{[^}]*\n  background:\s*#([0-9a-fA-F]{6});)"),
            static_cast<long>(cor_de_fundo_da_barra));
}

// Only the two pages carry the policy; the policy's sources for the hub probe are the
// loopback hosts over http and the product domain over https.
TEST(Manifesto, PoliticaDasPaginas) {
  int paginas = 0;
  for (const auto& arquivo : arquivos_embutidos()) {
    paginas += eh_pagina(arquivo) ? 1 : 0;
  }
  EXPECT_EQ(paginas, 2);
  EXPECT_TRUE(politica_de_conteudo.ends_with(
      "connect-src 'self' http://127.0.0.1:* http://localhost:* https://norva.com.br "
      "https://*.norva.com.br"));
  EXPECT_NE(politica_de_conteudo.find("script-src 'self';"), std::string_view::npos);
  EXPECT_EQ(politica_de_conteudo.find("unsafe-eval"), std::string_view::npos);
}

}  // namespace
}  // namespace norva::manifesto
