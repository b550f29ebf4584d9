// A DLL planted beside norva.exe under the names of system DLLs that are not KnownDLLs
// (dwmapi.dll, bcrypt.dll): it exports what the program takes from them, and as it is
// loaded it leaves a file beside itself, its own name followed by ".carregada".
#include <windows.h>

#include <string>

extern "C" {

__declspec(dllexport) HRESULT WINAPI DwmSetWindowAttribute(HWND, DWORD, const void*, DWORD) {
  return S_OK;
}

__declspec(dllexport) HRESULT WINAPI DwmExtendFrameIntoClientArea(HWND, const void*) {
  return S_OK;
}

__declspec(dllexport) LONG WINAPI
    BCryptGenRandom(void*, unsigned char* bytes, ULONG quantos, ULONG) {
  for (ULONG i = 0; i < quantos; ++i) {
    bytes[i] = 7;
  }
  return 0;
}

BOOL WINAPI DllMain(HINSTANCE modulo, DWORD motivo, void*) {
  if (motivo == DLL_PROCESS_ATTACH) {
    wchar_t nome[MAX_PATH] = {};
    const DWORD tamanho = ::GetModuleFileNameW(modulo, nome, MAX_PATH);
    if (tamanho != 0 && tamanho < MAX_PATH) {
      const std::wstring marca = std::wstring{nome, tamanho} + L".carregada";
      ::CloseHandle(::CreateFileW(marca.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    }
  }
  return TRUE;
}

}  // extern "C"
