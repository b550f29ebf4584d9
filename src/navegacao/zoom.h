// The content view's zoom levels: the usual browser steps from 30% to 300%.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace norva {

inline constexpr std::array<double, 13> niveis_de_zoom = {0.30, 0.50, 0.67, 0.80, 0.90, 1.00, 1.10,
                                                          1.25, 1.50, 1.75, 2.00, 2.50, 3.00};
inline constexpr double zoom_padrao = 1.0;

enum class passo_de_zoom { aumentar, diminuir, restaurar };

// The next level in the step's direction; a level between two steps moves to the nearer one
// on that side, and the ends stay where they are.
double aplicar_passo_de_zoom(double atual, passo_de_zoom passo);

// The levels the user chose, by host key, for this run only; hosts at the default level are
// not kept. Pages without a host (data:, about:) share one entry.
struct zoom_por_host {
  std::map<std::string, double, std::less<>> niveis;
  // Smooth scrolling reports fractions of a wheel notch.
  double rolagem_acumulada = 0;
};

// Steps the level of the page at `endereco` from `atual`, remembers it for the page's host and
// answers the new level.
double mudar_zoom(zoom_por_host& zoom, std::string_view endereco, double atual,
                  passo_de_zoom passo);

// The level that a page just committed at `endereco` gets.
double zoom_do_endereco(const zoom_por_host& zoom, std::string_view endereco);

// A smooth scroll with Ctrl held: a step once the deltas add up to a whole notch (negative is
// up, which zooms in).
std::optional<passo_de_zoom> passo_da_rolagem(zoom_por_host& zoom, double delta_y);

}  // namespace norva
