// The main window's two views behind one record of callables: the WebView2 views, or, in the
// test executable only, the double of visoes_falsas.cpp, so that the rest of the layer does
// not know which it drives.
#pragma once

#include <windows.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "estado.h"
#include "plataforma.h"
#include "resultado.h"

namespace norva::windows {

// What the views hand to the layer.
struct ouvintes_das_visoes {
  // A call of the bridge from the view's page, read once, as its script posts it with the
  // token already in; the answer goes back to that page.
  std::function<resultado<nlohmann::json>(visao, const nlohmann::json& chamada)> ao_chamar_ponte;
  // Views made asynchronously: one is ready (laid out, on screen, loading its page), or their
  // making failed with this description for the user, which ends start-up.
  std::function<void(visao)> ao_ficar_pronta;
  std::function<void(std::string_view descricao)> ao_falhar;
  // The application that the content view's hooks hold.
  const aplicativo* app = nullptr;
};

// The bridge token that a view's page carries, as the core keeps it.
using token_de_cada_visao = std::function<std::string(visao)>;

struct visoes_da_janela {
  // Both views, as children of `janela` and below the edges that resize it; each view's page
  // gets its own bridge token. An error ends start-up.
  std::function<feito(HWND janela, const token_de_cada_visao& tokens, ouvintes_das_visoes ouvintes)>
      criar;
  std::function<bool(visao)> existe;
  // The address committed in the view's top-level frame.
  std::function<std::optional<std::string>(visao)> endereco_atual;
  std::function<feito(visao, std::string_view endereco)> navegar;
  // Fire and forget.
  std::function<feito(visao, std::string_view script)> executar_script;
  // The same, in a script world of its own, where the page's scripts cannot reach.
  std::function<feito(visao, std::string_view script)> executar_script_isolado;
  // A bridge event for the view's page; JSON payload.
  std::function<void(visao, std::string_view evento, std::string_view carga_json)> entregar_evento;
  // In physical pixels of the main window's client area.
  std::function<void(visao, const RECT& limites)> posicionar;
  // The keyboard focus into the view: a web view takes it only when asked, not with the window.
  std::function<void(visao)> focar;
  // The main window moved: the views' popups and what accessibility clients see follow it.
  std::function<void()> avisar_movimento;
  // Started and not awaited.
  std::function<void(visao)> limpar_dados_de_navegacao;
  std::function<void()> destruir;
};

}  // namespace norva::windows
