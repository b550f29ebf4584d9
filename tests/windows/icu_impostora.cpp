// A DLL named icu.dll without ICU's functions, beside the Win32 layer's tests: were it loaded
// instead of the system's, no domain would convert.
#include <windows.h>

extern "C" __declspec(dllexport) int norva_icu_impostora() { return 0; }
