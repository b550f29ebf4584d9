// The running program's own file and command line, as the system gives them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace norva::windows {

// The full path of the running program (GetModuleFileNameW); nullopt when it cannot be had.
std::optional<std::filesystem::path> caminho_do_programa();

// The command line as the system splits it, the program first, in UTF-8; an argument that
// is not valid UTF-16 becomes empty, as it cannot be an address.
std::vector<std::string> argumentos_do_programa();

}  // namespace norva::windows
