// The functions the program takes from system DLLs that are not KnownDLLs, loaded from
// System32 at their first call. The loader resolves a linked import before any code of ours
// runs, beside the program first, so these DLLs are not linked: each import slot that the
// callers' declarations (dllimport) go through is defined here, as a delay-load would define it.
#include "plataforma/windows/bibliotecas_do_sistema.h"

#include <windows.h>

namespace norva::windows {

void restringir_busca_de_dlls() {
  ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
}

namespace {

// The function `nome` of the System32 DLL `dll`, or nullptr; the DLL stays loaded.
template <class funcao>
funcao da_system32(const wchar_t* dll, const char* nome) {
  HMODULE modulo = ::LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (modulo == nullptr) {
    return nullptr;
  }
  // GetProcAddress gives every export as one generic function pointer type.
  return reinterpret_cast<funcao>(reinterpret_cast<void*>(::GetProcAddress(modulo, nome)));
}

using definir_atributo_t = HRESULT(WINAPI*)(HWND, DWORD, const void*, DWORD);
using estender_moldura_t = HRESULT(WINAPI*)(HWND, const void*);
using gerar_aleatorio_t = LONG(WINAPI*)(void*, unsigned char*, ULONG, ULONG);

// What bcrypt.h calls STATUS_NOT_FOUND, for a system without the function.
constexpr LONG nao_encontrado = static_cast<LONG>(0xC0000225);

HRESULT WINAPI definir_atributo(HWND janela, DWORD atributo, const void* valor, DWORD tamanho) {
  static const auto real = da_system32<definir_atributo_t>(L"dwmapi.dll", "DwmSetWindowAttribute");
  return real != nullptr ? real(janela, atributo, valor, tamanho) : E_NOTIMPL;
}

HRESULT WINAPI estender_moldura(HWND janela, const void* margens) {
  static const auto real =
      da_system32<estender_moldura_t>(L"dwmapi.dll", "DwmExtendFrameIntoClientArea");
  return real != nullptr ? real(janela, margens) : E_NOTIMPL;
}

LONG WINAPI gerar_aleatorio(void* algoritmo, unsigned char* bytes, ULONG quantos, ULONG opcoes) {
  static const auto real = da_system32<gerar_aleatorio_t>(L"bcrypt.dll", "BCryptGenRandom");
  return real != nullptr ? real(algoritmo, bytes, quantos, opcoes) : nao_encontrado;
}

}  // namespace

}  // namespace norva::windows

// The import slots, under the names the linker gives them (no leading underscore on x64).
// NOLINTBEGIN(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming,cppcoreguidelines-avoid-non-const-global-variables)
extern "C" {
norva::windows::definir_atributo_t __imp_DwmSetWindowAttribute = norva::windows::definir_atributo;
norva::windows::estender_moldura_t __imp_DwmExtendFrameIntoClientArea =
    norva::windows::estender_moldura;
norva::windows::gerar_aleatorio_t __imp_BCryptGenRandom = norva::windows::gerar_aleatorio;
}
// NOLINTEND(bugprone-reserved-identifier,cert-dcl37-c,cert-dcl51-cpp,readability-identifier-naming,cppcoreguidelines-avoid-non-const-global-variables)
