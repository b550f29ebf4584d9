// Navigation decisions and load events of the content view, in the rules' terms.
#include "plataforma/gtk/navegacao_gtk.h"

#include <utility>

#include "navegacao/carga.h"
#include "url/url.h"

namespace norva::gtk {

namespace {

// The rules send it out of the view, but only its response can tell a top-level load from a
// sub-frame, so the verdict waits for the response.
bool eh_web_para_o_sistema(const programa& p, std::string_view endereco) {
  const auto registro = url::parse(endereco);
  return registro && (registro->scheme == "http" || registro->scheme == "https") &&
         decidir_navegacao(p.estado->origem_do_hub, *registro) == destino::sistema;
}

std::string endereco_do_pedido(WebKitURIRequest* pedido) {
  const char* uri = pedido != nullptr ? webkit_uri_request_get_uri(pedido) : nullptr;
  return uri != nullptr ? uri : "";
}

std::string endereco_da_visao(WebKitWebView* visao) {
  const char* uri = webkit_web_view_get_uri(visao);
  return uri != nullptr ? uri : "";
}

gboolean decidir_acao(programa& p, WebKitPolicyDecision* decisao) {
  auto* acao = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decisao));
  std::string endereco = endereco_do_pedido(webkit_navigation_action_get_request(acao));
  if (eh_web_para_o_sistema(p, endereco)) {
    adiar_navegacao(p.carga, std::move(endereco));
    webkit_policy_decision_use(decisao);
  } else if (ao_navegar(*p.gancho, endereco)) {
    liberar_navegacao(p.carga, std::move(endereco));
    webkit_policy_decision_use(decisao);
  } else {
    webkit_policy_decision_ignore(decisao);
  }
  return TRUE;
}

gboolean decidir_resposta(programa& p, WebKitPolicyDecision* decisao) {
  auto* resposta = WEBKIT_RESPONSE_POLICY_DECISION(decisao);
  const std::string endereco =
      endereco_do_pedido(webkit_response_policy_decision_get_request(resposta));
  if (!eh_web_para_o_sistema(p, endereco)) {
    // WebKit's own choice: show what it can, download the rest.
    return FALSE;
  }
  resolver_adiada(p.carga, endereco);
  if (!webkit_response_policy_decision_is_main_frame_main_resource(resposta)) {
    webkit_policy_decision_use(decisao);
    return TRUE;
  }
  webkit_policy_decision_ignore(decisao);
  ao_navegar(*p.gancho, endereco);
  return TRUE;
}

void relatar_inicio(programa& p, WebKitWebView* visao) {
  if (auto endereco = endereco_do_inicio(p.carga, endereco_da_visao(visao))) {
    ao_carregar_pagina(*p.gancho, visao::conteudo, *endereco, fase_de_carga::iniciada);
  }
}

void relatar_fim(programa& p, WebKitWebView* visao) {
  const std::string confirmado = p.conteudo.endereco_confirmado.value_or(endereco_da_visao(visao));
  if (auto endereco = endereco_do_fim(p.carga, confirmado)) {
    ao_carregar_pagina(*p.gancho, visao::conteudo, *endereco, fase_de_carga::terminada);
  }
}

bool eh_parada_sem_erro(const GError* erro) {
  return erro == nullptr || erro->domain == WEBKIT_POLICY_ERROR ||
         g_error_matches(erro, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
         g_error_matches(erro, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD);
}

}  // namespace

gboolean ao_decidir_politica(WebKitWebView*, WebKitPolicyDecision* decisao,
                             WebKitPolicyDecisionType tipo, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  try {
    switch (tipo) {
      case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
        return decidir_acao(p, decisao);
      case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
        return decidir_resposta(p, decisao);
      case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        // Decided on `create`, which sees the same request.
        return FALSE;
    }
  } catch (...) {
    webkit_policy_decision_ignore(decisao);
    return TRUE;
  }
  return FALSE;
}

void ao_mudar_carga(WebKitWebView* visao, WebKitLoadEvent evento, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  const bool eh_conteudo = visao == p.conteudo.visao;
  auto& a = eh_conteudo ? p.conteudo : p.barra;
  try {
    switch (evento) {
      case WEBKIT_LOAD_STARTED:
        a.provisoria = true;
        if (eh_conteudo) {
          relatar_inicio(p, visao);
        }
        return;
      case WEBKIT_LOAD_REDIRECTED:
        // The rules see a load at its start and at its end only; the address a redirect
        // reaches becomes current at Committed.
        return;
      case WEBKIT_LOAD_COMMITTED:
        // Not a phase the rules know; from here the new page is the view's current address.
        a.provisoria = false;
        a.endereco_confirmado = endereco_da_visao(visao);
        return;
      case WEBKIT_LOAD_FINISHED:
        a.provisoria = false;
        if (eh_conteudo) {
          relatar_fim(p, visao);
        }
        return;
    }
  } catch (...) {
    // A rule that fails leaves the view as it is.
  }
}

void ao_mudar_endereco(WebKitWebView* visao, GParamSpec*, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  auto& a = visao == p.conteudo.visao ? p.conteudo : p.barra;
  // Same-document moves (history.pushState, fragments) change the page on screen without a
  // commit; during a load the uri is the provisional one and says nothing about the page.
  if (!a.provisoria && a.endereco_confirmado) {
    try {
      a.endereco_confirmado = endereco_da_visao(visao);
    } catch (...) {
    }
  }
}

gboolean ao_falhar_carga(WebKitWebView*, WebKitLoadEvent, const gchar* endereco, GError* erro,
                         gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  try {
    const auto tipo = eh_parada_sem_erro(erro) ? tipo_de_falha::parada : tipo_de_falha::rede;
    if (auto para_o_sistema = registrar_falha(p.carga, tipo, endereco != nullptr ? endereco : "")) {
      ao_navegar(*p.gancho, *para_o_sistema);
    }
  } catch (...) {
    p.carga.proximo_fim = seguimento_de_carga::apos_falha::calar;
  }
  // The content view never shows WebKit's own error page.
  return TRUE;
}

}  // namespace norva::gtk
