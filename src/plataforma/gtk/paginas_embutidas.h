// The `norva-app` scheme: the embedded pages served from the program's own resources.
#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <string_view>

#include "plataforma.h"

namespace norva::gtk {

// WebKitGTK serves the pages under a scheme of this layer's own; the platform record carries
// it to the rules.
inline constexpr origem_embutida origem_das_paginas{"norva-app"};

// Where the pages' folder sits in the program's resources, and the brand tile in it that the
// window and the tray draw their icons from.
inline constexpr std::string_view prefixo_dos_recursos = "/br/com/norva/app/paginas";
inline constexpr const char* recurso_da_marca =
    "/br/com/norva/app/paginas/assets/marca/marca-bloco-escuro.svg";

void registrar_paginas_embutidas(WebKitWebContext* contexto);

// A file of the pages' folder that is injected rather than served, for instance "ponte.js".
std::optional<std::string> ler_arquivo_das_paginas(std::string_view nome);

}  // namespace norva::gtk
