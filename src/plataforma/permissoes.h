// Permission requests and web notifications of the content view.
#pragma once

#include "plataforma/programa.h"

namespace norva::gtk {

void ligar_permissoes(programa& p);
void desligar_permissoes(programa& p);

}  // namespace norva::gtk
