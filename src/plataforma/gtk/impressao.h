// Printing the content view's page through the system print dialog.
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// Ctrl+P, from either view: the content view's page; false for any other key.
bool teclar_impressao(programa& p, const GdkEventKey& tecla);

// window.print() in the content view's page. The engine's own handler would pick the parent
// itself; the dialog belongs over `main`.
gboolean ao_pedir_impressao(WebKitWebView* visao, WebKitPrintOperation* impressao,
                            gpointer dados) noexcept;

}  // namespace norva::gtk
