// Prints the session script for a code read from standard input, so that tests of the script
// run exactly the text the shell would evaluate.
//
//   norva_montar_script HUB_URL [VERIFICADOR] < codigo
//
// Exit status 2 when the code cannot be encoded (nothing would be sent).
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "entrada/script_de_sessao.h"
#include "url/url.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "uso: norva_montar_script HUB_URL [VERIFICADOR] < codigo\n";
    return 64;
  }
  const std::string codigo{std::istreambuf_iterator<char>{std::cin},
                           std::istreambuf_iterator<char>{}};
  const std::optional<std::string_view> verificador =
      argc == 3 ? std::optional<std::string_view>{argv[2]} : std::nullopt;
  const auto hub = url::parse(argv[1]);
  if (!hub) {
    std::cerr << "endereço do hub inválido\n";
    return 64;
  }
  const auto script = norva::montar_script_de_sessao(codigo, verificador, *hub);
  if (!script) {
    return 2;
  }
  std::cout << *script;
  return 0;
}
