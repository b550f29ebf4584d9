// The per-user registration of the `norva:` URL scheme in the registry, at every start.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

#include "plataforma/windows/registro_windows.h"

namespace norva::windows {

// Writes the values of `tabela_de_registro` under `raiz` (HKEY_CURRENT_USER for the program)
// where they differ from what is there, in the table's order; a failed write ends the
// writing. Returns the values written.
std::vector<valor_de_registro> registrar_esquema(HKEY raiz, std::string_view caminho_do_programa);

}  // namespace norva::windows
