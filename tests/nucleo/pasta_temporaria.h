// A fresh directory for one test, removed with everything in it afterwards.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace norva::teste {

struct pasta_temporaria {
  pasta_temporaria();
  ~pasta_temporaria();
  pasta_temporaria(const pasta_temporaria&) = delete;
  pasta_temporaria& operator=(const pasta_temporaria&) = delete;

  // Writes `conteudo` to `relativo` (creating folders on the way), mode 0600.
  std::filesystem::path escrever(const std::filesystem::path& relativo,
                                 std::string_view conteudo) const;

  std::filesystem::path caminho;
};

// A file reader for rules that read through the platform: the file's bytes when it exists
// and holds at most `limite` of them, with no trust checks (those are the platform's).
std::optional<std::string> ler_arquivo_comum(const std::filesystem::path& arquivo,
                                             std::size_t limite);

}  // namespace norva::teste
