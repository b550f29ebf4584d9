// The test executable's views: the double, recording to the file that
// NORVA_VISOES_DE_TESTE names; no WebView2 runtime is looked for.
#include <windows.h>

#include <filesystem>
#include <string>

#include "plataforma/windows/visoes_do_programa.h"
#include "plataforma/windows/visoes_falsas.h"

namespace norva::windows {

resultado<std::unique_ptr<par_de_visoes>> criar_visoes_do_programa(
    const std::filesystem::path& /*pasta_do_programa*/) {
  wchar_t valor[MAX_PATH + 1] = {};
  const DWORD tamanho = ::GetEnvironmentVariableW(variavel_das_visoes_de_teste, valor, MAX_PATH);
  if (tamanho == 0 || tamanho >= MAX_PATH) {
    return falha{"as visões de teste precisam de NORVA_VISOES_DE_TESTE com o caminho do registro"};
  }
  return criar_visoes_falsas(std::filesystem::path{std::wstring{valor, tamanho}});
}

std::string motor_das_visoes(const std::filesystem::path& /*pasta_do_programa*/) {
  return "nenhum: as visões de teste (NORVA_VISOES_DE_TESTE) estão no lugar do WebView2";
}

}  // namespace norva::windows
