// The embedded-page origin on Windows, in this one place: WebView2 serves the pages under the
// http origin of the embedded-page host, through a resource filter, where the name never
// resolves.
//
// Until the rules take the embedded origin from the platform, they name the pages under their
// own `identidade::origem_das_paginas`: the layer translates at its edge, every address it
// hands the runtime and every address it reports back.
#pragma once

#include <string>
#include <string_view>

#include "identidade.h"

namespace norva::windows {

inline constexpr std::string_view host_das_paginas = identidade::host_das_paginas;
inline constexpr std::string_view origem_das_paginas = "http://norva.localhost";
// The runtime's resource filter: everything under that origin.
inline constexpr wchar_t filtro_das_paginas[] = L"http://norva.localhost/*";

// An address of the rules' embedded origin as the runtime loads it; any other unchanged.
std::string para_o_runtime(std::string_view endereco);
// An address of the runtime's embedded origin as the rules name it; any other unchanged.
std::string para_as_regras(std::string_view endereco);
// Whether the address is a document of the embedded origin (its scheme, host, no port, no
// user), as the runtime names it.
bool eh_pagina_embutida_no_runtime(std::string_view endereco);

}  // namespace norva::windows
