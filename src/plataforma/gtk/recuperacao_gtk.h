// Brings a view back after its web process died (a crash, the memory limit, a kill).
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// Both views.
void ao_terminar_processo(WebKitWebView* web, WebKitWebProcessTerminationReason motivo,
                          gpointer dados) noexcept;

// The title bar finished a load: a reloaded one gets the last context label back.
void recuperar_rotulo_da_barra(programa& p);

}  // namespace norva::gtk
