// Reading small files that the user's own settings live in, over POSIX.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace norva {

// The whole file when it is a regular file of at most `limite` bytes; nullopt otherwise (also
// for a missing one). Never waits on a FIFO or a device.
std::optional<std::string> ler_arquivo_regular(const std::filesystem::path& arquivo,
                                               std::size_t limite);

// As `ler_arquivo_regular`, for a file owned by this user that neither group nor others may
// write.
std::optional<std::string> ler_arquivo_confiavel(const std::filesystem::path& arquivo,
                                                 std::size_t limite);

// As `ler_arquivo_regular`, for a file owned by root that neither group nor others may write:
// a setting of the machine's administrator.
std::optional<std::string> ler_arquivo_do_administrador(const std::filesystem::path& arquivo,
                                                        std::size_t limite);

}  // namespace norva
