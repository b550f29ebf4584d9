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

}  // namespace norva::gtk
