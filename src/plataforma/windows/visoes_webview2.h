// The main window's two views on WebView2: one environment, two controllers.
#pragma once

#include <WebView2.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "plataforma/windows/eventos_webview2.h"
#include "plataforma/windows/visoes.h"

namespace norva::windows {

// The loader's CreateCoreWebView2EnvironmentWithOptions, or a stand-in for it.
using criacao_do_ambiente = std::function<HRESULT(
    PCWSTR pasta_do_navegador, PCWSTR pasta_de_dados, ICoreWebView2EnvironmentOptions* opcoes,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fim)>;

// The loader in `pasta_do_programa` creates the environment, whose user data lives in
// %LOCALAPPDATA%\br.com.norva.app\EBWebView. Creation completes on the UI thread, through the
// message loop; until each view is ready, a navigation waits for it and placing is kept.
std::unique_ptr<par_de_visoes> criar_visoes_webview2(
    const std::filesystem::path& pasta_do_programa);

// The same over `criacao` (empty: the loader is not WebView2's), the user data folder (none:
// it could not be found) and the embedded pages that `ler` gives.
std::unique_ptr<par_de_visoes> criar_visoes_webview2(criacao_do_ambiente criacao,
                                                     std::optional<std::wstring> pasta_de_dados,
                                                     leitor_de_paginas ler);

}  // namespace norva::windows
