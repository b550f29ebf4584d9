// A stand-in for the desktop toolkit: records every call as one line of text.
//
// Lines read "<operation> [<view label>] [<argument>]", for instance
//   "navegar content https://hub.norva.com.br/entrar"
//   "transmitir norva-max true"
//   "mover_visao titlebar 0 0"
// so that a test compares the effects and their order at once.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "estado.h"
#include "plataforma.h"

namespace norva::teste {

struct plataforma_falsa {
  plataforma_falsa();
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
  explicit cenario(std::string hub = "https://hub.norva.com.br") : estado(std::move(hub)) {}
  EstadoApp estado;
  plataforma_falsa falsa;
  aplicativo app{estado, falsa.plataforma};
};

}  // namespace norva::teste
