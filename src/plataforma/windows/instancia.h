// The single-instance lock over Win32: the named mutex, the hidden hand-over window, and a
// second start's hand-over to the running instance.
#pragma once

#include "plataforma/windows/instancia_unica.h"
#include "plataforma/windows/processo.h"

namespace norva::windows {

enum class partida { primeira, segunda };

// Creates the named mutex, owned by this process, and keeps it in `p`; `segunda` when it
// existed already. A mutex that cannot be made at all leaves this start the first.
partida travar_instancia(processo& p);

// The first instance's invisible, zero-size top-level window of the hand-over class and
// title. It takes a second start's copy-data message, and a WM_CLOSE as the request to quit
// (the installer's way to end a running instance). False when it cannot be made.
bool criar_janela_de_passagem(processo& p);
void destruir_janela_de_passagem(processo& p);

// After set-up: the hand-overs that came while it ran.
void atender_passagens_pendentes(processo& p);

// A second start: looks for the running instance's window up to 40 times, 25 ms apart, lets
// its process take the foreground and sends it `pedido`; gives up silently.
void passar_para_a_primeira(const passagem& pedido);

}  // namespace norva::windows
