// 32 bytes from the system's random number generator, written as hex.
#include "plataforma/windows/token.h"

#include <windows.h>
// After windows.h, which it needs.
#include <bcrypt.h>

#include <array>

namespace norva::windows {

std::optional<std::string> gerar_token() {
  std::array<unsigned char, 32> bytes{};
  if (!BCRYPT_SUCCESS(::BCryptGenRandom(nullptr, bytes.data(), static_cast<ULONG>(bytes.size()),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
    return std::nullopt;
  }
  static constexpr char digitos[] = "0123456789abcdef";
  std::string token;
  for (const unsigned char b : bytes) {
    token += digitos[b >> 4U];
    token += digitos[b & 0x0fU];
  }
  return token;
}

}  // namespace norva::windows
