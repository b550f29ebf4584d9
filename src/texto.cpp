// Trimming of Unicode White_Space, aware of UTF-8.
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

}  // namespace norva
