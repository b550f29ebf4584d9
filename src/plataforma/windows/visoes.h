// The main window's two views: WebView2's, or, in the test executable only, the double of
// visoes_falsas.cpp. Each hands its events to the core itself, as plain event records, and
// applies what the core answers; the seam (sistema.cpp) and the window procedure drive them
// through this object, so that neither knows which engine is behind it.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string_view>

#include "nucleo.h"
#include "plataforma.h"

namespace norva::windows {

// What the views tell the main window itself; the rules hear of the views' events from them.
struct avisos_da_janela {
  // A view is up, placed where it was last put: the window keeps its edges above it.
  std::function<void(visao)> ao_ficar_pronta;
  // The views could not be made after all: a description for the user, which ends start-up.
  std::function<void(std::string_view descricao)> ao_falhar;
  // A bridge call that the core answered, for the self-check's report.
  std::function<void(visao, const nlohmann::json& chamada, bool ok)> ao_atender_ponte;
};

class par_de_visoes {
 public:
  par_de_visoes() = default;
  par_de_visoes(const par_de_visoes&) = delete;
  par_de_visoes& operator=(const par_de_visoes&) = delete;
  virtual ~par_de_visoes() = default;

  // Both views, as children of `janela` and below the edges that resize it, their events given
  // to `n`; each loads what the core says its first page is once it can. An error ends
  // start-up.
  virtual feito criar(HWND janela, nucleo& n, avisos_da_janela avisos) = 0;
  [[nodiscard]] virtual bool existe(visao v) const = 0;
  virtual feito navegar(visao v, std::string_view endereco) = 0;
  // Fire and forget.
  virtual feito executar_script(visao v, std::string_view script) = 0;
  // The same, in a script world of its own, where the page's scripts cannot reach.
  virtual feito executar_script_isolado(visao v, std::string_view script) = 0;
  // A bridge event for the view's page; JSON payload.
  virtual void entregar_evento(visao v, std::string_view evento, std::string_view carga_json) = 0;
  // In physical pixels of the main window's client area; kept for a view not made yet.
  virtual void posicionar(visao v, const RECT& limites) = 0;
  // The keyboard focus into the view: a web view takes it only when asked, not with the window.
  virtual void focar(visao v) = 0;
  // The main window moved: the views' popups and what accessibility clients see follow it.
  virtual void avisar_movimento() = 0;
  // Started and not awaited.
  virtual void limpar_dados_de_navegacao(visao v) = 0;
  // Every handler taken off and the views closed: nothing of theirs reaches the core after.
  virtual void destruir() = 0;
};

}  // namespace norva::windows
