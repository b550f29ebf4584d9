// The Windows program's entry: everything happens in the Win32 layer.
#include <windows.h>

#include "plataforma/windows/aplicacao.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return norva::windows::executar(); }
