// Registers this program, for the current user, as the handler of `norva:` addresses.
#pragma once

namespace norva::gtk {

// Best effort at every start: a failure leaves the previous registration in place.
void registrar_esquema_do_usuario();

}  // namespace norva::gtk
