// What the shell core holds: its state and the rules' records, with what it keeps of each view.
// The core's own sources and its tests include this; a platform layer includes nucleo.h alone.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "estado.h"
#include "navegacao/duas_etapas.h"
#include "navegacao/recuperacao.h"
#include "nucleo.h"

namespace norva {

// What the core keeps of one view between two of its events.
struct estado_da_visao {
  // The page committed in the top-level frame: the view's current address.
  std::optional<std::string> endereco_confirmado;
  // From a load the shell asked for, or a start, to the commit the view's address is the
  // provisional one, not the current.
  bool provisoria = false;
  // The bridge answers only this view's messages that carry this token.
  std::string token;
  // An embedded page was committed since the token was made: its web process has seen it.
  bool token_visto = false;
};

struct nucleo {
  nucleo(std::string hub_url, gerador_de_token gerar, partida_das_visoes como);
  nucleo(const nucleo&) = delete;
  nucleo& operator=(const nucleo&) = delete;

  EstadoApp estado;
  // Filled by the layer through `ligar_plataforma`.
  plataforma sistema;
  aplicativo app;
  gancho_de_conteudo gancho;
  seguimento_de_carga carga;
  recuperacao_das_visoes recuperacao;
  zoom_por_host zoom;
  seguimento_da_janela janela;
  gerador_de_token gerar_token;
  partida_das_visoes partida;
  // Which source gave the hub address, for the self-check's report.
  std::string fonte_do_hub;
  std::array<estado_da_visao, 2> visoes;
  bool barra_pedida = false;
  // An engine that decides the content view's navigations at the action and at the response.
  navegacoes_em_duas_etapas etapas;

  estado_da_visao& de(visao v) { return visoes[v == visao::barra_de_titulo ? 0 : 1]; }
  [[nodiscard]] const estado_da_visao& de(visao v) const {
    return visoes[v == visao::barra_de_titulo ? 0 : 1];
  }
};

}  // namespace norva
