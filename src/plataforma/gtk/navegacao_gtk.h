// The content view's navigation and page-load signals, translated for the rules.
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

// The one owner of the content view's decisions: navigation actions go to the rules,
// responses to the rules and then to the download decision, new windows to `create`.
gboolean ao_decidir_politica(WebKitWebView* visao, WebKitPolicyDecision* decisao,
                             WebKitPolicyDecisionType tipo, gpointer dados) noexcept;

void ao_mudar_endereco(WebKitWebView* web, GParamSpec* propriedade, gpointer dados) noexcept;

gboolean ao_falhar_carga(WebKitWebView* visao, WebKitLoadEvent evento, const gchar* endereco,
                         GError* erro, gpointer dados) noexcept;

// The frames' announcements: a script in a world of our own in every frame of the content view
// and its handler, in that world only.
void instalar_anuncios_dos_quadros(WebKitUserContentManager* gerente);

// The content view's requests (start, redirect, end) and the frames' announcements.
void ligar_pedidos_e_anuncios(programa& p);

}  // namespace norva::gtk
