// One row per kind of address the content view meets; the hub's own address is this run's,
// so that a configured hub outside the product's domain is checked too.
#include "diagnostico/politica_fixa.h"

#include <string>
#include <utility>

#include "diagnostico/coleta.h"
#include "url/url.h"

namespace norva::diagnostico {

namespace {

struct linha {
  const char* endereco;
  destino esperado;
};

constexpr linha tabela[] = {
    {"https://hub.norva.com.br/", destino::carregar},
    {"https://bi.norva.com.br/painel", destino::carregar},
    {"http://bi.norva.com.br/", destino::sistema},
    {"https://norva.com.br.exemplo.net/", destino::sistema},
    {"http://127.0.0.1:8796/", destino::carregar},
    {"http://localhost:3000/", destino::carregar},
    {"http://[::1]:8796/", destino::sistema},
    {"https://login.microsoftonline.com/common/oauth2/v2.0/authorize", destino::carregar},
    {"http://login.microsoftonline.com/", destino::sistema},
    {"https://app.powerbi.com/groups/me", destino::carregar},
    {"https://www.exemplo.com.br/", destino::sistema},
    {"mailto:suporte@norva.com.br", destino::sistema},
    {"tel:+551140000000", destino::sistema},
    {"ftp://ftp.exemplo.com/arquivo", destino::descartar},
    {"file:///etc/passwd", destino::descartar},
    {"javascript:void(0)", destino::descartar},
    {"data:text/plain,ola", destino::carregar},
    {"blob:https://hub.norva.com.br/5b3c8f0e-0000-4000-8000-000000000000", destino::carregar},
    {"blob:https://www.exemplo.com.br/5b3c8f0e-0000-4000-8000-000000000000", destino::descartar},
    {"norva://entrar", destino::entrada},
    {"about:blank", destino::carregar},
    // The embedded pages' host elsewhere than their origin, which Chromium takes to the loopback.
    {"http://norva.localhost:8080/", destino::descartar},
    {"https://norva.localhost/", destino::descartar},
};

veredito decidir(std::string endereco, destino esperado, std::string_view origem_do_hub,
                 const origem_embutida& paginas) {
  const auto lido = url::parse(endereco);
  // An address that does not parse is one that nothing may load.
  const destino obtido =
      lido ? decidir_navegacao(origem_do_hub, paginas, *lido) : destino::descartar;
  return veredito{std::move(endereco), obtido, esperado};
}

}  // namespace

std::vector<veredito> vereditos_da_politica(std::string_view hub_url,
                                            std::string_view origem_do_hub,
                                            const origem_embutida& paginas) {
  std::vector<veredito> vereditos;
  // Decided on the address as configured, shown without its user name or password.
  veredito do_hub = decidir(std::string{hub_url} + "/", destino::carregar, origem_do_hub, paginas);
  if (url::parse(hub_url)) {
    do_hub.endereco = hub_para_o_relatorio(hub_url) + "/";
  }
  vereditos.push_back(std::move(do_hub));
  vereditos.push_back(decidir(paginas.pagina_inicial(), destino::carregar, origem_do_hub, paginas));
  for (const auto& l : tabela) {
    vereditos.push_back(decidir(l.endereco, l.esperado, origem_do_hub, paginas));
  }
  return vereditos;
}

}  // namespace norva::diagnostico
