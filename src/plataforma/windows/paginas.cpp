// The embedded-page origin's test on the runtime's addresses.
#include "plataforma/windows/paginas.h"

namespace norva::windows {

bool eh_pagina_embutida_no_runtime(std::string_view endereco) {
  return origem_das_paginas.contem(endereco);
}

}  // namespace norva::windows
