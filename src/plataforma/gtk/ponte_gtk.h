// The bridge between the embedded pages and the shell: script, message handler and events.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

inline constexpr const char* nome_do_manipulador = "norva";
// The script world of the bridge's posting half, and of nothing else.
inline constexpr const char* nome_do_mundo_da_ponte = "norva-ponte";
// The world of the shell's own scripts in hub pages (the session hand-off).
inline constexpr const char* nome_do_mundo_isolado = "norva-isolado";

// 32 random bytes in hex; nothing when the system has no randomness to give.
std::optional<std::string> gerar_token();

// The bridge's two halves (top frame, document start, embedded pages only): the posting half
// with the view's token in the bridge's world, the bridge object in the page world; and the
// reply-capable handler, in the bridge's world alone.
void instalar_ponte(acompanhamento_de_visao& a, WebKitUserContentManager* gerente,
                    const std::string& token);

// The core replaced the view's token: the posting half is re-added with the new one.
void trocar_token(acompanhamento_de_visao& a, const std::string& token);

// Fire and forget, in the page's own world or in the named one.
void executar_em(WebKitWebView* visao, std::string_view script, const char* mundo = nullptr);

// To every view whose current page is an embedded page.
void transmitir_evento(programa& p, std::string_view evento, std::string_view carga_json);

gboolean ao_receber_mensagem(WebKitUserContentManager* gerente, JSCValue* mensagem,
                             WebKitScriptMessageReply* resposta, gpointer dados) noexcept;

}  // namespace norva::gtk
