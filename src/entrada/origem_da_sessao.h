// Which pages the session script posts from.
#pragma once

#include "url/url.h"

namespace norva {

// The page's origin is, by the URL Standard, the hub address's own: the session script compares
// `location.origin` with it and posts nothing anywhere else. The hub origin key would also take
// "https://hub.norva.com.br/" for the hub "https://hub.norva.com.br.", where the script would
// then post nothing and the code be lost.
bool eh_origem_da_sessao(const url::url_record& pagina, const url::url_record& hub);

}  // namespace norva
