// The frameless main window's edges: the hit test that makes them resize it, and a ring over
// the views along them, so that they resize it where a view covers the client area too.
#pragma once

#include <windows.h>

#include "plataforma/windows/processo.h"

namespace norva::windows {

// What a point of the main window is (screen coordinates): the title bar's maximise button
// (HTMAXBUTTON, for the system's snap layouts), an edge or corner to resize by while the window
// is neither maximised nor minimised, the client area otherwise.
LRESULT testar_borda(HWND janela, POINT ponto);

// The title bar page's maximise button in the main window's client area, in physical pixels.
RECT botao_de_maximizar_na_janela(HWND janela);

// The ring, a child of the main window over its views, and over the title bar's maximise button,
// whose pointer messages it hands to the main window; it paints nothing of its own.
bool criar_bordas(processo& p);

// Fits the ring to the window's size and state, by the layout rule; above the views.
void ajustar_bordas(processo& p);

}  // namespace norva::windows
