// The Windows program's entry: everything happens in the Win32 layer.
#include <windows.h>

#include "plataforma/windows/aplicacao.h"
#include "plataforma/windows/bibliotecas_do_sistema.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before anything loads a DLL: a copy run from a download folder takes none from beside it.
  norva::windows::restringir_busca_de_dlls();
  return norva::windows::executar();
}
