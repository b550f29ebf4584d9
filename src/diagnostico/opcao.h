// The self-check's command-line option, shared with the launcher, which links none of the rules.
#pragma once

#include <string_view>

namespace norva::diagnostico {

inline constexpr std::string_view opcao = "--diagnostico";

}  // namespace norva::diagnostico
