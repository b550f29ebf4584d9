// Converts the main window's measures between logical and physical pixels and places it.
#include "plataforma/windows/medidas.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace norva::windows {

namespace {

int para_int(double valor) {
  constexpr double menor = std::numeric_limits<int>::min();
  constexpr double maior = std::numeric_limits<int>::max();
  if (!std::isfinite(valor)) {
    return 0;
  }
  return static_cast<int>(std::clamp(std::round(valor), menor, maior));
}

}  // namespace

int para_fisico(double logico, double escala) { return para_int(logico * escala); }

RECT retangulo_fisico(const retangulo& r, double escala) {
  RECT fisico{};
  fisico.left = para_fisico(r.x, escala);
  fisico.top = para_fisico(r.y, escala);
  fisico.right = para_fisico(r.x + r.largura, escala);
  fisico.bottom = para_fisico(r.y + r.altura, escala);
  return fisico;
}

retangulo botao_de_maximizar(double largura_logica) {
  constexpr double largura_do_botao = 46;
  return {std::max(largura_logica - 2 * largura_do_botao, 0.0), 0, largura_do_botao,
          altura_da_barra};
}

retangulo_de_tela tamanho_minimo(double escala) {
  return {0, 0, para_fisico(largura_minima, escala), para_fisico(altura_minima, escala)};
}

retangulo_de_tela area_maximizada(const retangulo_de_tela& trabalho,
                                  std::optional<borda_da_tela> barra_oculta) {
  retangulo_de_tela area = trabalho;
  if (!barra_oculta) {
    return area;
  }
  switch (*barra_oculta) {
    case borda_da_tela::esquerda:
      area.x += 1;
      area.largura -= 1;
      break;
    case borda_da_tela::topo:
      area.y += 1;
      area.altura -= 1;
      break;
    case borda_da_tela::direita:
      area.largura -= 1;
      break;
    case borda_da_tela::base:
      area.altura -= 1;
      break;
  }
  return area;
}

amostra_da_janela amostra_em(const retangulo_de_tela& janela, double escala, bool maximizada) {
  amostra_da_janela a;
  a.mapeada = true;
  a.x = janela.x;
  a.y = janela.y;
  a.maximizada = maximizada;
  // A scale that is none gives no size: the entry keeps the one it had.
  a.estado_conhecido = escala > 0;
  if (a.estado_conhecido) {
    a.largura = std::max(1, para_int(janela.largura / escala));
    a.altura = std::max(1, para_int(janela.altura / escala));
  }
  return a;
}

}  // namespace norva::windows
