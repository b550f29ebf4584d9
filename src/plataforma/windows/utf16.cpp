// Conversions between the rules' UTF-8 and Win32's UTF-16.
#include "plataforma/windows/utf16.h"

#include <windows.h>

#include <climits>

namespace norva::windows {

std::wstring utf8_para_utf16(std::string_view texto) {
  if (texto.empty() || texto.size() > INT_MAX) {
    return {};
  }
  const int tamanho = static_cast<int>(texto.size());
  const int unidades = ::MultiByteToWideChar(CP_UTF8, 0, texto.data(), tamanho, nullptr, 0);
  if (unidades <= 0) {
    return {};
  }
  std::wstring largo(static_cast<std::size_t>(unidades), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, texto.data(), tamanho, largo.data(), unidades);
  return largo;
}

std::optional<std::string> utf16_para_utf8(std::wstring_view texto) {
  if (texto.empty()) {
    return std::string{};
  }
  if (texto.size() > INT_MAX / 3) {
    return std::nullopt;
  }
  const int tamanho = static_cast<int>(texto.size());
  // WC_ERR_INVALID_CHARS: a lone surrogate fails instead of turning into U+FFFD.
  const int bytes = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, texto.data(), tamanho,
                                          nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) {
    return std::nullopt;
  }
  std::string estreito(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, texto.data(), tamanho, estreito.data(),
                        bytes, nullptr, nullptr);
  return estreito;
}

}  // namespace norva::windows
