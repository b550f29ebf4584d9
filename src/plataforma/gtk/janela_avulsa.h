// Windows that pages open (window.open, target=_blank) when the rules allow them.
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// `create` of the content view and of the popups themselves.
GtkWidget* ao_criar_visao(WebKitWebView* origem, WebKitNavigationAction* acao,
                          gpointer dados) noexcept;

void fechar_janelas_avulsas(programa& p);

}  // namespace norva::gtk
