// The machine's copy gives way to the user's own.
#include "plataforma/windows/copias.h"

#include "nucleo.h"

namespace norva {

namespace {

std::string_view sem_barras_no_fim(std::string_view pasta) {
  while (!pasta.empty() && (pasta.back() == '\\' || pasta.back() == '/')) {
    pasta.remove_suffix(1);
  }
  return pasta;
}

bool mesma_pasta(std::string_view a, std::string_view b) {
  a = sem_barras_no_fim(a);
  b = sem_barras_no_fim(b);
  if (a.size() != b.size()) {
    return false;
  }
  auto minuscula = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    const bool barra_a = a[i] == '\\' || a[i] == '/';
    const bool barra_b = b[i] == '\\' || b[i] == '/';
    if (barra_a != barra_b || (!barra_a && minuscula(a[i]) != minuscula(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string chave_de_desinstalacao() {
  return R"(Software\Microsoft\Windows\CurrentVersion\Uninstall\)" +
         std::string{identidade::identificador};
}

std::optional<std::string> copia_do_usuario_que_vence(
    std::string_view programa, std::optional<std::string_view> pasta_da_maquina,
    std::optional<std::string_view> pasta_do_usuario) {
  const auto barra = programa.find_last_of("\\/");
  if (barra == std::string_view::npos || !pasta_da_maquina || !pasta_do_usuario ||
      sem_barras_no_fim(*pasta_da_maquina).empty() ||
      sem_barras_no_fim(*pasta_do_usuario).empty()) {
    return std::nullopt;
  }
  const std::string_view pasta = programa.substr(0, barra);
  if (!mesma_pasta(pasta, *pasta_da_maquina) || mesma_pasta(*pasta_do_usuario, *pasta_da_maquina)) {
    return std::nullopt;
  }
  return std::string{sem_barras_no_fim(*pasta_do_usuario)} + "\\norva.exe";
}

}  // namespace norva
