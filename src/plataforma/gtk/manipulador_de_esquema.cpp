// Writes the URL-scheme handler's desktop entry, quoting the program path as the format asks.
#include "plataforma/gtk/manipulador_de_esquema.h"

#include "texto.h"

namespace norva {

namespace {

// A string value: backslash is the only character of a path that needs escaping.
std::string como_valor(std::string_view texto) {
  std::string saida;
  for (const char c : texto) {
    if (c == '\\') {
      saida += "\\\\";
    } else {
      saida += c;
    }
  }
  return saida;
}

// An Exec argument in double quotes: ", `, $ and \ take a backslash, % doubles; the result is
// then a string value like any other.
std::string como_argumento_exec(std::string_view caminho) {
  std::string citado = "\"";
  for (const char c : caminho) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') {
      citado += '\\';
    }
    if (c == '%') {
      citado += '%';
    }
    citado += c;
  }
  citado += '"';
  return como_valor(citado);
}

}  // namespace

std::string texto_do_manipulador(std::string_view caminho_do_programa) {
  // A desktop entry's values are UTF-8: GKeyFile reads no Exec from other bytes.
  if (caminho_do_programa.empty() ||
      caminho_do_programa.find_first_of(std::string_view{"\n\r\0", 3}) != std::string_view::npos ||
      !eh_utf8_valido(caminho_do_programa)) {
    return {};
  }
  std::string texto = "[Desktop Entry]\nType=Application\nName=Norva\nNoDisplay=true\n";
  texto += "TryExec=" + como_valor(caminho_do_programa) + "\n";
  texto += "Exec=" + como_argumento_exec(caminho_do_programa) + " %u\n";
  texto += "MimeType=" + std::string{tipo_do_esquema} + ";\n";
  return texto;
}

}  // namespace norva
