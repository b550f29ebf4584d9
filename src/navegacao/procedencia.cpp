// The address a downloaded file keeps: credentials and fragment left out.
#include "navegacao/procedencia.h"

#include "url/url.h"

namespace norva {

std::optional<std::string> procedencia_do_endereco(std::string_view endereco,
                                                   const origem_embutida& paginas) {
  auto registro = url::parse(endereco);
  if (!registro || (registro->scheme != "http" && registro->scheme != "https")) {
    return std::nullopt;
  }
  // Anyone who can read the file can read its attributes: a password must not go with it.
  registro->username.clear();
  registro->password.clear();
  // Where the pages are served under http, what is left must not name one of them.
  if (paginas.contem(*registro)) {
    return std::nullopt;
  }
  return registro->href(/*exclude_fragment=*/true);
}

}  // namespace norva
