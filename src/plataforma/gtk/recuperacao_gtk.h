// Brings a view back after its web process died (a crash, the memory limit, a kill).
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// Connected with `&p` as data, so the window's own disconnection removes these handlers too.
void ligar_recuperacao(programa& p);

}  // namespace norva::gtk
