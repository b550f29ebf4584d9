// Permission requests: the hub may show notifications; nothing else is granted to anyone.
#include "navegacao/permissao.h"

#include "enderecos.h"

namespace norva {

decisao_de_permissao decidir_permissao(tipo_de_permissao tipo,
                                       const std::optional<url::url_record>& pagina,
                                       std::string_view origem_do_hub) {
  // The shell has no prompt: a grant is given without the user, so only the hub's own
  // origin, which the user trusts by running the shell, gets one, and only for notifications.
  switch (tipo) {
    case tipo_de_permissao::notificacoes:
      return pagina && eh_origem_do_hub(*pagina, origem_do_hub) ? decisao_de_permissao::conceder
                                                                : decisao_de_permissao::negar;
    case tipo_de_permissao::localizacao:
    case tipo_de_permissao::camera_ou_microfone:
    case tipo_de_permissao::dispositivos_de_midia:
    case tipo_de_permissao::leitura_da_area_de_transferencia:
    case tipo_de_permissao::chaves_de_midia:
    case tipo_de_permissao::bloqueio_do_ponteiro:
    case tipo_de_permissao::dados_de_outros_sites:
    case tipo_de_permissao::outra:
      return decisao_de_permissao::negar;
  }
  return decisao_de_permissao::negar;
}

}  // namespace norva
