// The main window's layout rule and the operation that brings the window back.
#pragma once

#include "estado.h"

namespace norva {

inline constexpr double altura_da_barra = 40.0;

// The main window's inner size in logical pixels: at the first start, and the least it takes.
inline constexpr int largura_inicial = 1280;
inline constexpr int altura_inicial = 800;
inline constexpr int largura_minima = 960;
inline constexpr int altura_minima = 640;

struct retangulo {
  double x = 0;
  double y = 0;
  double largura = 0;
  double altura = 0;
};

struct disposicao {
  retangulo barra_de_titulo;
  retangulo conteudo;
};

// Logical pixels from the scale factor and the inner size in physical pixels.
disposicao calcular_disposicao(double escala, tamanho_fisico tamanho);

void ajustar_layout(const aplicativo& app);
void mostrar_janela_principal(const aplicativo& app);

}  // namespace norva
