// The hub address's real sources on Windows: the same declarations as the GTK layer's.
#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

#include "nucleo.h"

namespace norva {

// True when the system resolver gives at least one address for `host` and `porta` (stream
// sockets, any family) within `limite`; a lookup still running then is cancelled.
bool resolver_nome(std::string_view host, std::string_view porta, std::chrono::milliseconds limite);

// True when a TCP connection to 127.0.0.1:`porta` completes within `limite`. The socket is
// closed at once; nothing is sent.
bool sondar_porta_local(int porta, std::chrono::milliseconds limite);

// This process's environment and working folder, the folder of `programa` (the running
// program), a 1.5 s lookup of the production host and a 250 ms probe of the local hub.
fontes_do_hub fontes_do_sistema(const std::filesystem::path& programa);

}  // namespace norva
