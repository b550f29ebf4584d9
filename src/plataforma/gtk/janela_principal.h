// The frameless main window `main` with its two views, and its signals.
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// Creates, lays out, wires and shows the window; the views start on their embedded pages.
feito criar_janela_principal(programa& p);

// The page asks once the pointer has moved while pressed; by then the button may be up.
void iniciar_arraste_se_pressionado(GtkWindow* janela);

// The one place where every signal of the window, its two views and their content managers is
// connected, each with the program as data, and undone.
void ligar_sinais_da_janela(programa& p);
void desligar_sinais_da_janela(programa& p);

}  // namespace norva::gtk
