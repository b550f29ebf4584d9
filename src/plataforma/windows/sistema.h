// The seam filled with Win32 calls and the views' record.
#pragma once

#include "plataforma/windows/paginas.h"
#include "plataforma/windows/processo.h"

namespace norva::windows {

// WebView2 serves the pages under the http origin (paginas.h); the platform record carries it to
// the rules.

// Every callable looks the window and views up in `p` at each call; `p` outlives them.
plataforma criar_plataforma(processo& p);

}  // namespace norva::windows
