// The content view's page-load hook: labels, the offline fallback, sign-out clearing and the
// delivery of a waiting sign-in code.
#include "navegacao/carga.h"

#include <optional>
#include <string>

#include "enderecos.h"
#include "entrada/origem_da_sessao.h"
#include "entrada/script_de_sessao.h"
#include "navegacao/contexto.h"
#include "navegacao/rotulo.h"

namespace norva {

namespace {

bool eh_pagina_de_erro(const url::url_record& endereco) {
  return endereco.scheme == "chrome-error";
}

// The slots are taken one at a time, code first, so that a code reaches one page load only.
void entregar_codigo_pendente(const aplicativo& app, visao v) {
  const std::optional<std::string> codigo = app.estado.codigo_pendente.tomar();
  if (!codigo) {
    return;
  }
  const std::optional<std::string> verificador = app.estado.verificador_app.tomar();
  executar_script_de_sessao(
      app, v, *codigo, verificador ? std::optional<std::string_view>{*verificador} : std::nullopt);
}

void ao_terminar(const gancho_de_conteudo& gancho, visao v, const url::url_record& endereco) {
  const aplicativo& app = gancho.app;
  if (eh_pagina_de_erro(endereco)) {
    // A failed navigation leaves the view where it is; the label still says offline.
    static_cast<void>(
        app.sistema.navegar(v, app.sistema.origem_das_paginas.pagina_inicial_com_erro()));
    definir_contexto(app, rotulo_sem_conexao);
    return;
  }
  definir_contexto(
      app, rotulo_da_pagina(endereco, gancho.origem_do_hub, app.sistema.origem_das_paginas));
  if (!eh_origem_do_hub(endereco, gancho.origem_do_hub)) {
    return;
  }
  if (eh_pagina_de_saida(endereco)) {
    app.sistema.limpar_dados_de_navegacao(v);
  }
  if (app.estado.hub && eh_origem_da_sessao(endereco, *app.estado.hub)) {
    entregar_codigo_pendente(app, v);
  }
}

}  // namespace

bool eh_pagina_de_saida(const url::url_record& endereco) {
  std::string caminho = endereco.serialize_path();
  while (caminho.ends_with('/')) {
    caminho.pop_back();
  }
  return caminho == "/entrar" && endereco.query &&
         endereco.query->find("saiu=1") != std::string::npos;
}

void entregar_codigo_a_pagina_do_hub(const gancho_de_conteudo& gancho, visao v,
                                     std::string_view endereco) {
  const auto registro = url::parse(endereco);
  const aplicativo& app = gancho.app;
  if (registro && app.estado.hub && eh_origem_do_hub(*registro, gancho.origem_do_hub) &&
      eh_origem_da_sessao(*registro, *app.estado.hub)) {
    entregar_codigo_pendente(app, v);
  }
}

void ao_carregar_pagina(const gancho_de_conteudo& gancho, visao v, std::string_view texto,
                        fase_de_carga fase) {
  // The runtime only reports addresses it loads; one that does not parse has nothing to label.
  const auto endereco = url::parse(texto);
  if (!endereco) {
    return;
  }
  switch (fase) {
    case fase_de_carga::iniciada:
      // The error page gets its label when it has finished and been replaced.
      if (!eh_pagina_de_erro(*endereco)) {
        definir_contexto(gancho.app, rotulo_da_pagina(*endereco, gancho.origem_do_hub,
                                                      gancho.app.sistema.origem_das_paginas));
      }
      return;
    case fase_de_carga::terminada:
      ao_terminar(gancho, v, *endereco);
      return;
  }
}

}  // namespace norva
