// Connecting GObject signals to typed handlers, and the one boundary that no exception crosses.
#pragma once

#include <glib-object.h>

#include <cstdio>
#include <exception>
#include <type_traits>

namespace norva::gtk {

// Connects a handler whose parameters are the signal's own, with `dados` last.
template <class F>
gulong ligar(gpointer objeto, const char* sinal, F* manipulador, gpointer dados) {
  static_assert(std::is_function_v<F>, "a plain function, not a lambda with captures");
  return g_signal_connect(objeto, sinal, reinterpret_cast<GCallback>(manipulador), dados);
}

// What a signal handler threw: a rule that fails leaves things as they are, as the shell's
// failures are best effort. A debug build says what it caught.
inline void relatar_excecao([[maybe_unused]] const char* onde) noexcept {
#ifndef NDEBUG
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "norva: exceção em %s: %s\n", onde, e.what());
  } catch (...) {
    std::fprintf(stderr, "norva: exceção em %s\n", onde);
  }
#endif
}

// Runs a handler's body; anything it throws stops here and the handler answers `se_falhar`.
template <class R, class F>
R protegido(const char* onde, R se_falhar, F&& corpo) noexcept {
  try {
    return corpo();
  } catch (...) {
    relatar_excecao(onde);
    return se_falhar;
  }
}

template <class F>
void protegido(const char* onde, F&& corpo) noexcept {
  try {
    corpo();
  } catch (...) {
    relatar_excecao(onde);
  }
}

}  // namespace norva::gtk
