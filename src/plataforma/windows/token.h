// The bridge's token: made at each start, handed to the views' pages, checked on every call.
#pragma once

#include <optional>
#include <string>

namespace norva::windows {

// 32 random bytes in hex; nothing when the system has no randomness to give.
std::optional<std::string> gerar_token();

}  // namespace norva::windows
