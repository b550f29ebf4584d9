// The single-instance lock over Win32: the named mutex, the hidden hand-over window, and a
// second start's hand-over to the running instance.
#pragma once

#include "plataforma/windows/instancia_unica.h"
#include "plataforma/windows/processo.h"

namespace norva::windows {

// `tomada`: someone else holds the user's mutex name, so it marks nobody's instance and only a
// hand-over window that passes the instance test does.
enum class partida { primeira, segunda, tomada };

// Creates the user's mutex, owned by this process and open to the user only, and keeps it in
// `p`; `segunda` when one of ours existed already. A mutex that cannot be made at all leaves
// this start the first.
partida travar_instancia(processo& p);

// The first instance's invisible, zero-size top-level window of the hand-over class and
// title. It takes a second start's copy-data message, and a WM_CLOSE as the request to quit
// (the installer's way to end a running instance). False when it cannot be made.
bool criar_janela_de_passagem(processo& p);
void destruir_janela_de_passagem(processo& p);

// After set-up: the hand-overs that came while it ran.
void atender_passagens_pendentes(processo& p);

// A second start: looks for the running instance's window up to 40 times, 25 ms apart, lets
// its process take the foreground and sends it `pedido`; false when none was found. A window
// whose process is not this program run by this user gets nothing.
bool passar_para_a_primeira(const passagem& pedido);

}  // namespace norva::windows
