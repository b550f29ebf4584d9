// The content view's zoom levels: the usual browser steps from 30% to 300%.
#pragma once

#include <array>

namespace norva {

inline constexpr std::array<double, 13> niveis_de_zoom = {0.30, 0.50, 0.67, 0.80, 0.90, 1.00, 1.10,
                                                          1.25, 1.50, 1.75, 2.00, 2.50, 3.00};
inline constexpr double zoom_padrao = 1.0;

enum class passo_de_zoom { aumentar, diminuir, restaurar };

// The next level in the step's direction; a level between two steps moves to the nearer one
// on that side, and the ends stay where they are.
double aplicar_passo_de_zoom(double atual, passo_de_zoom passo);

}  // namespace norva
