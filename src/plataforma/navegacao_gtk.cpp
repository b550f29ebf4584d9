// Navigation decisions and load events of the content view, in the rules' terms.
#include "plataforma/navegacao_gtk.h"

#include <utility>

#include "navegacao/carga.h"
#include "url/url.h"

namespace norva::gtk {

namespace {

constexpr const char* pagina_de_erro = "chrome-error://chromewebdata/";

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
  const std::string endereco = endereco_do_pedido(webkit_navigation_action_get_request(acao));
  if (eh_web_para_o_sistema(p, endereco)) {
    p.carga.adiado_para_o_sistema = endereco;
    p.carga.endereco_decidido.reset();
    webkit_policy_decision_use(decisao);
    return TRUE;
  }
  if (ao_navegar(*p.gancho, endereco)) {
    p.carga.endereco_decidido = endereco;
    p.carga.adiado_para_o_sistema.reset();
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
  if (!webkit_response_policy_decision_is_main_frame_main_resource(resposta)) {
    if (p.carga.adiado_para_o_sistema == endereco) {
      p.carga.adiado_para_o_sistema.reset();
    }
    webkit_policy_decision_use(decisao);
    return TRUE;
  }
  p.carga.adiado_para_o_sistema.reset();
  webkit_policy_decision_ignore(decisao);
  ao_navegar(*p.gancho, endereco);
  return TRUE;
}

void relatar_inicio(programa& p, WebKitWebView* visao) {
  // At Started the view can still report the previous page's address; the rules need the
  // address being loaded, so it comes from the navigation that was let through.
  auto decidido = std::exchange(p.carga.endereco_decidido, std::nullopt);
  if (!decidido && p.carga.adiado_para_o_sistema) {
    return;
  }
  ao_carregar_pagina(*p.gancho, visao::conteudo, decidido.value_or(endereco_da_visao(visao)),
                     fase_de_carga::iniciada);
}

void relatar_fim(programa& p, WebKitWebView* visao) {
  switch (std::exchange(p.carga.proximo_fim, acompanhamento_de_carga::apos_falha::relatar)) {
    case acompanhamento_de_carga::apos_falha::relatar:
      ao_carregar_pagina(*p.gancho, visao::conteudo,
                         p.conteudo.endereco_confirmado.value_or(endereco_da_visao(visao)),
                         fase_de_carga::terminada);
      return;
    case acompanhamento_de_carga::apos_falha::pagina_de_erro:
      ao_carregar_pagina(*p.gancho, visao::conteudo, pagina_de_erro, fase_de_carga::terminada);
      return;
    case acompanhamento_de_carga::apos_falha::calar:
      return;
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

gboolean ao_falhar_carga(WebKitWebView*, WebKitLoadEvent, gchar* endereco, GError* erro,
                         gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  using apos_falha = acompanhamento_de_carga::apos_falha;
  try {
    const auto adiado = std::exchange(p.carga.adiado_para_o_sistema, std::nullopt);
    if (eh_parada_sem_erro(erro)) {
      p.carga.proximo_fim = apos_falha::calar;
    } else if (adiado && endereco != nullptr && *adiado == endereco) {
      // An outside address that never answered still belongs to the system's browser.
      p.carga.proximo_fim = apos_falha::calar;
      ao_navegar(*p.gancho, *adiado);
    } else {
      p.carga.proximo_fim = apos_falha::pagina_de_erro;
    }
  } catch (...) {
    p.carga.proximo_fim = apos_falha::calar;
  }
  // The content view never shows WebKit's own error page.
  return TRUE;
}

}  // namespace norva::gtk
