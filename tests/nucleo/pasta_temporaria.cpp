// Temporary directories for the file tests.
#include "pasta_temporaria.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <system_error>

namespace norva::teste {

pasta_temporaria::pasta_temporaria() {
  namespace fs = std::filesystem;
  // create_directory fails on a name that exists, so the folder it makes is this test's.
  std::random_device aleatorio;
  for (int tentativa = 0; tentativa < 100; ++tentativa) {
    auto candidata = fs::temp_directory_path() / ("norva-teste-" + std::to_string(aleatorio()));
    std::error_code erro;
    if (fs::create_directory(candidata, erro)) {
      fs::permissions(candidata, fs::perms::owner_all, fs::perm_options::replace, erro);
      caminho = std::move(candidata);
      return;
    }
  }
  std::abort();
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
  std::filesystem::permissions(
      arquivo, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
      std::filesystem::perm_options::replace);
  return arquivo;
}

std::optional<std::string> ler_arquivo_comum(const std::filesystem::path& arquivo,
                                             std::size_t limite) {
  std::error_code erro;
  if (!std::filesystem::is_regular_file(arquivo, erro)) {
    return std::nullopt;
  }
  std::ifstream entrada{arquivo, std::ios::binary};
  std::string conteudo{std::istreambuf_iterator<char>{entrada}, std::istreambuf_iterator<char>{}};
  if (!entrada.eof() && entrada.fail()) {
    return std::nullopt;
  }
  if (conteudo.size() > limite) {
    return std::nullopt;
  }
  return conteudo;
}

}  // namespace norva::teste
