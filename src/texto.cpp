// UTF-8 text helpers: White_Space trimming and well-formedness.
#include "texto.h"

#include <cstddef>

namespace norva {

namespace {

// Length in bytes of the White_Space character that starts at `i`, or 0.
std::size_t espaco_em(std::string_view t, std::size_t i) {
  auto byte = [&](std::size_t k) { return k < t.size() ? static_cast<unsigned char>(t[k]) : 0U; };
  const unsigned b0 = byte(i);
  if ((b0 >= 0x09 && b0 <= 0x0D) || b0 == 0x20) return 1;
  const unsigned b1 = byte(i + 1);
  if (b0 == 0xC2 && (b1 == 0x85 || b1 == 0xA0)) return 2;
  const unsigned b2 = byte(i + 2);
  if (b0 == 0xE1 && b1 == 0x9A && b2 == 0x80) return 3;  // U+1680
  if (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80) return 3;  // U+3000
  if (b0 == 0xE2 && b1 == 0x80) {
    // U+2000..U+200A, U+2028, U+2029, U+202F
    if ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF) return 3;
  }
  if (b0 == 0xE2 && b1 == 0x81 && b2 == 0x9F) return 3;  // U+205F
  return 0;
}

// Length of the White_Space character that ends just before `fim`, or 0.
std::size_t espaco_antes(std::string_view t, std::size_t fim) {
  for (std::size_t n = 1; n <= 3 && n <= fim; ++n) {
    if (espaco_em(t.substr(0, fim), fim - n) == n) return n;
  }
  return 0;
}

}  // namespace

std::string_view aparar_espacos(std::string_view texto) {
  std::size_t inicio = 0;
  while (std::size_t n = espaco_em(texto, inicio)) inicio += n;
  std::size_t fim = texto.size();
  while (fim > inicio) {
    const std::size_t n = espaco_antes(texto, fim);
    if (n == 0) break;
    fim -= n;
  }
  return texto.substr(inicio, fim - inicio);
}

bool eh_utf8_valido(std::string_view texto) {
  std::size_t i = 0;
  while (i < texto.size()) {
    const auto b0 = static_cast<unsigned char>(texto[i]);
    std::size_t extras = 0;
    unsigned minimo = 0x80;  // lowest second byte allowed
    unsigned maximo = 0xBF;  // highest second byte allowed
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    if (b0 >= 0xC2 && b0 <= 0xDF) {
      extras = 1;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
      extras = 2;
      if (b0 == 0xE0) minimo = 0xA0;  // overlong
      if (b0 == 0xED) maximo = 0x9F;  // surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
      extras = 3;
      if (b0 == 0xF0) minimo = 0x90;  // overlong
      if (b0 == 0xF4) maximo = 0x8F;  // above U+10FFFF
    } else {
      return false;
    }
    if (texto.size() - i <= extras) return false;
    for (std::size_t k = 1; k <= extras; ++k) {
      const auto b = static_cast<unsigned char>(texto[i + k]);
      const unsigned baixo = k == 1 ? minimo : 0x80;
      const unsigned alto = k == 1 ? maximo : 0xBF;
      if (b < baixo || b > alto) return false;
    }
    i += extras + 1;
  }
  return true;
}

}  // namespace norva
