// The options of the WebView2 environment: our own COM object, since the SDK's needs WRL.
#pragma once

#include <WebView2.h>

#include "plataforma/windows/com.h"

namespace norva::windows {

// The SDK version that the program is built against; the loader picks a runtime at least that
// new, as the SDK's own options object would ask.
inline constexpr wchar_t versao_do_sdk[] = L"138.0.3351.48";

// No extra browser arguments, the system's language, single sign-on with the Windows account
// unless a policy turns it off.
com_ptr<ICoreWebView2EnvironmentOptions> criar_opcoes_do_ambiente();

}  // namespace norva::windows
