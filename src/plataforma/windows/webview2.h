// Finding the WebView2 runtime through the SDK's loader, which ships beside the program.
#pragma once

#include <filesystem>
#include <string>

#include "resultado.h"

namespace norva::windows {

// The version of the WebView2 runtime that the loader in `pasta_do_programa` finds, or the
// reason, in words for the user, why there is none. Loaded at run time, so that a missing
// loader or runtime is an error the program reports, not one that stops it from starting.
resultado<std::string> versao_do_runtime(const std::filesystem::path& pasta_do_programa);

}  // namespace norva::windows
