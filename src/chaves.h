// The normalised forms in which the shell compares addresses.
#pragma once

#include <optional>
#include <string>

#include "url/url.h"

namespace norva {

// The host with trailing dots removed and ASCII letters lower-cased; absent without a host.
std::optional<std::string> chave_de_host(const url::url_record& endereco);

// scheme "://" host key, then ":" and the port (explicit, or the scheme's default when the
// scheme has one).
std::string chave_de_origem(const url::url_record& endereco);

}  // namespace norva
