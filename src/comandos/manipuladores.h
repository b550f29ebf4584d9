// The handlers behind the command table; each answers once, with a result or a rejection.
#pragma once

#include <nlohmann/json.hpp>

#include "estado.h"
#include "textos.h"

namespace norva {

using resposta = resultado<nlohmann::json>;

// The content view's start page and hub commands.
resposta obter_config(const aplicativo& app, const nlohmann::json& argumentos);
resposta abrir_hub(const aplicativo& app, const nlohmann::json& argumentos);
resposta atualizar_contexto(const aplicativo& app, const nlohmann::json& argumentos);

// The title bar's navigation buttons.
resposta navegar_voltar(const aplicativo& app, const nlohmann::json& argumentos);
resposta navegar_avancar(const aplicativo& app, const nlohmann::json& argumentos);
resposta navegar_recarregar(const aplicativo& app, const nlohmann::json& argumentos);
resposta navegar_inicio(const aplicativo& app, const nlohmann::json& argumentos);
resposta abrir_no_navegador(const aplicativo& app, const nlohmann::json& argumentos);

// The title bar's window buttons.
resposta janela_minimizar(const aplicativo& app, const nlohmann::json& argumentos);
resposta janela_alternar_maximizar(const aplicativo& app, const nlohmann::json& argumentos);
resposta janela_esconder(const aplicativo& app, const nlohmann::json& argumentos);

inline constexpr std::string_view webview_ausente = textos::webview_ausente;

}  // namespace norva
