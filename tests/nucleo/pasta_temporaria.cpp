// Temporary directories for the file tests.
#include "pasta_temporaria.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace norva::teste {

pasta_temporaria::pasta_temporaria() {
  std::string modelo = (std::filesystem::temp_directory_path() / "norva-teste-XXXXXX").string();
  if (::mkdtemp(modelo.data()) == nullptr) {
    std::abort();
  }
  caminho = modelo;
}

pasta_temporaria::~pasta_temporaria() {
  std::error_code erro;
  std::filesystem::remove_all(caminho, erro);
}

std::filesystem::path pasta_temporaria::escrever(const std::filesystem::path& relativo,
                                                 std::string_view conteudo) const {
  const auto arquivo = caminho / relativo;
  std::filesystem::create_directories(arquivo.parent_path());
  std::filesystem::remove(arquivo);
  {
    std::ofstream saida{arquivo, std::ios::binary};
    saida.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
  }
  ::chmod(arquivo.c_str(), 0600);
  return arquivo;
}

}  // namespace norva::teste
