// The table of embedded page files and the lookup that the page scheme answers from.
#include "manifesto.h"

#include <algorithm>
#include <string>

#include "url/url.h"

namespace norva::manifesto {

namespace {

constexpr std::string_view tipo_html = "text/html; charset=utf-8";

constexpr arquivo_embutido tabela[] = {
    {"/index.html", tipo_html},
    {"/main.js", "text/javascript; charset=utf-8"},
    {"/styles.css", "text/css; charset=utf-8"},
    {"/titlebar.html", tipo_html},
    {"/titlebar.js", "text/javascript; charset=utf-8"},
    {"/titlebar.css", "text/css; charset=utf-8"},
    {"/assets/marca/favicon.svg", "image/svg+xml"},
    {"/assets/marca/marca-bloco-escuro.svg", "image/svg+xml"},
    {"/assets/marca/marca-simbolo-claro.svg", "image/svg+xml"},
    {"/assets/fontes/archivo-latin-wdth-normal.woff2", "font/woff2"},
    {"/assets/fontes/archivo-latin-ext-wdth-normal.woff2", "font/woff2"},
    {"/assets/fontes/ibm-plex-mono-latin-400-normal.woff2", "font/woff2"},
    {"/assets/fontes/ibm-plex-mono-latin-500-normal.woff2", "font/woff2"},
};

}  // namespace

std::span<const arquivo_embutido> arquivos_embutidos() { return tabela; }

std::optional<arquivo_embutido> arquivo_para(std::string_view endereco,
                                             const origem_embutida& paginas) {
  const auto pedido = url::parse(endereco);
  if (!pedido || !paginas.contem(*pedido)) {
    return std::nullopt;
  }
  const std::string caminho = pedido->serialize_path();
  // Exact match only: the table is the whole file system, so "..", "%2e" or a trailing "/"
  // name nothing.
  const auto* achado =
      std::find_if(std::begin(tabela), std::end(tabela),
                   [&](const arquivo_embutido& a) { return a.caminho == caminho; });
  if (achado == std::end(tabela)) {
    return std::nullopt;
  }
  return *achado;
}

bool eh_pagina(const arquivo_embutido& arquivo) { return arquivo.tipo == tipo_html; }

}  // namespace norva::manifesto
