// Recovering the views after their web process died, counted with times given by the caller.
#include "navegacao/recuperacao.h"

#include <utility>

#include "estado.h"
#include "navegacao/contexto.h"
#include "navegacao/rotulo.h"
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

std::string rotulo_do_titulo(std::string_view titulo, std::string_view rotulo_do_endereco) {
  if (titulo_da_janela(rotulo_do_endereco) == titulo) {
    return std::string{rotulo_do_endereco};
  }
  // Otherwise the label was set by a page; undo the suffix that a label without the brand gets.
  if (titulo.size() > sufixo_da_marca.size() && titulo.ends_with(sufixo_da_marca)) {
    const auto antes = titulo.substr(0, titulo.size() - sufixo_da_marca.size());
    if (antes.find(marca) == std::string_view::npos) {
      return std::string{antes};
    }
  }
  return std::string{titulo};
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

void ao_terminar_carga_da_barra(const aplicativo& app, recuperacao_das_visoes& r,
                                std::string_view titulo) {
  if (!std::exchange(r.barra_sem_rotulo, false)) {
    return;
  }
  std::string rotulo_do_endereco;
  if (const auto endereco = app.sistema.endereco_atual(visao::conteudo)) {
    if (const auto registro = url::parse(*endereco)) {
      rotulo_do_endereco =
          rotulo_da_pagina(*registro, app.estado.origem_do_hub, app.sistema.origem_das_paginas);
    }
  }
  transmitir_contexto(app, rotulo_do_titulo(titulo, rotulo_do_endereco));
}

}  // namespace norva
