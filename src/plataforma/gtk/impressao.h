// Printing the content view's top-level document through a print dialog that blocks nothing.
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// Makes print() do nothing in every sub-frame of the view whose manager this is.
void instalar_impressao_so_no_topo(WebKitUserContentManager* gerente);

// A dialog that is not modal and runs no loop of its own, over `main`; a second request
// brings the open one forward. Its Print prints the content view's top-level document.
void abrir_dialogo_de_impressao(programa& p);

// At quit: nothing is printed.
void fechar_dialogo_de_impressao(programa& p);

// Ctrl+P, from either view: the content view's page; false for any other key.
bool teclar_impressao(programa& p, const GdkEventKey& tecla);

// window.print() in the content view's top-level document.
gboolean ao_pedir_impressao(WebKitWebView* visao, WebKitPrintOperation* impressao,
                            gpointer dados) noexcept;

// For views that never print (popups): the engine's own handler would run a modal dialog.
gboolean ao_recusar_impressao(WebKitWebView* visao, WebKitPrintOperation* impressao,
                              gpointer dados) noexcept;

}  // namespace norva::gtk
