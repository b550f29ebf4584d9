// Follows one content-view load from its navigation decision to its finish.
#include "navegacao/seguimento_de_carga.h"

#include <utility>

namespace norva {

void liberar_navegacao(seguimento_de_carga& s, std::string endereco) {
  s.endereco_liberado = std::move(endereco);
  s.adiado_para_o_sistema.reset();
}

void adiar_navegacao(seguimento_de_carga& s, std::string endereco) {
  s.adiado_para_o_sistema = std::move(endereco);
  s.endereco_liberado.reset();
}

void resolver_adiada(seguimento_de_carga& s, std::string_view endereco) {
  if (s.adiado_para_o_sistema == endereco) {
    s.adiado_para_o_sistema.reset();
  }
}

std::optional<std::string> endereco_do_inicio(seguimento_de_carga& s,
                                              std::string_view endereco_da_visao) {
  // At Started the view can still report the previous page's address; the rules need the
  // address being loaded, so it comes from the navigation that was let through.
  auto liberado = std::exchange(s.endereco_liberado, std::nullopt);
  if (liberado) {
    return liberado;
  }
  if (s.adiado_para_o_sistema) {
    return std::nullopt;
  }
  return std::string{endereco_da_visao};
}

std::optional<std::string> registrar_falha(seguimento_de_carga& s, tipo_de_falha tipo,
                                           std::string_view endereco_que_falhou) {
  auto adiado = std::exchange(s.adiado_para_o_sistema, std::nullopt);
  if (tipo == tipo_de_falha::parada) {
    s.proximo_fim = seguimento_de_carga::apos_falha::calar;
    return std::nullopt;
  }
  if (adiado && *adiado == endereco_que_falhou) {
    s.proximo_fim = seguimento_de_carga::apos_falha::calar;
    return adiado;
  }
  s.proximo_fim = seguimento_de_carga::apos_falha::pagina_de_erro;
  return std::nullopt;
}

std::optional<std::string> endereco_do_fim(seguimento_de_carga& s,
                                           std::string_view endereco_confirmado) {
  switch (std::exchange(s.proximo_fim, seguimento_de_carga::apos_falha::relatar)) {
    case seguimento_de_carga::apos_falha::relatar:
      return std::string{endereco_confirmado};
    case seguimento_de_carga::apos_falha::pagina_de_erro:
      return std::string{endereco_da_pagina_de_erro};
    case seguimento_de_carga::apos_falha::calar:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace norva
