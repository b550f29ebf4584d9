// The embedded-page origin's addresses and the exact test of an address against it.
#include "origem_embutida.h"

#include "chaves.h"
#include "identidade.h"

namespace norva {

std::string origem_embutida::origem() const {
  return std::string{esquema} + "://" + std::string{identidade::host_das_paginas};
}

std::string origem_embutida::pagina(std::string_view caminho) const {
  return origem() + std::string{caminho};
}

std::string origem_embutida::pagina_inicial() const { return pagina("/index.html"); }

std::string origem_embutida::pagina_inicial_com_erro() const {
  return pagina("/index.html?erro=1");
}

std::string origem_embutida::pagina_da_barra() const { return pagina("/titlebar.html"); }

bool origem_embutida::contem(const url::url_record& endereco) const {
  // Compared part by part on the parsed address: a custom scheme's origin is opaque to the URL
  // Standard, and text prefixes would take "norva.localhost.evil.example" or a user name in.
  return !esquema.empty() && endereco.scheme == esquema && endereco.username.empty() &&
         endereco.password.empty() && endereco.host &&
         endereco.host->serialized == identidade::host_das_paginas && !endereco.port;
}

bool origem_embutida::contem(std::string_view endereco) const {
  const auto registro = url::parse(endereco);
  return registro && contem(*registro);
}

bool origem_embutida::eh_imitacao(const url::url_record& endereco) const {
  if (esquema.empty() || contem(endereco)) {
    return false;
  }
  if (eh_esquema_proprio(endereco.scheme)) {
    return true;
  }
  const bool esquema_da_web = endereco.scheme == "http" || endereco.scheme == "https";
  return esquema_da_web && chave_de_host(endereco) == identidade::host_das_paginas;
}

bool origem_embutida::eh_esquema_proprio(std::string_view esquema_do_endereco) const {
  return !esquema.empty() && esquema != "http" && esquema != "https" &&
         esquema_do_endereco == esquema;
}

}  // namespace norva
