// Fuzzes the bridge's gate: a message with the wrong token, or from a view that does not show
// an embedded page, never reaches a command or a toolkit operation.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "comandos/ponte.h"
#include "plataforma_falsa.h"

namespace {

constexpr std::string_view token = "0123456789abcdef0123456789abcdef";

void atender(std::string_view mensagem, const norva::origem_embutida& paginas, norva::visao origem,
             const char* endereco, bool pode_agir) {
  norva::teste::cenario cenario{paginas};
  cenario.falsa.enderecos[norva::visao::barra_de_titulo] = endereco;
  cenario.falsa.enderecos[norva::visao::conteudo] = endereco;
  (void)norva::atender_chamada_lida(cenario.app, origem, token,
                                    nlohmann::json::parse(mensagem, nullptr, false));
  if (!pode_agir && !cenario.falsa.chamadas.empty()) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view mensagem{reinterpret_cast<const char*>(dados), tamanho};  // NOLINT
  for (const auto& paginas : norva::teste::origens_das_paginas) {
    const std::string embutida = paginas.pagina_da_barra();
    atender(mensagem, paginas, norva::visao::barra_de_titulo, embutida.c_str(), true);
    atender(mensagem, paginas, norva::visao::conteudo, "https://hub.norva.com.br/", false);
  }
  return 0;
}
