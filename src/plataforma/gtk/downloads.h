// Downloads of the content view: which responses are saved, where, and what the user sees.
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// A response of the content view that the navigation policy left to the engine: true when it
// was turned into a download (a file the page cannot show, or one it asked to be saved).
bool decidir_download(WebKitPolicyDecision* decisao);

// The web context's downloads and the action that opens a finished file's folder.
void ligar_downloads(programa& p);
void desligar_downloads(programa& p);

}  // namespace norva::gtk
