// The embedded files the page scheme answers, and what it refuses.
#include "manifesto.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "../apoio/por_origem.h"

namespace norva::manifesto {
namespace {

using teste::em;

struct caso_de_pedido {
  const char* nome;
  const char* endereco;  // a model for `teste::na_origem`
  const char* tipo_esperado;
  bool pagina;
  em servido = em::ambas;  // elsewhere 404
};

constexpr const char* html = "text/html; charset=utf-8";

constexpr caso_de_pedido casos[] = {
    {"pagina_inicial", "{origem}/index.html", html, true},
    {"pagina_inicial_com_erro", "{origem}/index.html?erro=1", html, true},
    {"com_fragmento", "{origem}/index.html#x", html, true},
    {"barra", "{origem}/titlebar.html", html, true},
    {"script", "{origem}/main.js", "text/javascript; charset=utf-8", false},
    {"estilo", "{origem}/titlebar.css", "text/css; charset=utf-8", false},
    {"imagem", "{origem}/assets/marca/favicon.svg", "image/svg+xml", false},
    {"fonte", "{origem}/assets/fontes/ibm-plex-mono-latin-500-normal.woff2", "font/woff2", false},
    // Only the exact origin: no port, user name or password, the host as the parser leaves it.
    {"porta", "{esquema}://norva.localhost:1/index.html", html, true, em::nenhuma},
    {"outra_porta", "{esquema}://norva.localhost:8080/index.html", html, true, em::nenhuma},
    {"porta_vazia_e_a_mesma_origem", "{esquema}://norva.localhost:/index.html", html, true},
    // http's default port is no port at all; a scheme of the layer's own has none.
    {"porta_80", "{esquema}://norva.localhost:80/index.html", html, true, em::http},
    {"usuario", "{esquema}://u@norva.localhost/index.html", html, true, em::nenhuma},
    {"usuario_e_senha", "{esquema}://u:s@norva.localhost/index.html", html, true, em::nenhuma},
    {"so_senha", "{esquema}://:s@norva.localhost/index.html", html, true, em::nenhuma},
    // An http host is lower-cased by the parser, an opaque host is kept as written.
    {"host_em_maiusculas", "{esquema}://NORVA.localhost/index.html", html, true, em::http},
    {"tudo_em_maiusculas", "{ESQUEMA}://NORVA.LOCALHOST/index.html", html, true, em::http},
    {"esquema_em_maiusculas", "{ESQUEMA}://norva.localhost/index.html", html, true},
    {"host_com_ponto_final", "{esquema}://norva.localhost./index.html", html, true, em::nenhuma},
    {"outro_esquema", "{outra}/index.html", html, true, em::nenhuma},
    {"https", "https://norva.localhost/index.html", html, true, em::nenhuma},
    {"outro_host", "{esquema}://outro.localhost/index.html", html, true, em::nenhuma},
    {"subdominio", "{esquema}://x.norva.localhost/index.html", html, true, em::nenhuma},
    {"host_com_sufixo", "{esquema}://norva.localhost.exemplo.net/index.html", html, true,
     em::nenhuma},
    {"sem_host", "{esquema}:/index.html", html, true, em::nenhuma},
    {"nao_analisavel", "{esquema}://[norva/index.html", html, true, em::nenhuma},
    {"raiz", "{origem}/", html, true, em::nenhuma},
    {"script_injetado_nao_e_servido", "{origem}/ponte.js", html, true, em::nenhuma},
    {"script_de_inicio_nao_e_servido", "{origem}/init-conteudo.js", html, true, em::nenhuma},
    {"sonda_inicial_nao_e_servida", "{origem}/sonda-inicial.js", html, true, em::nenhuma},
    {"licenca_da_fonte_nao_e_servida", "{origem}/assets/fontes/OFL-archivo.txt", html, true,
     em::nenhuma},
    {"subida_de_pasta_resolvida", "{origem}/assets/../index.html", html, true},
    {"codificado", "{origem}/index%2Ehtml", html, true, em::nenhuma},
    {"barra_final", "{origem}/index.html/", html, true, em::nenhuma},
    {"maiusculas", "{origem}/INDEX.html", html, true, em::nenhuma},
};

class ManifestoPorOrigem : public teste::por_origem {};
NORVA_EM_CADA_ORIGEM(ManifestoPorOrigem);

TEST_P(ManifestoPorOrigem, ArquivoParaPedido) {
  for (const auto& caso : casos) {
    const std::string endereco = teste::na_origem(caso.endereco, GetParam());
    SCOPED_TRACE(std::string{caso.nome} + " " + endereco);
    const auto arquivo = arquivo_para(endereco, GetParam());
    if (!teste::vale(caso.servido, GetParam())) {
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
