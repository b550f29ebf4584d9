// Converts the main window's measures between logical and physical pixels and places it.
#include "plataforma/windows/medidas.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
  return {manter_em_monitor_visivel(pedido, areas, tamanho_minimo(escala)),
          salvo != nullptr && salvo->maximizada};
}

void registrar_medidas(estado_da_janela& e, const retangulo_de_tela& janela, double escala,
                       bool maximizada) {
  e.x = janela.x;
  e.y = janela.y;
  e.maximizada = maximizada;
  if (maximizada || !(escala > 0)) {
    return;
  }
  e.largura = std::max(1, para_int(janela.largura / escala));
  e.altura = std::max(1, para_int(janela.altura / escala));
  e.x_anterior = janela.x;
  e.y_anterior = janela.y;
}

}  // namespace norva::windows
