// Building the session script with its values as JSON literals, and running it in a view.
#include "entrada/script_de_sessao.h"

#include <nlohmann/json.hpp>

#include "scripts_embutidos.h"
#include "url/url.h"

namespace norva {

std::optional<std::string> montar_script_de_sessao(std::string_view codigo,
                                                   std::optional<std::string_view> verificador,
                                                   const url::url_record& hub) {
  // A verifier that cannot be encoded goes as null; a code that cannot gives no script.
  nlohmann::json valor_do_verificador = nullptr;
  if (verificador && literal_json(*verificador)) {
    valor_do_verificador = std::string{*verificador};
  }
  return preencher_modelo(embutido::script_de_sessao_js,
                          {lacuna{"__NORVA_CODIGO__", std::string{codigo}},
                           lacuna{"__NORVA_VERIFICADOR__", std::move(valor_do_verificador)},
                           lacuna{"__NORVA_ORIGEM_DO_HUB__", hub.origin()}});
}

void executar_script_de_sessao(const aplicativo& app, visao v, std::string_view codigo,
                               std::optional<std::string_view> verificador) {
  if (!app.estado.hub) {
    return;
  }
  const auto script = montar_script_de_sessao(codigo, verificador, *app.estado.hub);
  if (script) {
    // In a world of its own: a page script that wrapped fetch would read the code.
    (void)app.sistema.executar_script_isolado(v, *script);
  }
}

}  // namespace norva
