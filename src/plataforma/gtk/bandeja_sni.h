// The notification-area icon: a StatusNotifierItem with its dbusmenu on the session bus.
#pragma once

#include <glib.h>

#include "nucleo.h"

namespace norva::gtk {

struct bandeja;

// Exports the item on the session bus and registers with any watcher, now or later.
// `app` must outlive the icon. Returns nullptr and sets `erro` when the bus cannot be used.
bandeja* criar_bandeja(nucleo& app, GError** erro);

// A watcher on the bus accepted the icon and says a host shows it.
bool bandeja_tem_hospedeiro(const bandeja* b);

void destruir_bandeja(bandeja* b);

}  // namespace norva::gtk
