// The main window's remembered size, position and maximised state, kept across starts.
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// Reads the state file and applies it; call before the first show.
void aplicar_geometria_salva(programa& p);

void salvar_geometria(programa& p);

// The window's configure and state events: the geometry is read once they settle.
gboolean ao_mudar_geometria(GtkWidget* janela, GdkEvent* evento, gpointer dados) noexcept;

// Ends a pending read; the window is going away.
void parar_geometria(programa& p);

}  // namespace norva::gtk
