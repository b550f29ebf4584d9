// Fuzzes the window state file reader: whatever the file holds, the windows read from it come
// back the same once written and read again, and each opens where it stays put.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "estado_da_janela.h"

namespace {

// The main window's minimum inner size, and a work area below a panel.
constexpr norva::retangulo_de_tela minimo{0, 0, 960, 640};
constexpr std::array areas{norva::retangulo_de_tela{0, 27, 1920, 1053}};

[[noreturn]] void falhar(const char* motivo) {
  std::fprintf(stderr, "%s\n", motivo);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view texto{reinterpret_cast<const char*>(dados), tamanho};  // NOLINT
  const auto estados = norva::ler_estados(texto);
  if (norva::ler_estados(norva::escrever_estados(estados)) != estados) {
    falhar("estados escritos e lidos de novo mudaram");
  }
  for (const auto& [rotulo, estado] : estados) {
    if (estado.largura < 1 || estado.altura < 1) {
      falhar("entrada lida com tamanho vazio");
    }
    const norva::retangulo_de_tela salvo{estado.x, estado.y, estado.largura, estado.altura};
    const auto aberta = norva::manter_em_monitor_visivel(salvo, areas, minimo);
    if (aberta.largura < minimo.largura || aberta.altura < minimo.altura) {
      falhar("janela aberta abaixo do tamanho mínimo");
    }
    // A window opened where the rule put it is reachable already: it stays.
    if (norva::manter_em_monitor_visivel(aberta, areas, minimo) != aberta) {
      falhar("janela aberta num lugar de onde a regra a tira");
    }
  }
  return 0;
}
