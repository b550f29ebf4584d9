// Brings a view back after its web process died (a crash, the memory limit, a kill).
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// Both views.
void ao_terminar_processo(WebKitWebView* web, WebKitWebProcessTerminationReason motivo,
                          gpointer dados) noexcept;

}  // namespace norva::gtk
