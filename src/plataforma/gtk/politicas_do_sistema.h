// The administrator's policy file on Linux, read as one source of policy values.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "nucleo.h"

namespace norva {

// The file as a source: none when it does not exist; without values, and with the reason,
// when it is not a regular file of root's that nobody else may write, or cannot be read.
std::optional<fonte_de_politicas> ler_politicas_do_sistema(const std::filesystem::path& arquivo);

// The hub address that the file at `arquivo` sets, with the policy in words; what it holds that is
// ignored goes to the standard error stream.
std::optional<hub_escolhido> hub_url_da_politica_do_sistema(const std::filesystem::path& arquivo);

}  // namespace norva
