// Looks the pages' files up among the program's RCDATA resources.
#include "plataforma/windows/paginas_recursos.h"

#include <windows.h>

#include <algorithm>
#include <iterator>

#include "recursos_das_paginas.h"

namespace norva::windows {

std::optional<std::string_view> ler_pagina(std::string_view caminho) {
  const auto* achado =
      std::find_if(std::begin(recursos_das_paginas), std::end(recursos_das_paginas),
                   [caminho](const recurso_de_pagina& r) { return r.caminho == caminho; });
  if (achado == std::end(recursos_das_paginas)) {
    return std::nullopt;
  }
  HRSRC recurso = ::FindResourceW(nullptr, MAKEINTRESOURCEW(achado->id), RT_RCDATA);
  HGLOBAL carregado = recurso != nullptr ? ::LoadResource(nullptr, recurso) : nullptr;
  const void* dados = carregado != nullptr ? ::LockResource(carregado) : nullptr;
  if (dados == nullptr) {
    return std::nullopt;
  }
  // Resources stay mapped for the life of the process.
  return std::string_view{static_cast<const char*>(dados), ::SizeofResource(nullptr, recurso)};
}

}  // namespace norva::windows
