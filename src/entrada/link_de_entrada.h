// The sign-in hand-off: a `norva:` address becomes a hub session in the content view.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "estado.h"

namespace norva {

void receber_link_de_entrada(const aplicativo& app, const std::vector<std::string>& enderecos);

// The URL-scheme facility's new-address event: a JSON array of absolute addresses.
void ao_novo_endereco(const aplicativo& app, std::string_view carga_json);

}  // namespace norva
