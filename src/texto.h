// Small text helpers the rules share.
#pragma once

#include <string_view>

namespace norva {

// The part of `texto` left after removing Unicode White_Space characters from both ends.
// Bytes that are not valid UTF-8 count as text, never as space.
std::string_view aparar_espacos(std::string_view texto);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool eh_utf8_valido(std::string_view texto);

}  // namespace norva
