// The seam between the shell's rules and the desktop toolkit: one record of callables.
//
// The GTK layer fills it with WebKitGTK calls, the test double with recorders; each also gives
// the origin of its embedded pages, which differs by platform. The rules look
// the window and views up through it each time and treat a missing one as nothing to do.
// Add a member only when a rule needs a new effect.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "origem_embutida.h"
#include "resultado.h"

namespace norva {

// The two views of the main window, labelled `titlebar` and `content`.
enum class visao { barra_de_titulo, conteudo };

std::string_view rotulo_da_visao(visao v);

struct tamanho_fisico {
  int largura = 0;
  int altura = 0;
};

struct plataforma {
  // Where this layer serves the embedded pages: a value, fixed when the layer fills the record.
  origem_embutida origem_das_paginas;

  // Views.
  std::function<bool(visao)> tem_visao;
  // The address committed in the view's top-level frame; nullopt when it cannot be read.
  std::function<std::optional<std::string>(visao)> endereco_atual;
  std::function<feito(visao, std::string_view endereco)> navegar;
  // Fire and forget: nothing waits for the script.
  std::function<feito(visao, std::string_view script)> executar_script;
  // The same, in the view's top-level document but in a script world of its own: the page's
  // scripts see none of its globals and cannot replace what it calls (fetch, JSON).
  std::function<feito(visao, std::string_view script)> executar_script_isolado;
  std::function<void(visao, double x, double y)> mover_visao;
  std::function<void(visao, double largura, double altura)> redimensionar_visao;
  // Started and not awaited.
  std::function<void(visao)> limpar_dados_de_navegacao;

  // The main window, labelled `main`.
  std::function<bool()> tem_janela;
  std::function<std::optional<double>()> fator_de_escala;
  std::function<std::optional<tamanho_fisico>()> tamanho_interno;
  std::function<std::optional<bool>()> esta_maximizada;
  std::function<void()> minimizar;
  std::function<void()> desminimizar;
  std::function<void()> maximizar;
  std::function<void()> desmaximizar;
  std::function<void()> mostrar;
  std::function<void()> esconder;
  std::function<void()> focar;
  std::function<void(std::string_view titulo)> definir_titulo;
  std::function<void()> iniciar_arraste;

  // The application.
  // Delivers an event with a JSON payload to every view showing an embedded page and to
  // native listeners.
  std::function<void(std::string_view evento, std::string_view carga_json)> transmitir;
  // The user's default handler for the address (browser, mail, telephone).
  std::function<feito(std::string_view endereco)> abrir_no_sistema;
  std::function<void()> salvar_estado_da_janela;
  // Asks the event loop to end with this exit code; false when the request failed.
  std::function<bool(int codigo)> encerrar_laco;
  // Releases the toolkit and ends the process at once.
  std::function<void(int codigo)> terminar_processo;
  // Whether a notification-area host is there to bring a hidden window back.
  std::function<bool()> tem_bandeja;

  // A load of the view is under way: its top-level document is about to be replaced. The core
  // answers it, as `endereco_atual`, from its own records.
  std::function<bool(visao)> em_navegacao;
};

}  // namespace norva
