// Chooses the address for the system browser from the content view's current page.
#include "navegacao/endereco_para_navegador.h"

#include "enderecos.h"
#include "url/url.h"

namespace norva {

std::string endereco_para_navegador(const aplicativo& app, std::string_view reserva) {
  if (!app.sistema.tem_visao(visao::conteudo)) {
    return std::string{reserva};
  }
  const auto texto = app.sistema.endereco_atual(visao::conteudo);
  const auto endereco = texto ? url::parse(*texto) : std::nullopt;
  if (!endereco) {
    return std::string{reserva};
  }
  const bool eh_web = endereco->scheme == "http" || endereco->scheme == "https";
  if (eh_web && !eh_pagina_interna(*endereco, app.sistema.origem_das_paginas)) {
    return endereco->href();
  }
  return std::string{reserva};
}

}  // namespace norva
