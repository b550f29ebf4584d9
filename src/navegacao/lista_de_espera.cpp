// Navigations waiting for their response, matched by frame and request.
#include "navegacao/lista_de_espera.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace norva {

namespace {

auto achar(lista_de_espera& l, chave_de_espera chave) {
  return std::find_if(l.entradas.begin(), l.entradas.end(),
                      [chave](const navegacao_em_espera& e) { return e.chave == chave; });
}

void limitar_subquadros(lista_de_espera& l) {
  const auto subquadros = std::count_if(l.entradas.begin(), l.entradas.end(), [](const auto& e) {
    return e.alcance == alcance_da_espera::subquadro;
  });
  if (static_cast<std::size_t>(subquadros) <= maximo_de_subquadros_em_espera) {
    return;
  }
  const auto mais_antiga = std::find_if(l.entradas.begin(), l.entradas.end(), [](const auto& e) {
    return e.alcance == alcance_da_espera::subquadro;
  });
  l.entradas.erase(mais_antiga);
}

}  // namespace

void esperar_resposta(lista_de_espera& l, chave_de_espera chave, std::string endereco,
                      alcance_da_espera alcance, iniciativa quem) {
  if (const auto achada = achar(l, chave); achada != l.entradas.end()) {
    l.entradas.erase(achada);
  }
  std::string origem = endereco;
  l.entradas.push_back({chave, std::move(endereco), std::move(origem), alcance, quem});
  limitar_subquadros(l);
}

bool redirecionar_espera(lista_de_espera& l, chave_de_espera chave, std::string endereco) {
  const auto achada = achar(l, chave);
  if (achada == l.entradas.end()) {
    return false;
  }
  achada->endereco = std::move(endereco);
  return true;
}

std::optional<navegacao_em_espera> tomar_espera(lista_de_espera& l, chave_de_espera chave) {
  const auto achada = achar(l, chave);
  if (achada == l.entradas.end()) {
    return std::nullopt;
  }
  navegacao_em_espera tomada = std::move(*achada);
  l.entradas.erase(achada);
  return tomada;
}

std::vector<navegacao_em_espera> encerrar_quadro(lista_de_espera& l, std::uint64_t quadro) {
  std::vector<navegacao_em_espera> encerradas;
  const auto fim =
      std::stable_partition(l.entradas.begin(), l.entradas.end(),
                            [quadro](const auto& e) { return e.chave.quadro != quadro; });
  std::move(fim, l.entradas.end(), std::back_inserter(encerradas));
  l.entradas.erase(fim, l.entradas.end());
  return encerradas;
}

void confirmar_documento_do_topo(lista_de_espera& l, std::uint64_t quadro_do_topo) {
  std::erase_if(l.entradas,
                [quadro_do_topo](const auto& e) { return e.chave.quadro != quadro_do_topo; });
}

decisao_da_resposta_do_topo decidir_resposta_do_topo(lista_de_espera& l, chave_de_espera chave,
                                                     bool politica_deixa_carregar) {
  if (auto espera = tomar_espera(l, chave)) {
    return {resposta_do_topo::entregar, std::move(espera->origem), espera->quem};
  }
  // Nothing of ours waits for it: only an address the view may keep loads; anything else
  // (an entry lost, a frame's navigation taken for the top level's) goes nowhere.
  return {politica_deixa_carregar ? resposta_do_topo::carregar : resposta_do_topo::recusar,
          std::nullopt,
          {}};
}

}  // namespace norva
