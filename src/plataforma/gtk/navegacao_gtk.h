// The content view's navigation and page-load signals, translated for the rules.
#pragma once

#include "plataforma/gtk/programa.h"

namespace norva::gtk {

gboolean ao_decidir_politica(WebKitWebView* visao, WebKitPolicyDecision* decisao,
                             WebKitPolicyDecisionType tipo, gpointer dados) noexcept;

// Both views: keeps the committed address. The content view also reports to the rules.
void ao_mudar_carga(WebKitWebView* visao, WebKitLoadEvent evento, gpointer dados) noexcept;
void ao_mudar_endereco(WebKitWebView* visao, GParamSpec* propriedade, gpointer dados) noexcept;

gboolean ao_falhar_carga(WebKitWebView* visao, WebKitLoadEvent evento, const gchar* endereco,
                         GError* erro, gpointer dados) noexcept;

}  // namespace norva::gtk
