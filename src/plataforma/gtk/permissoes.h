// Permission requests and web notifications of the content view.
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// Before the views are made: making them can already start the web process, which asks for
// its notification permissions once, as it starts.
void ligar_permissoes_do_contexto(programa& p);
void ligar_permissoes(programa& p);
void desligar_permissoes(programa& p);

}  // namespace norva::gtk
