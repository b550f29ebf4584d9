// Where the program's DLLs come from. System DLLs that are not KnownDLLs would otherwise be
// looked for beside the program first, where a download folder may hold anything.
#pragma once

namespace norva::windows {

// First thing at start: later loads search System32 and the program's folder only, and never
// the working folder or PATH. Imports of dwmapi.dll and bcrypt.dll do not go through this
// search at all: they are resolved at their first call, from System32 (bibliotecas_do_sistema.cpp).
void restringir_busca_de_dlls();

}  // namespace norva::windows
