// The options of the WebView2 environment: our own COM object, since the SDK's needs WRL.
#pragma once

#include <WebView2.h>

#include <string>
#include <vector>

#include "plataforma/windows/com.h"

namespace norva::windows {

// The SDK version that the program is built against; the loader picks a runtime at least that
// new, as the SDK's own options object would ask.
inline constexpr wchar_t versao_do_sdk[] = L"138.0.3351.48";

// No extra browser arguments, the system's language, single sign-on with the Windows account
// unless a policy turns it off, and the embedded pages' scheme registered (through
// ICoreWebView2EnvironmentOptions4 of the same object): a secure context with a host, which
// only its own origin may ask for with an Origin header.
com_ptr<ICoreWebView2EnvironmentOptions> criar_opcoes_do_ambiente();

// A registration of a custom scheme, as the SDK's own class would hold it.
com_ptr<ICoreWebView2CustomSchemeRegistration> criar_registro_de_esquema(
    const std::wstring& esquema, bool seguro, const std::vector<std::wstring>& origens_permitidas,
    bool com_autoridade);

}  // namespace norva::windows
