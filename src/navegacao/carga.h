// The page-load hook of the content view: labels, the offline fallback, sign-out and the
// delivery of a waiting sign-in code.
#pragma once

#include <string_view>

#include "navegacao/politica.h"
#include "plataforma.h"
#include "url/url.h"

namespace norva {

enum class fase_de_carga { iniciada, terminada };

// The hub's sign-in page with the marker it adds once a sign-out is complete: reaching it clears
// the view's browsing data.
bool eh_pagina_de_saida(const url::url_record& endereco);

// A load that ended with nothing to report (stopped, or handed out of the view) leaves the hub
// page on screen: a code that waits goes to it.
void entregar_codigo_a_pagina_do_hub(const gancho_de_conteudo& gancho, visao v,
                                     std::string_view endereco);

void ao_carregar_pagina(const gancho_de_conteudo& gancho, visao v, std::string_view texto,
                        fase_de_carga fase);

}  // namespace norva
