// Steps between the content view's zoom levels.
#include "navegacao/zoom.h"

#include <algorithm>
#include <cmath>

namespace norva {

namespace {

// Levels read back from the engine may differ from ours in the last digits.
constexpr double tolerancia = 0.005;

}  // namespace

double aplicar_passo_de_zoom(double atual, passo_de_zoom passo) {
  if (!std::isfinite(atual) || atual <= 0) {
    atual = zoom_padrao;
  }
  switch (passo) {
    case passo_de_zoom::restaurar:
      return zoom_padrao;
    case passo_de_zoom::aumentar:
      for (const double nivel : niveis_de_zoom) {
        if (nivel > atual + tolerancia) {
          return nivel;
        }
      }
      return niveis_de_zoom.back();
    case passo_de_zoom::diminuir: {
      const auto menor = std::find_if(niveis_de_zoom.rbegin(), niveis_de_zoom.rend(),
                                      [atual](double nivel) { return nivel < atual - tolerancia; });
      return menor != niveis_de_zoom.rend() ? *menor : niveis_de_zoom.front();
    }
  }
  return zoom_padrao;
}

}  // namespace norva
