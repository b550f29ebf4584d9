// Work that must not run inside a WebView2 event or completion handler: it runs from the message
// loop once the handler has returned. A handler that opens an address with the user's default
// handler (ShellExecuteW), shows a box or waits would run a nested message loop, which WebView2
// does not support.
#pragma once

#include <functional>
#include <string_view>

#include "plataforma.h"

namespace norva::windows {

// Posted to this thread's message loop; dropped when it cannot be posted. UI thread only.
void adiar(std::function<void()> trabalho);

// Like `adiar`, but after everything else that the queue holds: a timer's message is the last
// that GetMessageW delivers, after posted and sent messages, input and painting ("GetMessage
// function", Remarks). For work that the window and the views' first paint need not wait for.
// UI thread only.
void adiar_para_o_ocio(std::function<void()> trabalho);

// `abrir` as the system opener the rules call: it answers at once and opens later, from the
// message loop.
std::function<feito(std::string_view endereco)> abrir_depois(
    std::function<feito(std::string_view endereco)> abrir);

}  // namespace norva::windows
