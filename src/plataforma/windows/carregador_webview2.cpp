// The views as the program makes them: the loader beside it, the user's local data folder and
// the pages among its own resources.
#include <shlobj.h>

#include "nucleo.h"
#include "plataforma/windows/paginas_recursos.h"
#include "plataforma/windows/utf16.h"
#include "plataforma/windows/visoes_webview2.h"

namespace norva::windows {

namespace {

using funcao_de_criacao = decltype(&CreateCoreWebView2EnvironmentWithOptions);

std::optional<std::wstring> pasta_de_dados() {
  PWSTR pasta = nullptr;
  if (FAILED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &pasta))) {
    return std::nullopt;
  }
  std::wstring caminho = pasta;
  ::CoTaskMemFree(pasta);
  return caminho + L"\\" + utf8_para_utf16(identidade::identificador) + L"\\EBWebView";
}

funcao_de_criacao carregar_criacao(const std::filesystem::path& pasta_do_programa) {
  HMODULE dll = ::LoadLibraryExW((pasta_do_programa / L"WebView2Loader.dll").c_str(), nullptr,
                                 LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (dll == nullptr) {
    return nullptr;
  }
  // GetProcAddress gives every export one function type; the SDK's header gives the real one.
  return reinterpret_cast<funcao_de_criacao>(
      reinterpret_cast<void*>(::GetProcAddress(dll, "CreateCoreWebView2EnvironmentWithOptions")));
}

}  // namespace

std::unique_ptr<par_de_visoes> criar_visoes_webview2(
    const std::filesystem::path& pasta_do_programa) {
  criacao_do_ambiente criacao;
  if (const auto funcao = carregar_criacao(pasta_do_programa)) {
    criacao = funcao;
  }
  return criar_visoes_webview2(std::move(criacao), pasta_de_dados(), ler_pagina);
}

}  // namespace norva::windows
