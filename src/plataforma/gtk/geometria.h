// The main window's remembered size, position and maximised state, kept across starts.
#pragma once

#include <gtk/gtk.h>

namespace norva::gtk {

// Call before the first show.
void aplicar_geometria_salva(GtkWindow* janela);

void salvar_geometria(GtkWindow* janela);

}  // namespace norva::gtk
