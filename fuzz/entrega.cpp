// Fuzzes the hand-over decoder: any bytes under either tag decode; a message of the current
// form survives encoding again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "plataforma/windows/instancia_unica.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view mensagem{reinterpret_cast<const char*>(dados), tamanho};  // NOLINT
  const auto atual = norva::decodificar_passagem(norva::etiqueta_de_passagem, mensagem);
  if (!atual) {
    std::abort();
  }
  const auto de_novo =
      norva::decodificar_passagem(norva::etiqueta_de_passagem, norva::codificar_passagem(*atual));
  if (de_novo != atual) {
    std::abort();
  }
  (void)norva::decodificar_passagem(norva::etiqueta_de_passagem_antiga, mensagem);
  if (norva::decodificar_passagem(7, mensagem)) {
    std::abort();
  }
  return 0;
}
