// Permission requests and web notifications of the content view.
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// Before the views are made: making them can already start the web process, which asks for
// its notification permissions once, as it starts.
void ligar_permissoes_do_contexto(programa& p);
void ligar_permissoes(programa& p);

// The content view's signals.
gboolean ao_pedir_permissao(WebKitWebView* visao, WebKitPermissionRequest* pedido,
                            gpointer dados) noexcept;
// navigator.permissions.query() names the asking origin, so it gets the same answer that a
// request from there would.
gboolean ao_consultar_permissao(WebKitWebView* visao, WebKitPermissionStateQuery* consulta,
                                gpointer dados) noexcept;
// Only pages granted the permission can show one, and only the hub's origin is.
gboolean ao_mostrar_notificacao(WebKitWebView* visao, WebKitNotification* notificacao,
                                gpointer dados) noexcept;
void desligar_permissoes(programa& p);

}  // namespace norva::gtk
