// Finding the WebView2 runtime through the SDK's loader, which ships beside the program.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "resultado.h"

namespace norva::windows {

// What the user is told when the runtime is missing or cannot start, and when the loader beside
// the program is not WebView2's.
inline constexpr std::string_view texto_sem_runtime =
    "o Microsoft Edge WebView2 Runtime não foi encontrado neste computador. Instale o "
    "Microsoft Edge WebView2 Runtime (https://go.microsoft.com/fwlink/p/?LinkId=2124703) e "
    "abra o Norva de novo.";
inline constexpr std::string_view texto_carregador_invalido =
    "o arquivo WebView2Loader.dll da pasta do programa não é o carregador do WebView2; instale "
    "o Norva de novo.";

// An HRESULT as support looks it up: 0x80070005.
inline std::string codigo_hexadecimal(long codigo) {
  char texto[16] = {};
  std::snprintf(texto, sizeof texto, "0x%08lX", static_cast<unsigned long>(codigo));
  return texto;
}

// A runtime is installed but its environment or a view would not start: the HRESULT, so that
// support can look it up.
inline std::string texto_runtime_falhou(long codigo) {
  return "o Microsoft Edge WebView2 Runtime está instalado, mas não iniciou (código " +
         codigo_hexadecimal(codigo) +
         "). Abra o Norva de novo; se o erro continuar, informe esse código ao suporte.";
}

// The version of the WebView2 runtime that the loader in `pasta_do_programa` finds, or the
// reason, in words for the user, why there is none. Loaded at run time, so that a missing
// loader or runtime is an error the program reports, not one that stops it from starting.
resultado<std::string> versao_do_runtime(const std::filesystem::path& pasta_do_programa);

}  // namespace norva::windows
