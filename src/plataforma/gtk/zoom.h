// Zoom of the content view: keys, Ctrl + wheel, and the level kept per host for the run.
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// The keys are taken on the main window before either view sees them, so they work with
// the focus in the title bar too.
void ligar_zoom(programa& p);

}  // namespace norva::gtk
