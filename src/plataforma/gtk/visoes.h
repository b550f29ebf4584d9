// The web context with its persistent data, and the two views of the main window.
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// Website data and cookies live under the user's data and cache folders, so that a hub
// session survives a restart.
void criar_contexto_web(programa& p);

// The look the core chose for the view's page: its background and GPU compositing.
void aplicar_aparencia(WebKitWebView* visao, const aparencia_da_pagina& aparencia);

// The content view, loading the start page, and the title bar view (its page waits); each is
// floating until placed.
void criar_visao_de_conteudo(programa& p);
void criar_visao_da_barra(programa& p);

}  // namespace norva::gtk
