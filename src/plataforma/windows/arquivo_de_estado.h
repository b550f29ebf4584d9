// The window state file on disk: read as a small regular file, written whole or not at all.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace norva::windows {

// The whole file when it is a regular disk file (not a folder, link, pipe or device) of at
// most `limite` bytes; nullopt otherwise. Never waits on a pipe or a device.
std::optional<std::string> ler_arquivo_regular(const std::filesystem::path& arquivo,
                                               std::size_t limite);

// A temporary file beside `arquivo`, flushed, then moved over it with write-through: a failed
// write leaves the previous file whole. The folder must exist.
bool gravar_arquivo_inteiro(const std::filesystem::path& arquivo, std::string_view texto);

}  // namespace norva::windows
