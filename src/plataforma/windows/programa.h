// The running program's own file, as the system names it.
#pragma once

#include <filesystem>
#include <optional>

namespace norva::windows {

// The full path of the running program (GetModuleFileNameW); nullopt when it cannot be had.
std::optional<std::filesystem::path> caminho_do_programa();

}  // namespace norva::windows
