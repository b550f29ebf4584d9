// What the shell answers when a page in the content view asks for a permission.
#pragma once

#include <optional>
#include <string_view>

#include "url/url.h"

namespace norva {

enum class tipo_de_permissao {
  notificacoes,
  localizacao,
  camera_ou_microfone,
  dispositivos_de_midia,
  leitura_da_area_de_transferencia,
  chaves_de_midia,
  bloqueio_do_ponteiro,
  dados_de_outros_sites,
  outra,
};

enum class decisao_de_permissao { conceder, negar };

// The page's address, when it can be read; a page with no address is never granted anything.
decisao_de_permissao decidir_permissao(tipo_de_permissao tipo,
                                       const std::optional<url::url_record>& pagina,
                                       std::string_view origem_do_hub);

}  // namespace norva
