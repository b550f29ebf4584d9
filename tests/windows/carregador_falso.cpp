// A stand-in for the SDK's WebView2Loader.dll that finds a runtime, so that the start-up test
// sees what the program does once one is installed; Wine has none.
//
// Creating the environment refuses a caller that is not in a single-threaded apartment, as the
// runtime does; otherwise it writes the user data folder, the options' browser version and
// their single sign-on with the Windows account to the standard error stream, then, as the
// build chooses: never completes (the runtime still starting: the window stays up without
// views), or, with NORVA_CARREGADOR_QUE_FALHA, fails later on the program's own thread, through
// its message loop, as the runtime reports it.
#include <WebView2.h>
#include <objbase.h>
#include <windows.h>

#include <cstring>
#include <string>

namespace {

void escrever(const std::wstring& texto) {
  const int bytes =
      ::WideCharToMultiByte(CP_UTF8, 0, texto.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes > 0 ? bytes - 1 : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, texto.c_str(), -1, utf8.data(), bytes, nullptr, nullptr);
  DWORD escritos = 0;
  ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), utf8.data(), static_cast<DWORD>(utf8.size()),
              &escritos, nullptr);
}

ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* pendente = nullptr;

#ifdef NORVA_CARREGADOR_QUE_FALHA
bool no_manipulador = false;

// "Threading model for WebView2 apps", Reentrancy: a handler that runs a nested message loop (a
// modal box) would get the next callback inside it, which is not supported. A timer set before
// the handler runs fires inside it only then.
void CALLBACK sondar(HWND, UINT, UINT_PTR temporizador, DWORD) {
  ::KillTimer(nullptr, temporizador);
  if (no_manipulador) {
    escrever(L"reentrada: laço de mensagens dentro do manipulador\n");
  }
}

void CALLBACK completar(HWND, UINT, UINT_PTR temporizador, DWORD) {
  ::KillTimer(nullptr, temporizador);
  if (pendente != nullptr) {
    ::SetTimer(nullptr, 0, 0, sondar);
    no_manipulador = true;
    // The user data folder could not be written, one of the documented failures.
    pendente->Invoke(E_ACCESSDENIED, nullptr);
    no_manipulador = false;
    pendente->Release();
    pendente = nullptr;
  }
}
#endif

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    GetAvailableCoreWebView2BrowserVersionString(PCWSTR pasta, LPWSTR* versao) {
  (void)pasta;
  static constexpr wchar_t texto[] = L"138.0.3351.48";
  *versao = static_cast<LPWSTR>(::CoTaskMemAlloc(sizeof texto));
  if (*versao == nullptr) {
    return E_OUTOFMEMORY;
  }
  std::memcpy(*versao, texto, sizeof texto);
  return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR navegador, PCWSTR dados, ICoreWebView2EnvironmentOptions* opcoes,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fim) {
  (void)navegador;
  if (fim == nullptr) {
    return E_POINTER;
  }
  // "Threading model for WebView2 apps" and the reference of
  // CreateCoreWebView2EnvironmentWithOptions: the control is COM and runs on an STA thread;
  // without COM the call fails with CO_E_NOTINITIALIZED, and a thread in the multithreaded
  // apartment cannot host it.
  APTTYPE apartamento = APTTYPE_CURRENT;
  APTTYPEQUALIFIER qualificador = APTTYPEQUALIFIER_NONE;
  if (FAILED(::CoGetApartmentType(&apartamento, &qualificador))) {
    return CO_E_NOTINITIALIZED;
  }
  if (apartamento != APTTYPE_STA && apartamento != APTTYPE_MAINSTA) {
    return RPC_E_CHANGED_MODE;
  }
  LPWSTR versao = nullptr;
  BOOL sso = FALSE;
  if (opcoes == nullptr || FAILED(opcoes->get_TargetCompatibleBrowserVersion(&versao))) {
    return E_INVALIDARG;
  }
  if (FAILED(opcoes->get_AllowSingleSignOnUsingOSPrimaryAccount(&sso))) {
    ::CoTaskMemFree(versao);
    return E_INVALIDARG;
  }
  escrever(std::wstring{L"ambiente dados="} + (dados != nullptr ? dados : L"") + L" versao=" +
           versao + L" sso=" + (sso != FALSE ? L"1" : L"0") + L"\n");
  ::CoTaskMemFree(versao);
  fim->AddRef();
  pendente = fim;
#ifdef NORVA_CARREGADOR_QUE_FALHA
  ::SetTimer(nullptr, 0, 0, completar);
#endif
  return S_OK;
}
