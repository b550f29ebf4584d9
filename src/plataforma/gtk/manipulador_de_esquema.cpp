// Writes the URL-scheme handler's desktop entry, quoting the program path as the format asks.
#include "plataforma/gtk/manipulador_de_esquema.h"

#include "nucleo.h"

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
std::string como_argumento_exec(std::string_view argumento) {
  std::string citado = "\"";
  for (const char c : argumento) {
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

// GIO looks the program up by the first argument before it expands the field codes, so a
// "%%" there names no file and the entry is refused. The path then goes to a shell as an
// argument, where the codes are expanded like any other argument's.
std::string programa_do_exec(std::string_view caminho) {
  std::string exec;
  if (caminho.find('%') != std::string_view::npos) {
    exec = "/bin/sh -c " + como_argumento_exec(R"(exec "$0" "$@")") + " ";
  }
  return exec + como_argumento_exec(caminho);
}

}  // namespace

std::string texto_do_manipulador(std::string_view caminho_do_programa) {
  // A desktop entry's values are UTF-8: GKeyFile reads no Exec from other bytes.
  if (caminho_do_programa.empty() ||
      caminho_do_programa.find_first_of(std::string_view{"\n\r\0", 3}) != std::string_view::npos ||
      !eh_texto_utf8(caminho_do_programa)) {
    return {};
  }
  std::string texto = "[Desktop Entry]\nType=Application\nName=Norva\nNoDisplay=true\n";
  texto += "TryExec=" + como_valor(caminho_do_programa) + "\n";
  texto += "Exec=" + programa_do_exec(caminho_do_programa) + " %u\n";
  texto += "MimeType=" + std::string{tipo_do_esquema} + ";\n";
  return texto;
}

}  // namespace norva
