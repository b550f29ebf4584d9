// Fuzzes what the frames' script world posts, one message a line, and the navigations and
// windows for the address each names through the two-stage rules: any text is handled or
// ignored, never a crash, and the lists stay bounded.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "navegacao/duas_etapas.h"
#include "plataforma_falsa.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  std::string_view resto{reinterpret_cast<const char*>(dados), tamanho};  // NOLINT
  norva::teste::cenario cenario;
  const norva::gancho_de_conteudo gancho{cenario.app, cenario.estado.origem_do_hub};
  norva::navegacoes_em_duas_etapas e;
  norva::seguimento_de_carga carga;
  norva::instante agora{};
  std::uint64_t pedido = 0;
  while (!resto.empty()) {
    const auto fim = resto.find('\n');
    const std::string_view linha = resto.substr(0, fim);
    resto.remove_prefix(fim == std::string_view::npos ? resto.size() : fim + 1);
    agora += std::chrono::milliseconds{linha.size() % 7};
    const auto anuncio = norva::ler_anuncio(linha);
    if (!anuncio) {
      continue;
    }
    const std::string endereco = anuncio->endereco;
    norva::anotar_anuncio(e.anuncios, *anuncio, agora);
    const bool principal = (linha.size() & 1U) != 0;
    static_cast<void>(norva::decidir_acao(
        e, gancho, carga,
        norva::acao_vista{endereco, norva::via_de_navegacao::topo, norva::tipo_de_acao::link,
                          principal, false, endereco},
        false, agora));
    static_cast<void>(norva::iniciar_pedido(e, gancho, ++pedido, endereco, principal));
    static_cast<void>(norva::decidir_resposta(e, gancho, endereco, principal, pedido, agora));
    static_cast<void>(norva::decidir_janela(e, gancho, endereco, principal, agora));
  }
  if (e.anuncios.recentes.size() > norva::maximo_de_anuncios ||
      e.deixadas_passar.size() > norva::maximo_de_acoes_deixadas_passar) {
    std::abort();
  }
  return 0;
}
