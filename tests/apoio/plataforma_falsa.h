// A stand-in for the desktop toolkit: records every call as one line of text.
//
// Lines read "<operation> [<view label>] [<argument>]", for instance
//   "navegar content https://hub.norva.com.br/entrar"
//   "transmitir norva-max true"
//   "mover_visao titlebar 0 0"
// so that a test compares the effects and their order at once.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "estado.h"
#include "plataforma.h"

namespace norva::teste {

// The embedded-page origins of the two platform layers: a scheme of the layer's own, as the
// GTK layer serves the pages, and http, as the Windows layer does. The rules answer alike on
// both; the double serves under the first unless told otherwise.
inline constexpr origem_embutida origem_por_esquema_proprio{"norva-app"};
inline constexpr origem_embutida origem_por_http{"http"};
inline constexpr std::array<origem_embutida, 2> origens_das_paginas{origem_por_esquema_proprio,
                                                                    origem_por_http};

// A model address on an origin: "{origem}" becomes "norva-app://norva.localhost" or
// "http://norva.localhost", "{esquema}" the scheme alone and "{ESQUEMA}" it in capitals, and
// "{outra}" the other platform's origin.
std::string na_origem(std::string_view modelo, const origem_embutida& paginas);

struct plataforma_falsa {
  explicit plataforma_falsa(origem_embutida paginas = origem_por_esquema_proprio);
  plataforma_falsa(const plataforma_falsa&) = delete;
  plataforma_falsa& operator=(const plataforma_falsa&) = delete;

  norva::plataforma plataforma;
  std::vector<std::string> chamadas;

  // What the toolkit answers; a test changes these freely.
  bool janela = true;
  std::set<visao> visoes{visao::barra_de_titulo, visao::conteudo};
  std::map<visao, std::optional<std::string>> enderecos;
  std::optional<double> escala = 1.0;
  std::optional<tamanho_fisico> tamanho = tamanho_fisico{1280, 800};
  std::optional<bool> maximizada = false;
  bool bandeja = true;
  // Views with a load under way, their page about to be replaced.
  std::set<visao> navegando;
  bool laco_encerra = true;
  // Names of operations that fail: those with a result answer this falha, the others
  // record the call and do nothing.
  std::set<std::string> falhas;
  std::string mensagem_de_falha = "falha simulada";

  // The recorded lines that start with `prefixo`.
  [[nodiscard]] std::vector<std::string> chamadas_de(const std::string& prefixo) const;
};

// An application over a fresh state and this double.
struct cenario {
  explicit cenario(std::string hub = "https://hub.norva.com.br",
                   origem_embutida paginas = origem_por_esquema_proprio)
      : estado(std::move(hub)), falsa(paginas) {}
  explicit cenario(origem_embutida paginas) : cenario("https://hub.norva.com.br", paginas) {}
  EstadoApp estado;
  plataforma_falsa falsa;
  aplicativo app{estado, falsa.plataforma};
};

}  // namespace norva::teste
