// ICoreWebView2EnvironmentOptions and ICoreWebView2EnvironmentOptions4 over plain members, and
// the custom scheme registration they carry.
#include "plataforma/windows/opcoes_do_ambiente.h"

#include <atomic>
#include <cstring>
#include <string>
#include <utility>

#include "plataforma/windows/paginas.h"
#include "plataforma/windows/politicas_windows.h"
#include "plataforma/windows/utf16.h"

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

// Reference of ICoreWebView2CustomSchemeRegistration: the name is fixed when it is made; the
// getters hand out copies that the caller frees with CoTaskMemFree.
class registro_de_esquema final : public objeto_com<ICoreWebView2CustomSchemeRegistration,
                                                    IID_ICoreWebView2CustomSchemeRegistration> {
 public:
  registro_de_esquema(std::wstring esquema, bool seguro, std::vector<std::wstring> origens,
                      bool com_autoridade)
      : esquema_(std::move(esquema)),
        seguro_(seguro ? TRUE : FALSE),
        origens_(std::move(origens)),
        com_autoridade_(com_autoridade ? TRUE : FALSE) {}

  HRESULT STDMETHODCALLTYPE get_SchemeName(LPWSTR* valor) override {
    return copiar_para(esquema_, valor);
  }
  HRESULT STDMETHODCALLTYPE get_TreatAsSecure(BOOL* valor) override {
    if (valor == nullptr) {
      return E_POINTER;
    }
    *valor = seguro_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_TreatAsSecure(BOOL valor) override {
    seguro_ = valor;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAllowedOrigins(UINT32* quantas, LPWSTR** valor) override {
    if (quantas == nullptr || valor == nullptr) {
      return E_POINTER;
    }
    *quantas = 0;
    *valor = nullptr;
    if (origens_.empty()) {
      return S_OK;
    }
    auto* lista = static_cast<LPWSTR*>(::CoTaskMemAlloc(origens_.size() * sizeof(LPWSTR)));
    if (lista == nullptr) {
      return E_OUTOFMEMORY;
    }
    for (std::size_t i = 0; i < origens_.size(); ++i) {
      if (FAILED(copiar_para(origens_[i], &lista[i]))) {
        for (std::size_t j = 0; j < i; ++j) {
          ::CoTaskMemFree(lista[j]);
        }
        ::CoTaskMemFree(lista);
        return E_OUTOFMEMORY;
      }
    }
    *quantas = static_cast<UINT32>(origens_.size());
    *valor = lista;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetAllowedOrigins(UINT32 quantas, LPCWSTR* valor) override {
    if (quantas > 0 && valor == nullptr) {
      return E_POINTER;
    }
    std::vector<std::wstring> origens;
    for (UINT32 i = 0; i < quantas; ++i) {
      origens.emplace_back(valor[i] != nullptr ? valor[i] : L"");
    }
    origens_ = std::move(origens);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_HasAuthorityComponent(BOOL* valor) override {
    if (valor == nullptr) {
      return E_POINTER;
    }
    *valor = com_autoridade_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_HasAuthorityComponent(BOOL valor) override {
    com_autoridade_ = valor;
    return S_OK;
  }

 private:
  std::wstring esquema_;
  BOOL seguro_;
  std::vector<std::wstring> origens_;
  BOOL com_autoridade_;
};

// COM interfaces have no destructor: the object goes through Release alone, through its own
// virtual one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// One object with both option interfaces, as the SDK's own class is: the loader asks the
// options it is given for ICoreWebView2EnvironmentOptions4.
class opcoes final : public ICoreWebView2EnvironmentOptions,
                     public ICoreWebView2EnvironmentOptions4 {
 public:
  opcoes() {
    registros_.push_back(criar_registro_de_esquema(
        esquema_das_paginas, true, {utf8_para_utf16(origem_das_paginas.origem())}, true));
  }
  opcoes(const opcoes&) = delete;
  opcoes& operator=(const opcoes&) = delete;
  virtual ~opcoes() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID pedido, void** saida) override {
    if (saida == nullptr) {
      return E_POINTER;
    }
    if (IsEqualIID(pedido, IID_IUnknown) ||
        IsEqualIID(pedido, IID_ICoreWebView2EnvironmentOptions)) {
      *saida = static_cast<ICoreWebView2EnvironmentOptions*>(this);
    } else if (IsEqualIID(pedido, IID_ICoreWebView2EnvironmentOptions4)) {
      *saida = static_cast<ICoreWebView2EnvironmentOptions4*>(this);
    } else {
      *saida = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++referencias_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG restantes = --referencias_;
    if (restantes == 0) {
      delete this;  // NOLINT(cppcoreguidelines-owning-memory): the last reference owned it
    }
    return restantes;
  }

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

  // Reference of ICoreWebView2EnvironmentOptions4: the array and each reference in it are the
  // caller's to free and release.
  HRESULT STDMETHODCALLTYPE GetCustomSchemeRegistrations(
      UINT32* quantos, ICoreWebView2CustomSchemeRegistration*** valor) override {
    if (quantos == nullptr || valor == nullptr) {
      return E_POINTER;
    }
    *quantos = 0;
    *valor = nullptr;
    if (registros_.empty()) {
      return S_OK;
    }
    auto* lista = static_cast<ICoreWebView2CustomSchemeRegistration**>(
        ::CoTaskMemAlloc(registros_.size() * sizeof(ICoreWebView2CustomSchemeRegistration*)));
    if (lista == nullptr) {
      return E_OUTOFMEMORY;
    }
    for (std::size_t i = 0; i < registros_.size(); ++i) {
      lista[i] = registros_[i].get();
      lista[i]->AddRef();
    }
    *quantos = static_cast<UINT32>(registros_.size());
    *valor = lista;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetCustomSchemeRegistrations(
      UINT32 quantos, ICoreWebView2CustomSchemeRegistration** valor) override {
    if (quantos > 0 && valor == nullptr) {
      return E_POINTER;
    }
    std::vector<com_ptr<ICoreWebView2CustomSchemeRegistration>> registros;
    for (UINT32 i = 0; i < quantos; ++i) {
      registros.push_back(com_ptr<ICoreWebView2CustomSchemeRegistration>::copiar(valor[i]));
    }
    registros_ = std::move(registros);
    return S_OK;
  }

 private:
  std::atomic<ULONG> referencias_{1};
  std::vector<com_ptr<ICoreWebView2CustomSchemeRegistration>> registros_;
  std::wstring argumentos_;
  std::wstring idioma_;
  std::wstring versao_ = versao_do_sdk;
  // Entra-joined devices then pass device-compliance Conditional Access in the views, as in
  // Edge; an administrator's policy may turn it off.
  BOOL sso_ = sso_da_politica_do_windows() ? TRUE : FALSE;
};

#pragma GCC diagnostic pop

}  // namespace

com_ptr<ICoreWebView2CustomSchemeRegistration> criar_registro_de_esquema(
    const std::wstring& esquema, bool seguro, const std::vector<std::wstring>& origens_permitidas,
    bool com_autoridade) {
  return com_ptr<ICoreWebView2CustomSchemeRegistration>::tomar(  // NOLINT: COM owns it
      new registro_de_esquema(esquema, seguro, origens_permitidas, com_autoridade));
}

com_ptr<ICoreWebView2EnvironmentOptions> criar_opcoes_do_ambiente() {
  return com_ptr<ICoreWebView2EnvironmentOptions>::tomar(new opcoes);  // NOLINT: COM owns it
}

}  // namespace norva::windows
