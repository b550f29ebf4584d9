// The seam filled with GTK and WebKitGTK calls.
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// Every callable looks the window and views up in `p` at each call; `p` outlives them.
plataforma criar_plataforma(programa& p);

}  // namespace norva::gtk
