// The embedded page files and the content policy of the two pages: fixed data, no toolkit.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "origem_embutida.h"

namespace norva::manifesto {

struct arquivo_embutido {
  std::string_view caminho;  // the path under the embedded-page origin, "/index.html"
  std::string_view tipo;     // the content type its extension implies
};

std::span<const arquivo_embutido> arquivos_embutidos();

// The file that answers a request for `endereco`: only on the embedded-page origin `paginas`
// itself (its scheme and host, no user name, password or port) and for a path of the table,
// query and fragment aside. Nothing otherwise, which the layer answers with 404.
std::optional<arquivo_embutido> arquivo_para(std::string_view endereco,
                                             const origem_embutida& paginas);

// The two pages are the only files that carry the policy.
bool eh_pagina(const arquivo_embutido& arquivo);

// The two pages' background colours (0xRRGGBB), as their style sheets paint them: a view or a
// window shows them before its page has painted, so that the first frame is already the
// page's own and never the engine's white.
inline constexpr unsigned cor_de_fundo_da_pagina_inicial = 0xeff1f3;  // styles.css --paper
inline constexpr unsigned cor_de_fundo_da_barra = 0x24212b;           // titlebar.css body

inline constexpr std::string_view politica_de_conteudo =
    "default-src 'self'; img-src 'self' data:; style-src 'self' 'unsafe-inline'; "
    "script-src 'self'; font-src 'self'; connect-src 'self' http://127.0.0.1:* "
    "http://localhost:* https://norva.com.br https://*.norva.com.br";

}  // namespace norva::manifesto
