// Host-key comparisons shared by the address tests and the label rule.
#pragma once

#include <string_view>

namespace norva {

// A host strictly under `dominio`: "a.norva.com.br" is under "norva.com.br",
// "evilnorva.com.br" is not.
inline bool eh_subdominio(std::string_view host, std::string_view dominio) {
  return host.size() > dominio.size() && host.ends_with(dominio) &&
         host[host.size() - dominio.size() - 1] == '.';
}

inline bool esta_no_dominio(std::string_view host, std::string_view dominio) {
  return host == dominio || eh_subdominio(host, dominio);
}

// The IPv6 loopback is deliberately not one of them.
inline bool eh_host_de_loopback(std::string_view host) {
  return host == "127.0.0.1" || host == "localhost";
}

}  // namespace norva
