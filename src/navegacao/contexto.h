// Setting a context label: the `norva-contexto` broadcast and the window title.
#pragma once

#include <string_view>

#include "estado.h"

namespace norva {

// Keeps the label, broadcasts it and makes it the window title.
void definir_contexto(const aplicativo& app, std::string_view rotulo);

// The `norva-contexto` broadcast alone, for a view that missed it; the title stays.
void transmitir_contexto(const aplicativo& app, std::string_view rotulo);

}  // namespace norva
