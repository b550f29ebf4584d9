// The hidden desktop entry through which the system hands `norva:` addresses to the program.
#pragma once

#include <string>
#include <string_view>

namespace norva {

inline constexpr std::string_view arquivo_do_manipulador = "br.com.norva.app.url-handler.desktop";
inline constexpr std::string_view tipo_do_esquema = "x-scheme-handler/norva";

// The entry's text for a program at `caminho_do_programa` (an absolute path in UTF-8 without
// NUL or newlines, which a desktop entry cannot carry: the answer is otherwise empty).
std::string texto_do_manipulador(std::string_view caminho_do_programa);

}  // namespace norva
