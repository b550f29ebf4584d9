// The seam filled with Win32 calls and the views' record.
#pragma once

#include "plataforma/windows/processo.h"

namespace norva::windows {

// Every callable looks the window and views up in `p` at each call; `p` outlives them.
plataforma criar_plataforma(processo& p);

}  // namespace norva::windows
