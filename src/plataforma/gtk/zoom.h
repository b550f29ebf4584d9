// Zoom of the content view: keys, Ctrl + wheel, and the level kept per host for the run.
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// Ctrl with +, - or 0, taken on the main window before either view sees them, so they work
// with the focus in the title bar too; false for any other key.
bool teclar_zoom(programa& p, const GdkEventKey& tecla);

// Ctrl with the wheel over the content view.
gboolean ao_rolar(GtkWidget* visao, GdkEventScroll* rolagem, gpointer dados) noexcept;

}  // namespace norva::gtk
