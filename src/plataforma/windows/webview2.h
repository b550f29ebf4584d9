// Finding the WebView2 runtime through the SDK's loader, which ships beside the program.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "nucleo.h"
#include "plataforma.h"

namespace norva::windows {

// An HRESULT as support looks it up: 0x80070005.
inline std::string codigo_hexadecimal(long codigo) {
  char texto[16] = {};
  std::snprintf(texto, sizeof texto, "0x%08lX", static_cast<unsigned long>(codigo));
  return texto;
}

// A runtime is installed but its environment or a view would not start: the HRESULT, so that
// support can look it up.
inline std::string texto_runtime_falhou(long codigo) {
  return std::string{textos::runtime_nao_iniciou} + codigo_hexadecimal(codigo) +
         std::string{textos::runtime_nao_iniciou_fim};
}

// The version of the WebView2 runtime that the loader in `pasta_do_programa` finds, or the
// reason, in words for the user, why there is none. Loaded at run time, so that a missing
// loader or runtime is an error the program reports, not one that stops it from starting.
resultado<std::string> versao_do_runtime(const std::filesystem::path& pasta_do_programa);

}  // namespace norva::windows
