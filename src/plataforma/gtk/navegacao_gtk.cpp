// Navigation decisions and load events of the content view, in the rules' terms.
#include "plataforma/gtk/navegacao_gtk.h"

#include <optional>
#include <string>
#include <utility>

#include "nucleo.h"
#include "plataforma/gtk/downloads.h"
#include "plataforma/gtk/sinais.h"

namespace norva::gtk {

namespace {

std::string endereco_do_pedido(WebKitURIRequest* pedido) {
  const char* uri = pedido != nullptr ? webkit_uri_request_get_uri(pedido) : nullptr;
  return uri != nullptr ? uri : "";
}

std::string endereco_da_visao(WebKitWebView* visao) {
  const char* uri = webkit_web_view_get_uri(visao);
  return uri != nullptr ? uri : "";
}

gboolean aplicar(WebKitPolicyDecision* decisao, veredito v) {
  if (v == veredito::usar) {
    webkit_policy_decision_use(decisao);
  } else {
    webkit_policy_decision_ignore(decisao);
  }
  return TRUE;
}

gboolean decidir_acao(programa& p, WebKitPolicyDecision* decisao) {
  auto* acao = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decisao));
  return aplicar(decisao,
                 ao_pedir_navegacao(
                     *p.regras, pedido_de_navegacao{
                                    endereco_do_pedido(webkit_navigation_action_get_request(acao)),
                                    webkit_navigation_action_is_redirect(acao) != FALSE}));
}

struct entrega_adiada {
  programa* p;
  std::string endereco;
};

// Runs once the cancelled load has stopped, so that what the hand-off starts in the page
// is not stopped with it.
gboolean entregar_depois(gpointer dados) noexcept {
  auto* entrega = static_cast<entrega_adiada*>(dados);
  protegido("entregar", [entrega] {
    if (entrega->p->regras) {
      ao_entregar(*entrega->p->regras, entrega->endereco);
    }
  });
  delete entrega;
  return G_SOURCE_REMOVE;
}

gboolean decidir_resposta(programa& p, WebKitPolicyDecision* decisao) {
  auto* resposta = WEBKIT_RESPONSE_POLICY_DECISION(decisao);
  auto r = ao_receber_resposta(
      *p.regras,
      resposta_de_navegacao{
          endereco_do_pedido(webkit_response_policy_decision_get_request(resposta)),
          webkit_response_policy_decision_is_main_frame_main_resource(resposta) != FALSE});
  if (r) {
    aplicar(decisao, r->v);
    if (r->entregar) {
      g_idle_add(entregar_depois, new entrega_adiada{&p, std::move(*r->entregar)});
    }
    return TRUE;
  }
  // Left to the engine: what it can show loads, the rest and what asks to be saved downloads.
  return decidir_download(decisao) ? TRUE : FALSE;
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
  const auto decidida = protegido("decide-policy", std::optional<gboolean>{},
                                  [&p, decisao, tipo]() -> std::optional<gboolean> {
                                    switch (tipo) {
                                      case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
                                        return decidir_acao(p, decisao);
                                      case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
                                        return decidir_resposta(p, decisao);
                                      case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
                                        // Decided on `create`, which sees the same request.
                                        return FALSE;
                                    }
                                    return FALSE;
                                  });
  // A rule that failed: the navigation does not go ahead.
  if (!decidida) {
    webkit_policy_decision_ignore(decisao);
    return TRUE;
  }
  return *decidida;
}

void ao_mudar_endereco(WebKitWebView* web, GParamSpec*, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  if (!p.regras) {
    return;
  }
  const visao qual = web == p.conteudo.visao ? visao::conteudo : visao::barra_de_titulo;
  protegido("notify::uri",
            [&p, qual, web] { norva::ao_mudar_endereco(*p.regras, qual, endereco_da_visao(web)); });
}

gboolean ao_falhar_carga(WebKitWebView*, WebKitLoadEvent, const gchar* endereco, GError* erro,
                         gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  if (p.regras) {
    protegido("load-failed", [&p, endereco, erro] {
      const auto tipo = eh_parada_sem_erro(erro) ? tipo_de_falha::parada : tipo_de_falha::rede;
      norva::ao_falhar_carga(*p.regras, evento_de_falha{tipo, endereco != nullptr ? endereco : ""});
    });
  }
  // The content view never shows WebKit's own error page.
  return TRUE;
}

}  // namespace norva::gtk
