// The address a downloaded file keeps: credentials and fragment left out.
#include "navegacao/procedencia.h"

#include "url/url.h"

namespace norva {

std::optional<std::string> procedencia_do_endereco(std::string_view endereco) {
  auto registro = url::parse(endereco);
  if (!registro || (registro->scheme != "http" && registro->scheme != "https")) {
    return std::nullopt;
  }
  // Anyone who can read the file can read its attributes: a password must not go with it.
  registro->username.clear();
  registro->password.clear();
  return registro->href(/*exclude_fragment=*/true);
}

}  // namespace norva
