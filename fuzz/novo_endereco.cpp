// Fuzzes the new-address event: any payload is handled or ignored, never a crash.
#include <cstdint>
#include <string_view>

#include "entrada/link_de_entrada.h"
#include "plataforma_falsa.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view carga{reinterpret_cast<const char*>(dados), tamanho};  // NOLINT
  norva::teste::cenario cenario;
  cenario.falsa.enderecos[norva::visao::conteudo] = "https://hub.norva.com.br/";
  norva::ao_novo_endereco(cenario.app, carga);
  return 0;
}
