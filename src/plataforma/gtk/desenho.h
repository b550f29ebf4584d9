// How the engine draws on this machine. Without a GPU render node that this user can open,
// Mesa's GL is its software renderer: starting it costs about 0.1 s in this process and as much
// in every web process, and compositing a page through it costs hundreds of milliseconds more
// than painting that page on the CPU.
#pragma once

#include <string>

namespace norva::gtk {

// Whether `pasta` (/dev/dri) holds a render node (renderD<n>) that this user may read and write.
bool tem_no_de_renderizacao(const std::string& pasta);

// Without such a node the engine's DMA-BUF renderer, and with it GL compositing, is turned off
// (WEBKIT_DISABLE_DMABUF_RENDERER), so that every page is painted on the CPU; a value the user
// set is kept. It writes the environment, so it runs first, while the process has one thread.
void escolher_desenho_do_motor();

}  // namespace norva::gtk
