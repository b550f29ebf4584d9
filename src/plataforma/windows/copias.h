// Which installed copy of the program runs for a user who has two: the machine's, for every
// user, and the user's own. Pure data, so that its tests run on every platform.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace norva {

// Where each installation's uninstall entry lives, under HKLM for the machine's copy and
// under HKCU for the user's; its value "InstallLocation" names the copy's folder.
std::string chave_de_desinstalacao();

// The user's norva.exe, when the running `programa` is the machine's copy (its folder is
// `pasta_da_maquina`) and the user has a copy of their own in another folder: the user's copy
// wins for that user, so the machine's hands its start over to it. nullopt otherwise.
// Windows paths: compared without regard to ASCII letter case or trailing backslashes.
std::optional<std::string> copia_do_usuario_que_vence(
    std::string_view programa, std::optional<std::string_view> pasta_da_maquina,
    std::optional<std::string_view> pasta_do_usuario);

}  // namespace norva
