// The per-user registration of the `norva` URL scheme, as Windows registry values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace norva {

// A value under HKEY_CURRENT_USER; an empty name is the key's default value.
struct valor_de_registro {
  std::string chave;
  std::string nome;
  std::string dados;

  bool operator==(const valor_de_registro&) const = default;
};

// The program path without an extended-length prefix: "\\?\C:\x" → "C:\x",
// "\\?\UNC\servidor\pasta" → "\\servidor\pasta".
std::string sem_prefixo_estendido(std::string_view caminho);

// The values written at every start, in order, for the running program's path.
std::vector<valor_de_registro> tabela_de_registro(std::string_view caminho_do_programa);

}  // namespace norva
