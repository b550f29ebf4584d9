// Popup windows: a plain window per allowed request, sized by the page's window features.
#include "plataforma/gtk/janela_avulsa.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "nucleo.h"
#include "plataforma/gtk/impressao.h"
#include "plataforma/gtk/sinais.h"

namespace norva::gtk {

namespace {

constexpr int largura_padrao = 500;
constexpr int altura_padrao = 650;

void ao_destruir_janela(GtkWidget* janela, gpointer dados) noexcept {
  auto& lista = static_cast<programa*>(dados)->janelas_avulsas;
  lista.erase(std::remove(lista.begin(), lista.end(), GTK_WINDOW(janela)), lista.end());
}

void ao_ficar_pronta(WebKitWebView* visao, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  GdkRectangle geometria{0, 0, 0, 0};
  webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(visao), &geometria);
  GtkWidget* janela = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  // Until the page names itself.
  gtk_window_set_title(GTK_WINDOW(janela), std::string{identidade::nome_do_produto}.c_str());
  gtk_window_set_default_size(GTK_WINDOW(janela),
                              geometria.width > 0 ? geometria.width : largura_padrao,
                              geometria.height > 0 ? geometria.height : altura_padrao);
  if (p.janela != nullptr) {
    gtk_window_set_transient_for(GTK_WINDOW(janela), p.janela);
    gtk_window_set_position(GTK_WINDOW(janela), GTK_WIN_POS_CENTER_ON_PARENT);
  }
  gtk_container_add(GTK_CONTAINER(janela), GTK_WIDGET(visao));
  p.janelas_avulsas.push_back(GTK_WINDOW(janela));
  ligar(janela, "destroy", &ao_destruir_janela, &p);
  gtk_widget_show_all(janela);
}

void ao_mudar_titulo(WebKitWebView* visao, GParamSpec*, gpointer) noexcept {
  GtkWidget* topo = gtk_widget_get_toplevel(GTK_WIDGET(visao));
  const char* titulo = webkit_web_view_get_title(visao);
  if (GTK_IS_WINDOW(topo) && titulo != nullptr && *titulo != '\0') {
    gtk_window_set_title(GTK_WINDOW(topo), titulo);
  }
}

// window.close()
void ao_fechar(WebKitWebView* visao, gpointer) noexcept {
  GtkWidget* topo = gtk_widget_get_toplevel(GTK_WIDGET(visao));
  if (GTK_IS_WINDOW(topo)) {
    gtk_widget_destroy(topo);
  }
}

// Navigation actions load (a frame cannot be told from the top level there); an address that
// leaves the popup is decided at its response, and only the popup's own top level hands it on.
gboolean ao_decidir_na_avulsa(WebKitWebView*, WebKitPolicyDecision* decisao,
                              WebKitPolicyDecisionType tipo, gpointer dados) noexcept {
  if (tipo != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    return FALSE;
  }
  auto& p = *static_cast<programa*>(dados);
  auto* resposta = WEBKIT_RESPONSE_POLICY_DECISION(decisao);
  const char* uri =
      webkit_uri_request_get_uri(webkit_response_policy_decision_get_request(resposta));
  const std::string endereco = uri != nullptr ? uri : "";
  if (!protegido("decide-policy", true,
                 [&p, &endereco] { return norva::sai_da_janela_avulsa(*p.regras, endereco); })) {
    return FALSE;
  }
  if (webkit_response_policy_decision_is_main_frame_main_resource(resposta) != FALSE) {
    protegido("decide-policy", [&p, &endereco] {
      static_cast<void>(norva::ao_navegar_na_janela_avulsa(*p.regras, endereco));
    });
  }
  webkit_policy_decision_ignore(decisao);
  return TRUE;
}

GtkWidget* criar_visao_avulsa(programa& p, WebKitWebView* origem) {
  // Related, so that window.opener works; a manager of its own, so no bridge, no init script.
  WebKitUserContentManager* gerente = webkit_user_content_manager_new();
  auto* visao = WEBKIT_WEB_VIEW(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "related-view", origem, "user-content-manager", gerente, "settings",
      p.conteudo.visao != nullptr ? webkit_web_view_get_settings(p.conteudo.visao) : nullptr,
      nullptr));
  g_object_unref(gerente);
  // Every signal of a popup's view, in one place.
  ligar(visao, "ready-to-show", &ao_ficar_pronta, &p);
  ligar(visao, "notify::title", &ao_mudar_titulo, &p);
  ligar(visao, "close", &ao_fechar, &p);
  ligar(visao, "decide-policy", &ao_decidir_na_avulsa, &p);
  ligar(visao, "create", &ao_criar_visao, &p);
  ligar(visao, "print", &ao_recusar_impressao, &p);
  return GTK_WIDGET(visao);
}

}  // namespace

GtkWidget* ao_criar_visao(WebKitWebView* origem, WebKitNavigationAction* acao,
                          gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  return protegido("create", static_cast<GtkWidget*>(nullptr), [&p, origem, acao]() -> GtkWidget* {
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(acao));
    std::string endereco{uri != nullptr ? uri : ""};
    // The content view's windows go by who asked for them; a popup's by its address alone.
    const auto decisao =
        origem == p.conteudo.visao
            ? norva::ao_pedir_janela(
                  *p.regras, acao_de_janela{std::move(endereco), tipo_de_acao::outra,
                                            webkit_navigation_action_is_user_gesture(acao) != FALSE,
                                            false, std::chrono::steady_clock::now()})
            : norva::ao_pedir_janela(*p.regras, endereco);
    if (decisao == decisao_de_janela::negar) {
      return nullptr;
    }
    return criar_visao_avulsa(p, origem);
  });
}

void fechar_janelas_avulsas(programa& p) {
  // Destroying a window takes it off the list.
  while (!p.janelas_avulsas.empty()) {
    gtk_widget_destroy(GTK_WIDGET(p.janelas_avulsas.back()));
  }
}

}  // namespace norva::gtk
