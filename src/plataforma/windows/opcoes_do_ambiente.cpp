// ICoreWebView2EnvironmentOptions over plain members.
#include "plataforma/windows/opcoes_do_ambiente.h"

#include <cstring>
#include <string>

#include "plataforma/windows/politicas_windows.h"

namespace norva::windows {

namespace {

// A copy the caller frees with CoTaskMemFree, as the interface asks.
HRESULT copiar_para(const std::wstring& texto, LPWSTR* saida) {
  if (saida == nullptr) {
    return E_POINTER;
  }
  const std::size_t bytes = (texto.size() + 1) * sizeof(wchar_t);
  *saida = static_cast<LPWSTR>(::CoTaskMemAlloc(bytes));
  if (*saida == nullptr) {
    return E_OUTOFMEMORY;
  }
  std::memcpy(*saida, texto.c_str(), bytes);
  return S_OK;
}

class opcoes final
    : public objeto_com<ICoreWebView2EnvironmentOptions, IID_ICoreWebView2EnvironmentOptions> {
 public:
  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR* valor) override {
    return copiar_para(argumentos_, valor);
  }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR valor) override {
    argumentos_ = valor != nullptr ? valor : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR* valor) override {
    return copiar_para(idioma_, valor);
  }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR valor) override {
    idioma_ = valor != nullptr ? valor : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR* valor) override {
    return copiar_para(versao_, valor);
  }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR valor) override {
    versao_ = valor != nullptr ? valor : L"";
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* valor) override {
    if (valor == nullptr) {
      return E_POINTER;
    }
    *valor = sso_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL valor) override {
    sso_ = valor;
    return S_OK;
  }

 private:
  std::wstring argumentos_;
  std::wstring idioma_;
  std::wstring versao_ = versao_do_sdk;
  // Entra-joined devices then pass device-compliance Conditional Access in the views, as in
  // Edge; an administrator's policy may turn it off.
  BOOL sso_ = sso_da_politica_do_windows() ? TRUE : FALSE;
};

}  // namespace

com_ptr<ICoreWebView2EnvironmentOptions> criar_opcoes_do_ambiente() {
  return com_ptr<ICoreWebView2EnvironmentOptions>::tomar(new opcoes);  // NOLINT: COM owns it
}

}  // namespace norva::windows
