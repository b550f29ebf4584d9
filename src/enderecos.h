// Pure tests on parsed addresses: every decision about an address rests on these.
#pragma once

#include <string_view>

#include "origem_embutida.h"
#include "url/url.h"

namespace norva {

// An embedded page (any address of the layer's own scheme, or the embedded-page host over http
// or https on any port), an `about` page or the web runtime's error page.
bool eh_pagina_interna(const url::url_record& endereco, const origem_embutida& paginas);
// http or https, with an origin key equal to the hub's, byte for byte.
bool eh_origem_do_hub(const url::url_record& endereco, std::string_view origem_do_hub);
// The hub's origin, the product domain's sites over https and the loopback hosts.
bool eh_host_do_hub(const url::url_record& endereco, std::string_view origem_do_hub);
// A scheme that the system can open outside the shell.
bool eh_esquema_externo(const url::url_record& endereco);
bool eh_host_de_login_microsoft(std::string_view chave_de_host);
bool eh_host_power_bi(std::string_view chave_de_host);

}  // namespace norva
