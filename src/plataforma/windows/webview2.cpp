// The WebView2 loader, loaded from the program's own folder, and the runtime it finds.
#include "plataforma/windows/webview2.h"

#include <WebView2.h>
#include <windows.h>

#include "plataforma/windows/utf16.h"

namespace norva::windows {

namespace {

using funcao_de_versao = decltype(&GetAvailableCoreWebView2BrowserVersionString);

}  // namespace

resultado<std::string> versao_do_runtime(const std::filesystem::path& pasta_do_programa) {
  const auto carregador = pasta_do_programa / L"WebView2Loader.dll";
  // By its full path: the loader is the one installed with the program, and its own
  // dependencies come from its folder and the system folder alone.
  HMODULE dll = ::LoadLibraryExW(carregador.c_str(), nullptr,
                                 LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (dll == nullptr) {
    return falha{
        "o arquivo WebView2Loader.dll não está na pasta do programa; instale o Norva de "
        "novo."};
  }
  // GetProcAddress gives every export one function type; the SDK's header gives the real one.
  const auto versao = reinterpret_cast<funcao_de_versao>(reinterpret_cast<void*>(
      ::GetProcAddress(dll, "GetAvailableCoreWebView2BrowserVersionString")));
  if (versao == nullptr) {
    return falha{std::string{textos::carregador_invalido}};
  }
  LPWSTR texto = nullptr;
  const HRESULT estado = versao(nullptr, &texto);
  if (FAILED(estado) || texto == nullptr) {
    return falha{std::string{textos::sem_runtime}};
  }
  auto em_utf8 = utf16_para_utf8(texto);
  ::CoTaskMemFree(texto);
  return em_utf8.value_or(std::string{});
}

}  // namespace norva::windows
