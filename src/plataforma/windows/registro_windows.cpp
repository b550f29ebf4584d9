// The URL scheme's registry values for the Windows build.
#include "plataforma/windows/registro_windows.h"

#include "nucleo.h"

namespace norva {

namespace {

bool comeca_com_sem_caixa(std::string_view texto, std::string_view inicio) {
  if (texto.size() < inicio.size()) {
    return false;
  }
  for (std::size_t i = 0; i < inicio.size(); ++i) {
    auto minuscula = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (minuscula(texto[i]) != minuscula(inicio[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string sem_prefixo_estendido(std::string_view caminho) {
  constexpr std::string_view unc = R"(\\?\UNC\)";
  constexpr std::string_view estendido = R"(\\?\)";
  if (comeca_com_sem_caixa(caminho, unc)) {
    return "\\\\" + std::string{caminho.substr(unc.size())};
  }
  if (caminho.starts_with(estendido)) {
    return std::string{caminho.substr(estendido.size())};
  }
  return std::string{caminho};
}

std::vector<valor_de_registro> tabela_de_registro(std::string_view caminho_do_programa) {
  const std::string chave = "Software\\Classes\\" + std::string{identidade::esquema};
  const std::string programa = sem_prefixo_estendido(caminho_do_programa);
  return {
      {chave, "", "URL:" + std::string{identidade::identificador} + " protocol"},
      {chave, "URL Protocol", ""},
      {chave + R"(\DefaultIcon)", "", programa + ",0"},
      {chave + R"(\shell\open\command)", "", "\"" + programa + R"(" "%1")"},
  };
}

}  // namespace norva
