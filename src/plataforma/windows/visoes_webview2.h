// The main window's two views on WebView2: one environment, two controllers.
#pragma once

#include <filesystem>

#include "plataforma/windows/visoes.h"

namespace norva::windows {

// The loader in `pasta_do_programa` creates the environment, whose user data lives in
// %LOCALAPPDATA%\br.com.norva.app\EBWebView. Creation completes on the UI thread, through the
// message loop; until each view is ready, a navigation waits for it and placing is kept.
visoes_da_janela criar_visoes_webview2(const std::filesystem::path& pasta_do_programa);

}  // namespace norva::windows
