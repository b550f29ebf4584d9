// What the self-check gathers while the shell starts as usual: the layer hands over each step,
// each committed address and each bridge call of the views as it happens, with its time, and
// the collection says when everything it waits for has come or the bound has passed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostico/opcao.h"
#include "diagnostico/relatorio.h"
#include "origem_embutida.h"
#include "plataforma.h"

namespace norva::diagnostico {

// A check that has not come by then is stopped and reported as failed. The start page gives up
// on the hub after 3.2 s and a cold start takes a few seconds more on a slow machine.
inline constexpr double prazo_ms = 15000;

inline constexpr std::string_view etapa_pagina_inicial = "página inicial carregada";
inline constexpr std::string_view etapa_pagina_da_barra = "página da barra carregada";
inline constexpr std::string_view verificacao_da_ponte = "ponte (ida e volta da página inicial)";
inline constexpr std::string_view verificacao_do_hub = "hub responde";

struct coleta {
  origem_embutida paginas;
  std::string origem_do_hub;
  // The layer's own steps, by name, that must all come.
  std::vector<std::string> esperadas;
  std::vector<item> etapas;
  std::optional<item> ponte;
  std::optional<item> hub;

  // Per view (title bar, content): the address last seen committed.
  std::optional<std::string> enderecos[2];
  std::optional<double> config_respondida_ms;
  std::optional<double> hub_pedido_ms;
  // A step failed in a way that ends start-up: nothing more will come.
  bool interrompida = false;
};

coleta iniciar_coleta(origem_embutida paginas, std::string origem_do_hub,
                      std::vector<std::string> esperadas);

// A step of the layer's, done (or failed, with the reason in `detalhe`).
void anotar_etapa(coleta& c, std::string_view nome, std::string_view detalhe, double ms,
                  bool passou = true);

// A step that failed and ends start-up: the self-check reports at once.
void anotar_interrupcao(coleta& c, std::string_view nome, std::string_view detalhe, double ms);

// The address now committed in the view's top-level frame; the same address again is nothing.
void anotar_endereco(coleta& c, visao v, std::string_view endereco, double ms);

// A bridge call that came from the view's page, by command name, and whether it was answered
// with a result (not an error).
void anotar_chamada(coleta& c, visao v, std::string_view comando, bool respondida, double ms);

// Everything waited for has come, or start-up was interrupted.
[[nodiscard]] bool concluida(const coleta& c);

// The steps and checks so far; what never came is failed, named, with the time waited.
relatorio fechar(const coleta& c, double ms);

// An address as the report may show it: an embedded page whole but for its fragment; any
// other only by its origin, so that no path, query or fragment of a hub page (a code, a token)
// appears in it.
std::string endereco_para_o_relatorio(std::string_view endereco, const origem_embutida& paginas);

// The hub address as configured, without a user name or password.
std::string hub_para_o_relatorio(std::string_view hub_url);

// Whether `--diagnostico` is among the arguments after the program path.
[[nodiscard]] bool pedido_de_diagnostico(const std::vector<std::string>& argumentos);

}  // namespace norva::diagnostico
