// Printing the content view's page through the system print dialog.
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// Ctrl+P, from either view, and window.print() in the content view's page.
void ligar_impressao(programa& p);

}  // namespace norva::gtk
