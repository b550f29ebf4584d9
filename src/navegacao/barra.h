// The title bar view shows its own page and nothing else: a link dropped on it, a link of its
// own or a script's location would leave the window without its controls.
#pragma once

#include <string_view>

#include "origem_embutida.h"

namespace norva {

// True only for the title bar page itself (a fragment aside), which the view loads and reloads.
bool barra_aceita_navegacao(const origem_embutida& paginas, std::string_view endereco);

}  // namespace norva
