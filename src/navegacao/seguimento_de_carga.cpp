// Follows one content-view load from its navigation decision to its finish.
#include "navegacao/seguimento_de_carga.h"

#include <algorithm>
#include <utility>

namespace norva {

void liberar_navegacao(seguimento_de_carga& s, std::string endereco) {
  s.endereco_liberado = std::move(endereco);
  s.acao_adiada = false;
}

void adiar_navegacao(seguimento_de_carga& s, std::string endereco) {
  s.endereco_liberado.reset();
  if (s.adiadas.size() >= maximo_de_adiadas) {
    s.adiadas.erase(s.adiadas.begin());
  }
  std::string origem = endereco;
  s.adiadas.push_back({std::move(endereco), std::move(origem)});
}

bool adiar_redirecionamento(seguimento_de_carga& s, std::string endereco) {
  if (s.adiadas.empty()) {
    return false;
  }
  std::string origem = s.adiadas.back().origem;
  if (s.adiadas.size() >= maximo_de_adiadas) {
    s.adiadas.erase(s.adiadas.begin());
  }
  s.adiadas.push_back({std::move(endereco), std::move(origem)});
  return true;
}

std::optional<navegacao_adiada> resolver_adiada(seguimento_de_carga& s, std::string_view endereco) {
  // The newest first: a redirect back to an address already waiting belongs to the later one.
  const auto achada = std::find_if(s.adiadas.rbegin(), s.adiadas.rend(),
                                   [endereco](const auto& a) { return a.endereco == endereco; });
  if (achada == s.adiadas.rend()) {
    return std::nullopt;
  }
  navegacao_adiada resolvida = std::move(*achada);
  s.adiadas.erase(std::next(achada).base());
  return resolvida;
}

void confirmar_documento(seguimento_de_carga& s) { s.adiadas.clear(); }

std::optional<std::string> endereco_do_inicio(seguimento_de_carga& s,
                                              std::string_view endereco_da_visao) {
  // At Started the view can still report the previous page's address; the rules need the
  // address being loaded, so it comes from the navigation that was let through.
  auto liberado = std::exchange(s.endereco_liberado, std::nullopt);
  if (liberado) {
    return liberado;
  }
  if (!s.adiadas.empty() || std::exchange(s.acao_adiada, false)) {
    return std::nullopt;
  }
  return std::string{endereco_da_visao};
}

std::optional<std::string> registrar_falha(seguimento_de_carga& s, tipo_de_falha tipo,
                                           std::string_view endereco_que_falhou) {
  auto adiada = resolver_adiada(s, endereco_que_falhou);
  if (tipo == tipo_de_falha::parada) {
    s.proximo_fim = seguimento_de_carga::apos_falha::restaurar_rotulo;
    return std::nullopt;
  }
  if (adiada) {
    s.proximo_fim = seguimento_de_carga::apos_falha::calar;
    return std::move(adiada->origem);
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
    case seguimento_de_carga::apos_falha::restaurar_rotulo:
      return std::nullopt;
  }
  return std::nullopt;
}

bool fim_restaura_rotulo(const seguimento_de_carga& s) {
  return s.proximo_fim == seguimento_de_carga::apos_falha::restaurar_rotulo;
}

}  // namespace norva
