// The bridge between the embedded pages and the shell: script, message handler and events.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

inline constexpr const char* nome_do_manipulador = "norva";

// 32 random bytes in hex; nothing when the system has no randomness to give.
std::optional<std::string> gerar_token();

// The bridge script (top frame, document start, embedded pages only) and the reply-capable
// handler it posts to.
void instalar_ponte(const programa& p, WebKitUserContentManager* gerente);

// Fire and forget, in the page's own world.
void executar_em(WebKitWebView* visao, std::string_view script);

// To every view whose current page is an embedded page.
void transmitir_evento(programa& p, std::string_view evento, std::string_view carga_json);

gboolean ao_receber_mensagem(WebKitUserContentManager* gerente, JSCValue* mensagem,
                             WebKitScriptMessageReply* resposta, gpointer dados) noexcept;

}  // namespace norva::gtk
