// The views that the executable links in: norva.exe links WebView2's
// (visoes_do_programa_webview2.cpp), the test executable the double's
// (visoes_do_programa_falsas.cpp), so that the shipped program has no way to open the double.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "plataforma/windows/visoes.h"

namespace norva::windows {

// The main window's views, or the reason, in words for the user, why there are none.
resultado<std::unique_ptr<par_de_visoes>> criar_visoes_do_programa(
    const std::filesystem::path& pasta_do_programa);

// The engine behind them, as the self-check reports it.
std::string motor_das_visoes(const std::filesystem::path& pasta_do_programa);

}  // namespace norva::windows
