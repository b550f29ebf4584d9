// The main window's layout rule, the layout pass and bringing the window back.
#include "janela.h"

#include <algorithm>
#include <cmath>

namespace norva {

disposicao calcular_disposicao(double escala, tamanho_fisico tamanho) {
  const double largura = std::max(tamanho.largura / escala, 1.0);
  const double altura = tamanho.altura / escala;
  disposicao d;
  d.barra_de_titulo = {0, 0, largura, altura_da_barra};
  d.conteudo = {0, altura_da_barra, largura, std::max(altura - altura_da_barra, 1.0)};
  return d;
}

namespace {

void posicionar(const plataforma& sistema, visao v, const retangulo& r) {
  if (!sistema.tem_visao(v)) {
    return;
  }
  sistema.mover_visao(v, r.x, r.y);
  sistema.redimensionar_visao(v, r.largura, r.altura);
}

}  // namespace

void ajustar_layout(const aplicativo& app) {
  const plataforma& sistema = app.sistema;
  const auto escala = sistema.fator_de_escala();
  // A scale of zero or less is no reading at all: dividing by it would give endless sizes.
  if (!escala || !std::isfinite(*escala) || *escala <= 0) {
    return;
  }
  const auto tamanho = sistema.tamanho_interno();
  if (!tamanho) {
    return;
  }
  const disposicao d = calcular_disposicao(*escala, *tamanho);
  posicionar(sistema, visao::barra_de_titulo, d.barra_de_titulo);
  posicionar(sistema, visao::conteudo, d.conteudo);
  const auto maximizada = sistema.esta_maximizada();
  if (!maximizada) {
    return;
  }
  sistema.transmitir("norva-max", *maximizada ? "true" : "false");
}

void mostrar_janela_principal(const aplicativo& app) {
  const plataforma& sistema = app.sistema;
  if (!sistema.tem_janela()) {
    return;
  }
  sistema.desminimizar();
  sistema.mostrar();
  sistema.focar();
  ajustar_layout(app);
}

}  // namespace norva
