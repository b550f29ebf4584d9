// The frameless main window `main`: created hidden where the state file puts it, with its
// views, then shown; its window procedure answers the system's events through the rules.
#pragma once

#include "plataforma/windows/processo.h"

namespace norva::windows {

// The window, its edges and its two views on their embedded pages; an error ends start-up.
feito criar_janela_principal(processo& p);

void destruir_janela_principal(processo& p);

}  // namespace norva::windows
