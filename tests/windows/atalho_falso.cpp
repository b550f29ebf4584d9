// A stand-in for the shell's link object (CLSID_ShellLink) that records every call it gets as
// one line of text and, when saved, writes those lines to the file instead of a link. Wine's
// own link object accepts property-store values and drops them, so the AppUserModelID that
// the installer gives the Start-menu shortcut is seen through this one only. A test registers
// it for the class in its own prefix while it runs the installer.
#include <objbase.h>
#include <propkey.h>
#include <propsys.h>
#include <shobjidl.h>
#include <windows.h>

#include <string>
#include <string_view>

namespace {

std::string para_utf8(std::wstring_view texto) {
  if (texto.empty()) {
    return {};
  }
  const int tamanho = ::WideCharToMultiByte(
      CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), nullptr, 0, nullptr, nullptr);
  std::string saida(static_cast<std::size_t>(tamanho), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, texto.data(), static_cast<int>(texto.size()), saida.data(),
                        tamanho, nullptr, nullptr);
  return saida;
}

std::string texto_ou_nulo(LPCWSTR texto) { return texto != nullptr ? para_utf8(texto) : "(nulo)"; }

// The known key by its name, any other by its format id and property id.
std::string nome_da_chave(const PROPERTYKEY& chave) {
  if (chave.fmtid == PKEY_AppUserModel_ID.fmtid && chave.pid == PKEY_AppUserModel_ID.pid) {
    return "PKEY_AppUserModel_ID";
  }
  wchar_t guid[40] = {};
  ::StringFromGUID2(chave.fmtid, guid, 40);
  return para_utf8(guid) + "," + std::to_string(chave.pid);
}

std::string valor_em_texto(const PROPVARIANT& valor) {
  if (valor.vt == VT_LPWSTR) {
    return texto_ou_nulo(valor.pwszVal);
  }
  return "(tipo " + std::to_string(valor.vt) + ")";
}

class atalho_falso final : public IShellLinkW, public IPersistFile, public IPropertyStore {
 public:
  atalho_falso() = default;
  atalho_falso(const atalho_falso&) = delete;
  atalho_falso& operator=(const atalho_falso&) = delete;

  // IUnknown, for the three interfaces.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** objeto) override {
    if (iid == IID_IUnknown || iid == IID_IShellLinkW) {
      *objeto = static_cast<IShellLinkW*>(this);
    } else if (iid == IID_IPersistFile || iid == IID_IPersist) {
      *objeto = static_cast<IPersistFile*>(this);
    } else if (iid == IID_IPropertyStore) {
      *objeto = static_cast<IPropertyStore*>(this);
    } else {
      *objeto = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(::InterlockedIncrement(&referencias_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG restantes = ::InterlockedDecrement(&referencias_);
    if (restantes == 0) {
      delete this;
    }
    return static_cast<ULONG>(restantes);
  }

  // IShellLinkW: the setters are recorded; nothing is read back.
  HRESULT STDMETHODCALLTYPE GetPath(LPWSTR, int, WIN32_FIND_DATAW*, DWORD) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetIDList(PIDLIST_ABSOLUTE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetIDList(PCIDLIST_ABSOLUTE) override { return registrar("SetIDList"); }
  HRESULT STDMETHODCALLTYPE GetDescription(LPWSTR, int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetDescription(LPCWSTR texto) override {
    return registrar("SetDescription " + texto_ou_nulo(texto));
  }
  HRESULT STDMETHODCALLTYPE GetWorkingDirectory(LPWSTR, int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetWorkingDirectory(LPCWSTR pasta) override {
    return registrar("SetWorkingDirectory " + texto_ou_nulo(pasta));
  }
  HRESULT STDMETHODCALLTYPE GetArguments(LPWSTR, int) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetArguments(LPCWSTR argumentos) override {
    return registrar("SetArguments " + texto_ou_nulo(argumentos));
  }
  HRESULT STDMETHODCALLTYPE GetHotkey(WORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetHotkey(WORD tecla) override {
    return registrar("SetHotkey " + std::to_string(tecla));
  }
  HRESULT STDMETHODCALLTYPE GetShowCmd(int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetShowCmd(int modo) override {
    return registrar("SetShowCmd " + std::to_string(modo));
  }
  HRESULT STDMETHODCALLTYPE GetIconLocation(LPWSTR, int, int*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetIconLocation(LPCWSTR arquivo, int indice) override {
    return registrar("SetIconLocation " + texto_ou_nulo(arquivo) + "," + std::to_string(indice));
  }
  HRESULT STDMETHODCALLTYPE SetRelativePath(LPCWSTR caminho, DWORD) override {
    return registrar("SetRelativePath " + texto_ou_nulo(caminho));
  }
  HRESULT STDMETHODCALLTYPE Resolve(HWND, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPath(LPCWSTR arquivo) override {
    return registrar("SetPath " + texto_ou_nulo(arquivo));
  }

  // IPersistFile: saving writes the record where the link would go.
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID* classe) override {
    *classe = CLSID_ShellLink;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE IsDirty() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Load(LPCOLESTR, DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Save(LPCOLESTR arquivo, BOOL) override {
    registrar("Save " + texto_ou_nulo(arquivo));
    HANDLE saida = ::CreateFileW(arquivo, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (saida == INVALID_HANDLE_VALUE) {
      return HRESULT_FROM_WIN32(::GetLastError());
    }
    DWORD escritos = 0;
    const BOOL ok = ::WriteFile(saida, registro_.data(), static_cast<DWORD>(registro_.size()),
                                &escritos, nullptr);
    ::CloseHandle(saida);
    return ok != 0 ? S_OK : E_FAIL;
  }
  HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR*) override { return E_NOTIMPL; }

  // IPropertyStore: values are recorded, not kept.
  HRESULT STDMETHODCALLTYPE GetCount(DWORD* quantos) override {
    *quantos = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetAt(DWORD, PROPERTYKEY*) override { return E_INVALIDARG; }
  HRESULT STDMETHODCALLTYPE GetValue(REFPROPERTYKEY, PROPVARIANT* valor) override {
    ::PropVariantInit(valor);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetValue(REFPROPERTYKEY chave, REFPROPVARIANT valor) override {
    return registrar("SetValue " + nome_da_chave(chave) + " " + valor_em_texto(valor));
  }
  HRESULT STDMETHODCALLTYPE Commit() override { return registrar("Commit"); }

 private:
  ~atalho_falso() = default;

  HRESULT registrar(const std::string& linha) {
    registro_ += linha + "\n";
    return S_OK;
  }

  LONG referencias_ = 1;
  std::string registro_;
};

class fabrica final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** objeto) override {
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *objeto = this;
      return S_OK;
    }
    *objeto = nullptr;
    return E_NOINTERFACE;
  }
  // One static factory for the life of the process.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* externo, REFIID iid, void** objeto) override {
    *objeto = nullptr;
    if (externo != nullptr) {
      return CLASS_E_NOAGGREGATION;
    }
    auto* atalho = new atalho_falso;
    const HRESULT resultado = atalho->QueryInterface(iid, objeto);
    atalho->Release();
    return resultado;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};

fabrica a_fabrica;

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    DllGetClassObject(REFCLSID classe, REFIID iid, void** objeto) {
  if (classe != CLSID_ShellLink) {
    *objeto = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
  }
  return a_fabrica.QueryInterface(iid, objeto);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow() { return S_FALSE; }
