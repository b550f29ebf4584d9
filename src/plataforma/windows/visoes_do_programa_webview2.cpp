// norva.exe's views: WebView2's, whose runtime must be there.
#include <filesystem>
#include <string>

#include "plataforma/windows/visoes_do_programa.h"
#include "plataforma/windows/visoes_webview2.h"
#include "plataforma/windows/webview2.h"

namespace norva::windows {

resultado<std::unique_ptr<par_de_visoes>> criar_visoes_do_programa(
    const std::filesystem::path& pasta_do_programa) {
  const auto runtime = versao_do_runtime(pasta_do_programa);
  if (!runtime.ok()) {
    return runtime.erro();
  }
  return criar_visoes_webview2(pasta_do_programa);
}

std::string motor_das_visoes(const std::filesystem::path& pasta_do_programa) {
  const auto runtime = versao_do_runtime(pasta_do_programa);
  return runtime.ok() ? "Microsoft Edge WebView2 Runtime " + runtime.valor()
                      : "WebView2 Runtime ausente: " + runtime.erro().mensagem;
}

}  // namespace norva::windows
