// Where a saved download came from, as the file records it for the user's other programs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "origem_embutida.h"

namespace norva {

// The text that a downloaded file keeps of an address (the file's address, or the page that
// led to it): an http or https address without user name, password or fragment. Nothing for
// another scheme (a data: or blob: address names no place), for an embedded page of `paginas`
// (which is the program's, not a place on the web, whichever scheme the platform serves it
// under) or a text that does not parse.
std::optional<std::string> procedencia_do_endereco(std::string_view endereco,
                                                   const origem_embutida& paginas);

}  // namespace norva
