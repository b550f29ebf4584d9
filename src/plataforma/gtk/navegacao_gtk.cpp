// Navigation decisions and load events of the content view, in the rules' terms.
#include "plataforma/gtk/navegacao_gtk.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "nucleo.h"
#include "plataforma/gtk/downloads.h"
#include "plataforma/gtk/paginas_embutidas.h"
#include "plataforma/gtk/sinais.h"

namespace norva::gtk {

namespace {

std::string endereco_do_pedido(WebKitURIRequest* pedido) {
  const char* uri = pedido != nullptr ? webkit_uri_request_get_uri(pedido) : nullptr;
  return uri != nullptr ? uri : "";
}

// The document that asked for the navigation, as the engine's referrer policy lets it say.
std::optional<std::string> referencia_do_pedido(WebKitURIRequest* pedido) {
  SoupMessageHeaders* cabecalhos =
      pedido != nullptr ? webkit_uri_request_get_http_headers(pedido) : nullptr;
  const char* referencia =
      cabecalhos != nullptr ? soup_message_headers_get_one(cabecalhos, "Referer") : nullptr;
  return referencia != nullptr ? std::optional<std::string>{referencia} : std::nullopt;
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

constexpr std::string_view mundo_dos_anuncios = "norva-quadros";
constexpr std::string_view manipulador_dos_anuncios = "norvaQuadros";

tipo_de_acao tipo_da_acao(WebKitNavigationAction* acao) {
  switch (webkit_navigation_action_get_navigation_type(acao)) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
      return tipo_de_acao::link;
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
      return tipo_de_acao::formulario;
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
    case WEBKIT_NAVIGATION_TYPE_RELOAD:
      return tipo_de_acao::historico;
    default:
      return tipo_de_acao::outra;
  }
}

gboolean decidir_acao(programa& p, WebKitPolicyDecision* decisao) {
  auto* acao = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decisao));
  WebKitURIRequest* pedido = webkit_navigation_action_get_request(acao);
  return aplicar(
      decisao, ao_pedir_navegacao(
                   *p.regras,
                   pedido_de_navegacao{
                       .endereco = endereco_do_pedido(pedido),
                       .redirecionamento = webkit_navigation_action_is_redirect(acao) != FALSE,
                       .tipo = tipo_da_acao(acao),
                       .gesto_do_usuario = webkit_navigation_action_is_user_gesture(acao) != FALSE,
                       .quando = std::chrono::steady_clock::now(),
                       .referencia = referencia_do_pedido(pedido)}));
}

// WebKit turns a frame's link or form aimed at the top level, when it does not let the frame
// navigate it, into a new-window request named after its target.
bool mira_o_topo(WebKitNavigationAction* acao) {
  const char* nome = webkit_navigation_action_get_frame_name(acao);
  return nome != nullptr &&
         (std::string_view{nome} == "_top" || std::string_view{nome} == "_parent");
}

gboolean ver_pedido_de_janela(programa& p, WebKitPolicyDecision* decisao) {
  auto* acao = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decisao));
  ao_ver_pedido_de_janela(
      *p.regras,
      acao_de_janela{endereco_do_pedido(webkit_navigation_action_get_request(acao)),
                     tipo_da_acao(acao), webkit_navigation_action_is_user_gesture(acao) != FALSE,
                     mira_o_topo(acao), std::chrono::steady_clock::now()});
  // Decided on `create`, which sees the same request.
  return FALSE;
}

// The content view's requests, numbered in the order they start.
GQuark quark_do_pedido() {
  static const GQuark quark = g_quark_from_static_string("norva-pedido");
  return quark;
}

std::uint64_t numero_do_pedido(WebKitWebResource* recurso) {
  if (recurso == nullptr) {
    return 0;
  }
  const auto* numero =
      static_cast<const guint64*>(g_object_get_qdata(G_OBJECT(recurso), quark_do_pedido()));
  return numero != nullptr ? *numero : 0;
}

std::uint64_t pedido_principal(WebKitWebView* visao) {
  return numero_do_pedido(webkit_web_view_get_main_resource(visao));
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
      *p.regras, resposta_de_navegacao{
                     endereco_do_pedido(webkit_response_policy_decision_get_request(resposta)),
                     webkit_response_policy_decision_is_main_frame_main_resource(resposta) != FALSE,
                     pedido_principal(p.conteudo.visao), std::chrono::steady_clock::now()});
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
                                        return ver_pedido_de_janela(p, decisao);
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

gboolean ao_falhar_carga(WebKitWebView* visao, WebKitLoadEvent, const gchar* endereco, GError* erro,
                         gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  if (p.regras) {
    protegido("load-failed", [&p, visao, endereco, erro] {
      const auto tipo = eh_parada_sem_erro(erro) ? tipo_de_falha::parada : tipo_de_falha::rede;
      const auto principal = pedido_principal(visao);
      norva::ao_falhar_carga(
          *p.regras,
          evento_de_falha{tipo, endereco != nullptr ? endereco : "",
                          principal != 0 ? std::optional<std::uint64_t>{principal} : std::nullopt,
                          std::chrono::steady_clock::now()});
    });
  }
  // The content view never shows WebKit's own error page.
  return TRUE;
}

namespace {

void ao_redirecionar_recurso(WebKitWebResource* recurso, WebKitURIRequest* pedido,
                             WebKitURIResponse* redirecionado, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  if (redirecionado == nullptr || !p.regras || p.conteudo.visao == nullptr) {
    return;
  }
  protegido("sent-request", [&p, recurso, pedido] {
    norva::ao_redirecionar_pedido(
        *p.regras,
        pedido_de_recurso{numero_do_pedido(recurso), endereco_do_pedido(pedido),
                          webkit_web_view_get_main_resource(p.conteudo.visao) == recurso});
  });
}

void encerrar_recurso(programa& p, WebKitWebResource* recurso) {
  if (p.regras) {
    protegido("finished",
              [&p, recurso] { ao_encerrar_pedido(*p.regras, numero_do_pedido(recurso)); });
  }
}

void ao_terminar_recurso(WebKitWebResource* recurso, gpointer dados) noexcept {
  encerrar_recurso(*static_cast<programa*>(dados), recurso);
}

void ao_falhar_recurso(WebKitWebResource* recurso, GError*, gpointer dados) noexcept {
  encerrar_recurso(*static_cast<programa*>(dados), recurso);
}

void ao_iniciar_recurso(WebKitWebView* visao, WebKitWebResource* recurso, WebKitURIRequest* pedido,
                        gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  if (!p.regras) {
    return;
  }
  protegido("resource-load-started", [&p, visao, recurso, pedido] {
    static std::uint64_t ultimo = 0;
    const std::uint64_t numero = ++ultimo;
    auto* guardado = g_new(guint64, 1);
    *guardado = numero;
    g_object_set_qdata_full(G_OBJECT(recurso), quark_do_pedido(), guardado, g_free);
    const bool principal = webkit_web_view_get_main_resource(visao) == recurso;
    if (!norva::ao_iniciar_pedido(
            *p.regras, pedido_de_recurso{numero, endereco_do_pedido(pedido), principal})) {
      return;
    }
    ligar(recurso, "sent-request", &ao_redirecionar_recurso, &p);
    // The top level's entry goes with its load's failure or the next document, not here.
    if (!principal) {
      ligar(recurso, "finished", &ao_terminar_recurso, &p);
      ligar(recurso, "failed", &ao_falhar_recurso, &p);
    }
  });
}

void ao_receber_anuncio(WebKitUserContentManager*, WebKitJavascriptResult* resultado,
                        gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  if (!p.regras) {
    return;
  }
  protegido("script-message-received", [&p, resultado] {
    JSCValue* valor = webkit_javascript_result_get_js_value(resultado);
    if (!jsc_value_is_string(valor)) {
      return;
    }
    char* texto = jsc_value_to_string(valor);
    const std::string copia{texto != nullptr ? texto : ""};
    g_free(texto);
    ao_anunciar_quadro(*p.regras, copia, std::chrono::steady_clock::now());
  });
}

}  // namespace

void instalar_anuncios_dos_quadros(WebKitUserContentManager* gerente) {
  const auto script = ler_arquivo_das_paginas("anuncios-dos-quadros.js");
  if (!script) {
    return;
  }
  const std::string mundo{mundo_dos_anuncios};
  const std::string manipulador{manipulador_dos_anuncios};
  // The embedded pages start no navigation that a frame could be taken for.
  const std::string embutidas = origem_das_paginas.pagina("/*");
  const char* bloqueadas[] = {embutidas.c_str(), nullptr};
  // Every frame, in a world of our own: no script of a page sees the handler or can post to it.
  WebKitUserScript* anuncios = webkit_user_script_new_for_world(
      script->c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, mundo.c_str(), nullptr, bloqueadas);
  webkit_user_content_manager_add_script(gerente, anuncios);
  webkit_user_script_unref(anuncios);
  webkit_user_content_manager_register_script_message_handler_in_world(gerente, manipulador.c_str(),
                                                                       mundo.c_str());
}

void ligar_pedidos_e_anuncios(programa& p) {
  ligar(p.conteudo.visao, "resource-load-started", &ao_iniciar_recurso, &p);
  const std::string sinal =
      std::string{"script-message-received::"} + std::string{manipulador_dos_anuncios};
  ligar(webkit_web_view_get_user_content_manager(p.conteudo.visao), sinal.c_str(),
        &ao_receber_anuncio, &p);
}

}  // namespace norva::gtk
