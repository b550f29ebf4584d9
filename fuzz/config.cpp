// Fuzzes config.json reading: any file content gives an accepted hub address or nothing.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "hub_url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  static const std::filesystem::path arquivo =
      std::filesystem::temp_directory_path() / ("norva-fuzz-config-" + std::to_string(getpid()));
  {
    std::ofstream saida{arquivo, std::ios::binary | std::ios::trunc};
    saida.write(reinterpret_cast<const char*>(dados),  // NOLINT: bytes as written
                static_cast<std::streamsize>(tamanho));
  }
  std::filesystem::permissions(
      arquivo, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  if (const auto hub = norva::ler_config(arquivo)) {
    // Whatever the file said, only an address in hub form comes out.
    if (norva::normalizar_hub_url(*hub) != hub) {
      std::fprintf(stderr, "endereço fora da forma: %s\n", hub->c_str());
      std::abort();
    }
  }
  return 0;
}
