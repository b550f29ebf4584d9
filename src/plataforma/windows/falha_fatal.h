// A failure that ends start-up: its report on the standard error stream and in a box, then the
// end of the process with no clean-up and no exit status of our own.
#pragma once

#include <string_view>

namespace norva::windows {

[[noreturn]] void falhar_no_inicio(std::string_view contexto, std::string_view descricao);

}  // namespace norva::windows
