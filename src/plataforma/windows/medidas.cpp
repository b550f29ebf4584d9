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

abertura calcular_abertura(const estado_da_janela* salvo, double escala,
                           const retangulo_de_tela& area_principal,
                           std::span<const retangulo_de_tela> areas) {
  retangulo_de_tela pedido;
  if (salvo != nullptr) {
    pedido = {salvo->x_anterior, salvo->y_anterior, para_fisico(salvo->largura, escala),
              para_fisico(salvo->altura, escala)};
  } else {
    const int largura = para_fisico(largura_inicial, escala);
    const int altura = para_fisico(altura_inicial, escala);
    // Centred with the size that fits; a larger one starts at the area's corner.
    pedido = {area_principal.x + std::max(0, (area_principal.largura - largura) / 2),
              area_principal.y + std::max(0, (area_principal.altura - altura) / 2), largura,
              altura};
  }
  // The rule falls back on its first area: the nearest one first.
  std::vector<retangulo_de_tela> ordenadas(areas.begin(), areas.end());
  if (const auto proxima = area_mais_proxima(pedido, areas); proxima && !ordenadas.empty()) {
    ordenadas.insert(ordenadas.begin(), *proxima);
  }
  return {manter_em_monitor_visivel(pedido, ordenadas, tamanho_minimo(escala)),
          salvo != nullptr && salvo->maximizada};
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

std::optional<retangulo_de_tela> area_mais_proxima(const retangulo_de_tela& janela,
                                                   std::span<const retangulo_de_tela> areas) {
  // How far apart along one axis two spans are; less than 0 by how much they overlap. In double:
  // a saved file's values may be anything an int holds.
  const auto distancia = [](double a, double tamanho_a, double b, double tamanho_b) {
    return std::max(a, b) - std::min(a + tamanho_a, b + tamanho_b);
  };
  const retangulo_de_tela* melhor = nullptr;
  double menor = 0;
  for (const auto& area : areas) {
    const double dx = distancia(janela.x, janela.largura, area.x, area.largura);
    const double dy = distancia(janela.y, janela.altura, area.y, area.altura);
    // Overlapping: the larger the common area, the nearer; apart: the squared gap.
    const double d = dx < 0 && dy < 0 ? -(dx * dy)
                                      : std::max(dx, 0.0) * std::max(dx, 0.0) +
                                            std::max(dy, 0.0) * std::max(dy, 0.0);
    if (melhor == nullptr || d < menor) {
      melhor = &area;
      menor = d;
    }
  }
  return melhor != nullptr ? std::optional{*melhor} : std::nullopt;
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
