// A stand-in for the SDK's WebView2Loader.dll that finds a runtime, so that the start-up test
// sees what the program does once one is installed; Wine has none.
#include <objbase.h>
#include <windows.h>

#include <cstring>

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
