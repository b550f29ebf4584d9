// A bridge message as the gate reads it: the text that the bridge's script world posted.
#pragma once

#include <jsc/jsc.h>

#include <cstddef>
#include <optional>
#include <string>

namespace norva::gtk {

// The bridge world's half refuses a call longer than this many UTF-16 code units (its limit
// and margin); its UTF-8 text is at most three bytes a unit.
inline constexpr std::size_t maximo_de_bytes_da_mensagem = std::size_t{3} * (65536 + 256);

// The call's JSON text. The world's half posts it as one string, so anything else (an object,
// a number) is refused unread, and a string's size is known before any of it is copied.
std::optional<std::string> mensagem_para_texto(JSCValue* mensagem);

}  // namespace norva::gtk
