// A bridge message as the gate reads it: the engine's value of what a page posted, as text.
#pragma once

#include <jsc/jsc.h>

#include <optional>
#include <string>

namespace norva::gtk {

// The JSON text of the value; nothing when JSON cannot write it (undefined, a cycle, a BigInt).
std::optional<std::string> mensagem_para_texto(JSCValue* mensagem);

}  // namespace norva::gtk
