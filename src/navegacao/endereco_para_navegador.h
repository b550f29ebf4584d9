// The address that "open in the browser" hands to the system: the page on screen or the hub.
#pragma once

#include <string>
#include <string_view>

#include "estado.h"

namespace norva {

// The content view's current page when it is an http or https page other than an internal
// one; otherwise the fallback.
std::string endereco_para_navegador(const aplicativo& app, std::string_view reserva);

}  // namespace norva
