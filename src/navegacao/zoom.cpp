// Steps between the content view's zoom levels.
#include "navegacao/zoom.h"

#include <algorithm>
#include <cmath>

#include "chaves.h"
#include "url/url.h"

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

namespace {

std::string host_de(std::string_view endereco) {
  const auto registro = url::parse(endereco);
  const auto host = registro ? chave_de_host(*registro) : std::nullopt;
  return host.value_or("");
}

}  // namespace

double mudar_zoom(zoom_por_host& zoom, std::string_view endereco, double atual,
                  passo_de_zoom passo) {
  const double nivel = aplicar_passo_de_zoom(atual, passo);
  const std::string host = host_de(endereco);
  if (nivel == zoom_padrao) {
    zoom.niveis.erase(host);
  } else {
    zoom.niveis[host] = nivel;
  }
  return nivel;
}

double zoom_do_endereco(const zoom_por_host& zoom, std::string_view endereco) {
  const auto nivel = zoom.niveis.find(host_de(endereco));
  return nivel != zoom.niveis.end() ? nivel->second : zoom_padrao;
}

std::optional<passo_de_zoom> passo_da_rolagem(zoom_por_host& zoom, double delta_y) {
  if (!std::isfinite(delta_y)) {
    return std::nullopt;
  }
  zoom.rolagem_acumulada += delta_y;
  if (zoom.rolagem_acumulada > -1 && zoom.rolagem_acumulada < 1) {
    return std::nullopt;
  }
  const auto passo = zoom.rolagem_acumulada < 0 ? passo_de_zoom::aumentar : passo_de_zoom::diminuir;
  zoom.rolagem_acumulada = 0;
  return passo;
}

}  // namespace norva
