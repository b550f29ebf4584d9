// Fuzzes the policy file: any content gives an address in hub form or nothing, and every
// report is one line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "hub_url.h"
#include "politicas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view conteudo{reinterpret_cast<const char*>(dados),  // NOLINT: bytes as read
                                  tamanho};
  const std::vector<norva::fonte_de_politicas> fontes{
      norva::ler_politicas_json(conteudo, "/etc/norva/politicas.json")};
  const auto avisar = [](std::string_view linha) {
    if (linha.find('\n') != std::string_view::npos || !linha.starts_with("Norva: ")) {
      std::fprintf(stderr, "relato fora da forma: %.*s\n", static_cast<int>(linha.size()),
                   linha.data());
      std::abort();
    }
  };
  if (const auto hub = norva::hub_url_das_politicas(fontes, avisar)) {
    if (norva::normalizar_hub_url(hub->endereco) != hub->endereco) {
      std::fprintf(stderr, "endereço fora da forma: %s\n", hub->endereco.c_str());
      std::abort();
    }
  }
  static_cast<void>(norva::sso_com_conta_do_windows(fontes, avisar));
  return 0;
}
