// The embedded-page origin as the WebView2 views use it: the platform record's
// (`origem_das_paginas` of sistema.h), which WebView2 serves through a resource filter, where the
// name never resolves.
#pragma once

#include <string_view>

#include "plataforma.h"

namespace norva::windows {

// The views' one origin: the same record the rules get.
inline constexpr origem_embutida origem_das_paginas{"http"};
// The runtime's resource filter: everything under that origin.
inline constexpr wchar_t filtro_das_paginas[] = L"http://norva.localhost/*";

// Whether the address is a document of the embedded origin (its scheme, host, no port, no user).
bool eh_pagina_embutida_no_runtime(std::string_view endereco);

}  // namespace norva::windows
