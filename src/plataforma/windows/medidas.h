// The main window's measures between the logical pixels that the rules and the state file
// speak and the physical pixels of the desktop that Win32 speaks.
#pragma once

#include <windows.h>

#include <optional>
#include <span>

#include "nucleo.h"

namespace norva::windows {

// Logical pixels at `escala` in physical ones, rounded and kept in an int.
int para_fisico(double logico, double escala);

// A view's rectangle in physical pixels: each edge rounded on its own, so that views that
// meet in logical pixels meet in physical ones and the last one reaches the window's edge.
RECT retangulo_fisico(const retangulo& r, double escala);

// The title bar page's maximise button at a window `largura_logica` wide, in logical pixels:
// titlebar.css puts its window buttons, 46 × 40 each, at the bar's right end, the close button
// last.
retangulo botao_de_maximizar(double largura_logica);

// The main window's least size, in physical pixels at `escala`.
retangulo_de_tela tamanho_minimo(double escala);

// The edge of a monitor along which a taskbar that hides itself lies.
enum class borda_da_tela { esquerda, topo, direita, base };

// Where a maximised window lies on its monitor, in desktop pixels: the work area, less one pixel
// along the edge of a taskbar that hides itself, which a window over the whole monitor would
// keep from coming out.
retangulo_de_tela area_maximizada(const retangulo_de_tela& trabalho,
                                  std::optional<borda_da_tela> barra_oculta);

// The monitor that `janela` lies on most among `areas`, else the nearest one; nothing when there
// is none.
std::optional<retangulo_de_tela> area_mais_proxima(const retangulo_de_tela& janela,
                                                   std::span<const retangulo_de_tela> areas);

struct abertura {
  // Desktop pixels; with no frame of its own the window's outer size is its inner size.
  retangulo_de_tela retangulo;
  bool maximizada = false;
};

// Where and how large the main window opens at `escala`: the saved entry (a logical size at a
// desktop position), or the first size centred in `area_principal`; either kept on a visible
// monitor of `areas`. A saved place that no monitor shows any more comes onto the nearest one.
abertura calcular_abertura(const estado_da_janela* salvo, double escala,
                           const retangulo_de_tela& area_principal,
                           std::span<const retangulo_de_tela> areas);

// A reading of the window seen at `janela` (desktop pixels) at `escala`, in the state file's
// units: its place in desktop pixels, its size in logical ones.
amostra_da_janela amostra_em(const retangulo_de_tela& janela, double escala, bool maximizada);

}  // namespace norva::windows
