// A fresh directory for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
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

}  // namespace norva::teste
