// Fuzzes the sign-in code extraction: a code, when found, is 1 to 128 bytes with no white
// space at its ends.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "entrada/codigo.h"
#include "texto.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view entrada{reinterpret_cast<const char*>(dados), tamanho};  // NOLINT
  if (const auto codigo = norva::extrair_codigo(entrada)) {
    if (codigo->empty() || codigo->size() > 128 || norva::aparar_espacos(*codigo) != *codigo) {
      std::abort();
    }
  }
  return 0;
}
