// Fuzzes config.json reading: any file content gives an accepted hub address or nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "hub_url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view conteudo{reinterpret_cast<const char*>(dados),  // NOLINT: bytes as read
                                  tamanho};
  if (const auto hub = norva::ler_config_de_texto(conteudo)) {
    // Whatever the file said, only an address in hub form comes out.
    if (norva::normalizar_hub_url(*hub) != hub) {
      std::fprintf(stderr, "endereço fora da forma: %s\n", hub->c_str());
      std::abort();
    }
  }
  return 0;
}
