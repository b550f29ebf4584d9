// Text at the Win32 boundary: UTF-16 for every wide call, UTF-8 everywhere inside.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace norva::windows {

// Bytes that are not valid UTF-8 become U+FFFD.
std::wstring utf8_para_utf16(std::string_view texto);

// nullopt for text that is not valid UTF-16 (a lone surrogate), which Win32 names and
// environment values may hold.
std::optional<std::string> utf16_para_utf8(std::wstring_view texto);

}  // namespace norva::windows
