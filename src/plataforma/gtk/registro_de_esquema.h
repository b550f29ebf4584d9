// Registers the program, for the current user, as the handler of `norva:` addresses.
#pragma once

#include <string_view>

namespace norva::gtk {

// Makes `programa` (the launcher, which hands a running instance the address without loading
// the web engine) the handler. Best effort at every start, so that moving the programs and
// starting them repairs it; a failure leaves the previous registration in place.
void registrar_esquema_do_usuario(std::string_view programa);

}  // namespace norva::gtk
