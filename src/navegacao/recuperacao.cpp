// Recovering the views after their web process died, counted with times given by the caller.
#include "navegacao/recuperacao.h"

#include <utility>

#include "estado.h"
#include "navegacao/contexto.h"
#include "navegacao/rotulo.h"
#include "textos.h"
#include "url/url.h"

namespace norva {

recuperacao recuperar_apos_queda(quedas_do_conteudo& quedas, visao v, instante agora) {
  if (v == visao::barra_de_titulo) {
    return recuperacao::recarregar_a_barra;
  }
  auto& instantes = quedas.instantes;
  // A time before the last one recorded (a clock that is not monotonic) starts the count over.
  if (!instantes.empty() && agora < instantes.back()) {
    instantes.clear();
  }
  while (!instantes.empty() && agora - instantes.front() >= intervalo_das_quedas) {
    instantes.pop_front();
  }
  instantes.push_back(agora);
  while (instantes.size() > quedas_ate_desistir) {
    instantes.pop_front();
  }
  return instantes.size() >= quedas_ate_desistir ? recuperacao::abrir_pagina_de_erro
                                                 : recuperacao::abrir_pagina_inicial;
}

std::string endereco_de_recuperacao(recuperacao r, const origem_embutida& paginas) {
  switch (r) {
    case recuperacao::recarregar_a_barra:
      return paginas.pagina_da_barra();
    case recuperacao::abrir_pagina_inicial:
      return paginas.pagina_inicial();
    case recuperacao::abrir_pagina_de_erro:
      return paginas.pagina_inicial_com_erro();
  }
  return paginas.pagina_inicial();
}

void ao_cair_processo(const aplicativo& app, recuperacao_das_visoes& r, visao v, instante agora) {
  if (!app.sistema.tem_visao(v)) {
    return;
  }
  const auto como = recuperar_apos_queda(r.quedas, v, agora);
  if (v == visao::barra_de_titulo) {
    r.barra_sem_rotulo = true;
  }
  static_cast<void>(
      app.sistema.navegar(v, endereco_de_recuperacao(como, app.sistema.origem_das_paginas)));
}

void ao_terminar_carga_da_barra(const aplicativo& app, recuperacao_das_visoes& r) {
  if (!std::exchange(r.barra_sem_rotulo, false)) {
    return;
  }
  if (auto rotulo = app.estado.contexto_atual.ler()) {
    transmitir_contexto(app, *rotulo);
    return;
  }
  // No label yet: the content view's page names itself; with none, the product, as the
  // window's first title does.
  const auto endereco = app.sistema.endereco_atual(visao::conteudo);
  const auto registro = endereco ? url::parse(*endereco) : std::nullopt;
  transmitir_contexto(app, registro ? rotulo_da_pagina(*registro, app.estado.origem_do_hub,
                                                       app.sistema.origem_das_paginas)
                                    : std::string{textos::marca});
}

}  // namespace norva
