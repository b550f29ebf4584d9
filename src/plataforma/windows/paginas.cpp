// The translation between the rules' and the runtime's embedded-page origin.
#include "plataforma/windows/paginas.h"

#include "url/url.h"

namespace norva::windows {

namespace {

// The path, query and fragment of an address of the origin (scheme `esquema`, the pages' host,
// no port, no user), or nothing.
std::optional<std::string> resto_na_origem(std::string_view endereco, std::string_view esquema) {
  const auto registro = url::parse(endereco);
  if (!registro || registro->scheme != esquema || !registro->username.empty() ||
      !registro->password.empty() || registro->port ||
      registro->host_serialized() != host_das_paginas) {
    return std::nullopt;
  }
  std::string resto = registro->serialize_path();
  if (registro->query) {
    resto += "?" + *registro->query;
  }
  if (registro->fragment) {
    resto += "#" + *registro->fragment;
  }
  return resto;
}

}  // namespace

std::string para_o_runtime(std::string_view endereco) {
  if (auto resto = resto_na_origem(endereco, identidade::esquema_das_paginas)) {
    return std::string{origem_das_paginas} + *resto;
  }
  return std::string{endereco};
}

std::string para_as_regras(std::string_view endereco) {
  if (auto resto = resto_na_origem(endereco, "http")) {
    return std::string{identidade::origem_das_paginas} + *resto;
  }
  return std::string{endereco};
}

bool eh_pagina_embutida_no_runtime(std::string_view endereco) {
  return resto_na_origem(endereco, "http").has_value();
}

}  // namespace norva::windows
