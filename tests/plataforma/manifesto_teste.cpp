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
  const char* endereco;
  const char* tipo_esperado;  // nullptr: 404
  bool pagina;
};

constexpr caso_de_pedido casos[] = {
    {"pagina_inicial", "norva-app://norva.localhost/index.html", "text/html; charset=utf-8", true},
    {"pagina_inicial_com_erro", "norva-app://norva.localhost/index.html?erro=1",
     "text/html; charset=utf-8", true},
    {"com_fragmento", "norva-app://norva.localhost/index.html#x", "text/html; charset=utf-8", true},
    {"barra", "norva-app://norva.localhost/titlebar.html", "text/html; charset=utf-8", true},
    {"script", "norva-app://norva.localhost/main.js", "text/javascript; charset=utf-8", false},
    {"estilo", "norva-app://norva.localhost/titlebar.css", "text/css; charset=utf-8", false},
    {"imagem", "norva-app://norva.localhost/assets/marca/favicon.svg", "image/svg+xml", false},
    {"fonte", "norva-app://norva.localhost/assets/fontes/ibm-plex-mono-latin-500-normal.woff2",
     "font/woff2", false},
    // Only the exact origin: no port, user name or password, the host as written.
    {"porta", "norva-app://norva.localhost:1/index.html", nullptr, false},
    {"porta_vazia_e_a_mesma_origem", "norva-app://norva.localhost:/index.html",
     "text/html; charset=utf-8", true},
    {"usuario", "norva-app://u@norva.localhost/index.html", nullptr, false},
    {"usuario_e_senha", "norva-app://u:s@norva.localhost/index.html", nullptr, false},
    {"so_senha", "norva-app://:s@norva.localhost/index.html", nullptr, false},
    {"host_em_maiusculas", "norva-app://NORVA.localhost/index.html", nullptr, false},
    {"host_com_ponto_final", "norva-app://norva.localhost./index.html", nullptr, false},
    {"outro_esquema", "http://norva.localhost/index.html", nullptr, false},
    {"outro_host", "norva-app://outro.localhost/index.html", nullptr, false},
    {"host_com_sufixo", "norva-app://norva.localhost.exemplo.net/index.html", nullptr, false},
    {"sem_host", "norva-app:/index.html", nullptr, false},
    {"nao_analisavel", "norva-app://[norva/index.html", nullptr, false},
    {"raiz", "norva-app://norva.localhost/", nullptr, false},
    {"script_injetado_nao_e_servido", "norva-app://norva.localhost/ponte.js", nullptr, false},
    {"script_de_inicio_nao_e_servido", "norva-app://norva.localhost/init-conteudo.js", nullptr,
     false},
    {"licenca_da_fonte_nao_e_servida", "norva-app://norva.localhost/assets/fontes/OFL-archivo.txt",
     nullptr, false},
    {"subida_de_pasta_resolvida", "norva-app://norva.localhost/assets/../index.html",
     "text/html; charset=utf-8", true},
    {"codificado", "norva-app://norva.localhost/index%2Ehtml", nullptr, false},
    {"barra_final", "norva-app://norva.localhost/index.html/", nullptr, false},
    {"maiusculas", "norva-app://norva.localhost/INDEX.html", nullptr, false},
};

TEST(Manifesto, ArquivoParaPedido) {
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const auto arquivo = arquivo_para(caso.endereco);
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
