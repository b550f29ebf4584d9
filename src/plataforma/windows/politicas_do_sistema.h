// The administrator's policy values in the registry, read as sources for the rules.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "nucleo.h"

namespace norva::windows {

// HKLM, then HKCU, `Software\Policies\Norva`: every value of the policy table that is there,
// a value of another registry type as that type's name. A key that is missing is no source.
std::vector<fonte_de_politicas> ler_politicas_do_registro();

// The hub address that a policy sets, with that policy in words; what is ignored goes to the
// standard error stream.
std::optional<hub_escolhido> hub_url_da_politica_do_windows();

// Whether single sign-on with the Windows account is on; as above for what is ignored.
bool sso_da_politica_do_windows();

}  // namespace norva::windows
