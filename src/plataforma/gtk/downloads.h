// Downloads of the content view: which responses are saved, where, and what the user sees.
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// Call after the navigation signals are connected: a response that the navigation policy
// handles never reaches the download decision.
void ligar_downloads(programa& p);
void desligar_downloads(programa& p);

}  // namespace norva::gtk
