// The pages' files compiled into the program as resources (the build writes the table).
#pragma once

#include <optional>
#include <string_view>

namespace norva::windows {

// A file of pages/ by its path there ("/index.html", "/init-conteudo.js"), or a script of the
// layer's own ("/ponte-webview2.js"); nothing when the program carries no such file.
std::optional<std::string_view> ler_pagina(std::string_view caminho);

}  // namespace norva::windows
