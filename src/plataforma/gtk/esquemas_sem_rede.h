// The schemes with no network behind them (`norva:`, `mailto:`, `tel:`), answered by the program.
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// Their requests get an empty answer, so that every navigation to them reaches a response
// decision: the only place where WebKitGTK says whether a navigation is the top level's.
void registrar_esquemas_sem_rede(programa& p);

}  // namespace norva::gtk
