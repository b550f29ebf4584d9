// The embedded-page origin as the WebView2 views use it: the platform record's
// (`origem_das_paginas` of sistema.h), on a scheme of our own registered with the environment,
// whose requests only our resource filter answers and none goes to the network.
#pragma once

#include <string_view>

#include "plataforma.h"

namespace norva::windows {

// The views' one origin: the same record the rules get, and the same scheme as the GTK layer's.
inline constexpr origem_embutida origem_das_paginas{"norva-app"};
inline constexpr wchar_t esquema_das_paginas[] = L"norva-app";
// The runtime's resource filter: every address of the scheme, so that another host, port or
// user name of it gets our 404 rather than the runtime's failure.
inline constexpr wchar_t filtro_das_paginas[] = L"norva-app:*";

// Whether the address is a document of the embedded origin (its scheme, host, no port, no user).
bool eh_pagina_embutida_no_runtime(std::string_view endereco);

}  // namespace norva::windows
