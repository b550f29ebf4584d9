// A value or the reason it could not be had; the shell's errors travel as these.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace norva {

// The text a page receives as the rejection, or a toolkit's description of a failure.
struct falha {
  std::string mensagem;
};

template <class T>
struct resultado {
  std::variant<T, falha> conteudo;

  resultado(T valor) : conteudo(std::in_place_index<0>, std::move(valor)) {}    // NOLINT
  resultado(falha erro) : conteudo(std::in_place_index<1>, std::move(erro)) {}  // NOLINT

  [[nodiscard]] bool ok() const { return conteudo.index() == 0; }
  [[nodiscard]] const T& valor() const { return std::get<0>(conteudo); }
  [[nodiscard]] const falha& erro() const { return std::get<1>(conteudo); }
};

// For operations that succeed with nothing to say.
using feito = resultado<std::monostate>;
inline feito sucesso() { return feito{std::monostate{}}; }

}  // namespace norva
