// The self-check's collection: the start page's round trip and the hub are read from what the
// page itself does (it asks for the configuration, probes the hub, and then either opens it or
// shows its error), so nothing is injected into a page and nothing of a page is read.
#include "diagnostico/coleta.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "chaves.h"
#include "url/url.h"

namespace norva::diagnostico {

namespace {

std::size_t indice(visao v) { return v == visao::barra_de_titulo ? 0 : 1; }

bool tem_etapa(const coleta& c, std::string_view nome) {
  return std::any_of(c.etapas.begin(), c.etapas.end(),
                     [nome](const item& i) { return i.nome == nome; });
}

bool eh_pagina(const coleta& c, std::string_view endereco, const std::string& pagina) {
  const auto lido = url::parse(endereco);
  const auto esperado = url::parse(pagina);
  return lido && esperado && c.paginas.contem(*lido) &&
         lido->serialize_path() == esperado->serialize_path();
}

bool na_pagina_inicial(const coleta& c) {
  const auto& atual = c.enderecos[indice(visao::conteudo)];
  return atual && eh_pagina(c, *atual, c.paginas.pagina_inicial());
}

std::string em_ms(double ms) { return std::to_string(std::lround(std::max(0.0, ms))) + " ms"; }

}  // namespace

coleta iniciar_coleta(origem_embutida paginas, std::string origem_do_hub,
                      std::vector<std::string> esperadas) {
  coleta c;
  c.paginas = paginas;
  c.origem_do_hub = std::move(origem_do_hub);
  c.esperadas = std::move(esperadas);
  return c;
}

void anotar_etapa(coleta& c, std::string_view nome, std::string_view detalhe, double ms,
                  bool passou) {
  if (tem_etapa(c, nome)) {
    return;
  }
  c.etapas.push_back(item{std::string{nome}, passou, std::string{detalhe}, ms});
}

void anotar_interrupcao(coleta& c, std::string_view nome, std::string_view detalhe, double ms) {
  anotar_etapa(c, nome, detalhe, ms, false);
  c.interrompida = true;
}

void anotar_endereco(coleta& c, visao v, std::string_view endereco, double ms) {
  auto& anterior = c.enderecos[indice(v)];
  if (anterior && *anterior == endereco) {
    return;
  }
  anterior = std::string{endereco};
  const std::string mostrado = endereco_para_o_relatorio(endereco, c.paginas);
  if (v == visao::barra_de_titulo) {
    if (eh_pagina(c, endereco, c.paginas.pagina_da_barra())) {
      anotar_etapa(c, etapa_pagina_da_barra, mostrado, ms);
    }
    return;
  }
  if (eh_pagina(c, endereco, c.paginas.pagina_inicial())) {
    anotar_etapa(c, etapa_pagina_inicial, mostrado, ms);
  }
  if (!c.hub_pedido_ms || c.hub) {
    return;
  }
  const auto lido = url::parse(endereco);
  if (!lido) {
    return;
  }
  if (c.paginas.contem(*lido)) {
    // The recovery's way back: the hub's page failed to load.
    c.hub = item{std::string{verificacao_do_hub}, false,
                 "a página do hub não carregou; a visão voltou a " + mostrado, ms};
  } else if (lido->scheme == "chrome-error") {
    c.hub = item{std::string{verificacao_do_hub}, false,
                 "a página do hub não carregou (página de erro do motor)", ms};
  } else if (lido->scheme == "http" || lido->scheme == "https") {
    // The hub may send a signed-out user straight on to the Microsoft sign-in: its health
    // answered the start page's probe, and a page of the web came in its place.
    const bool do_hub = chave_de_origem(*lido) == c.origem_do_hub;
    c.hub = item{std::string{verificacao_do_hub}, true,
                 std::string{"a página inicial alcançou o hub e a página dele "} +
                     (do_hub ? "carregou (" : "levou a outra origem (") + mostrado + ")",
                 ms};
  }
}

void anotar_chamada(coleta& c, visao v, std::string_view comando, bool respondida, double ms) {
  if (v != visao::conteudo || !na_pagina_inicial(c)) {
    return;
  }
  if (comando == "obter_config") {
    if (!respondida && !c.ponte) {
      c.ponte = item{std::string{verificacao_da_ponte}, false,
                     "obter_config chegou da página inicial e foi recusado", ms};
    } else if (respondida && !c.config_respondida_ms) {
      c.config_respondida_ms = ms;
    }
    return;
  }
  // The page made its next call after the answer: it had the answer in hand.
  if (c.config_respondida_ms && !c.ponte) {
    c.ponte = item{std::string{verificacao_da_ponte}, true,
                   "obter_config respondido; a página seguiu com " + std::string{comando} + " " +
                       em_ms(ms - *c.config_respondida_ms) + " depois",
                   ms};
  }
  // With its configuration from the shell's script the page asks for nothing first: its first
  // call, answered, is the round trip.
  if (!c.ponte) {
    c.ponte = item{std::string{verificacao_da_ponte}, respondida,
                   std::string{comando} + (respondida ? " chegou da página inicial e foi respondido"
                                                      : " chegou da página inicial e foi recusado"),
                   ms};
  }
  if (c.hub) {
    return;
  }
  if (comando == "abrir_hub") {
    c.hub_pedido_ms = ms;
  } else if (comando == "atualizar_contexto" && !c.hub_pedido_ms) {
    // The start page labels itself only when it shows its error card.
    c.hub = item{std::string{verificacao_do_hub}, false,
                 "a página inicial não alcançou " + c.origem_do_hub + "/v1/saude", ms};
  }
}

bool concluida(const coleta& c) {
  if (c.interrompida) {
    return true;
  }
  const bool etapas = std::all_of(c.esperadas.begin(), c.esperadas.end(),
                                  [&c](const std::string& n) { return tem_etapa(c, n); });
  return etapas && tem_etapa(c, etapa_pagina_inicial) && tem_etapa(c, etapa_pagina_da_barra) &&
         c.ponte && c.hub;
}

relatorio fechar(const coleta& c, double ms) {
  relatorio r;
  r.etapas = c.etapas;
  const std::string espera =
      c.interrompida ? std::string{"o início foi interrompido"} : "não aconteceu em " + em_ms(ms);
  std::vector<std::string> todas = c.esperadas;
  todas.emplace_back(etapa_pagina_inicial);
  todas.emplace_back(etapa_pagina_da_barra);
  for (const auto& nome : todas) {
    if (!tem_etapa(c, nome)) {
      r.etapas.push_back(item{nome, false, espera, std::nullopt});
    }
  }
  r.verificacoes.push_back(
      c.ponte.value_or(item{std::string{verificacao_da_ponte}, false,
                            c.config_respondida_ms ? "obter_config respondido, e a página "
                                                     "inicial não fez mais nenhuma chamada: " +
                                                         espera
                                                   : "nenhuma chamada da página inicial: " + espera,
                            std::nullopt}));
  r.verificacoes.push_back(c.hub.value_or(item{
      std::string{verificacao_do_hub}, false,
      c.hub_pedido_ms ? "a página inicial alcançou o hub, mas a página dele não carregou: " + espera
                      : "a página inicial não disse se alcançou o hub: " + espera,
      std::nullopt}));
  return r;
}

std::string endereco_para_o_relatorio(std::string_view endereco, const origem_embutida& paginas) {
  const auto lido = url::parse(endereco);
  if (!lido) {
    return "(endereço inválido)";
  }
  if (paginas.contem(*lido)) {
    return lido->href(true);
  }
  const std::string origem = lido->origin();
  return origem == "null" ? lido->scheme + ":" : origem;
}

std::string hub_para_o_relatorio(std::string_view hub_url) {
  auto lido = url::parse(hub_url);
  if (!lido) {
    return "(endereço inválido)";
  }
  lido->username.clear();
  lido->password.clear();
  lido->query.reset();
  lido->fragment.reset();
  // In the hub address's own form, without the "/" that serialising adds to an empty path.
  std::string texto = lido->href();
  if (!texto.empty() && texto.back() == '/' && !hub_url.empty() && hub_url.back() != '/') {
    texto.pop_back();
  }
  return texto;
}

bool pedido_de_diagnostico(const std::vector<std::string>& argumentos) {
  return std::find(argumentos.begin() + (argumentos.empty() ? 0 : 1), argumentos.end(), opcao) !=
         argumentos.end();
}

}  // namespace norva::diagnostico
