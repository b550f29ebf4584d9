// Answers the content view's permission requests and shows the hub's notifications.
#include "plataforma/gtk/permissoes.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "nucleo.h"
#include "plataforma/gtk/sinais.h"

namespace norva::gtk {

namespace {

constexpr const char* acao_de_clique = "clicar-notificacao";

tipo_de_permissao tipo_do_pedido(WebKitPermissionRequest* pedido) {
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(pedido)) {
    return tipo_de_permissao::notificacoes;
  }
  if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(pedido)) {
    return tipo_de_permissao::localizacao;
  }
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(pedido)) {
    return tipo_de_permissao::camera_ou_microfone;
  }
  if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(pedido)) {
    return tipo_de_permissao::dispositivos_de_midia;
  }
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(pedido)) {
    return tipo_de_permissao::leitura_da_area_de_transferencia;
  }
  if (WEBKIT_IS_MEDIA_KEY_SYSTEM_PERMISSION_REQUEST(pedido)) {
    return tipo_de_permissao::chaves_de_midia;
  }
  if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(pedido)) {
    return tipo_de_permissao::bloqueio_do_ponteiro;
  }
  if (WEBKIT_IS_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(pedido)) {
    return tipo_de_permissao::dados_de_outros_sites;
  }
  return tipo_de_permissao::outra;
}

tipo_de_permissao tipo_da_consulta(std::string_view nome) {
  if (nome == "notifications") {
    return tipo_de_permissao::notificacoes;
  }
  if (nome == "geolocation") {
    return tipo_de_permissao::localizacao;
  }
  if (nome == "camera" || nome == "microphone") {
    return tipo_de_permissao::camera_ou_microfone;
  }
  if (nome == "clipboard-read") {
    return tipo_de_permissao::leitura_da_area_de_transferencia;
  }
  return tipo_de_permissao::outra;
}

}  // namespace

gboolean ao_pedir_permissao(WebKitWebView*, WebKitPermissionRequest* pedido,
                            gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  const bool concedida = protegido("permission-request", false, [&p, pedido] {
    // A request does not name the frame that asked. The engine itself refuses notification
    // requests of frames from other origins without asking (checked with WebKitGTK 2.50),
    // so what asks is the top-level page: the committed address.
    return norva::ao_pedir_permissao(*p.regras,
                                     pedido_de_permissao{tipo_do_pedido(pedido), std::nullopt}) ==
           decisao_de_permissao::conceder;
  });
  if (concedida) {
    webkit_permission_request_allow(pedido);
  } else {
    webkit_permission_request_deny(pedido);
  }
  return TRUE;
}

// navigator.permissions.query() names the asking origin, so it gets the same answer that a
// request from there would.
gboolean ao_consultar_permissao(WebKitWebView*, WebKitPermissionStateQuery* consulta,
                                gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  const bool concedida = protegido("query-permission-state", false, [&p, consulta] {
    WebKitSecurityOrigin* origem = webkit_permission_state_query_get_security_origin(consulta);
    g_autofree char* texto = origem != nullptr ? webkit_security_origin_to_string(origem) : nullptr;
    const char* nome = webkit_permission_state_query_get_name(consulta);
    // An origin the engine cannot name is a page with no address: never granted anything.
    return norva::ao_pedir_permissao(
               *p.regras, pedido_de_permissao{tipo_da_consulta(nome != nullptr ? nome : ""),
                                              std::string{texto != nullptr ? texto : ""}}) ==
           decisao_de_permissao::conceder;
  });
  webkit_permission_state_query_finish(
      consulta, concedida ? WEBKIT_PERMISSION_STATE_GRANTED : WEBKIT_PERMISSION_STATE_DENIED);
  return TRUE;
}

namespace {

void conceder_notificacoes_ao_hub(WebKitWebContext* contexto, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  WebKitSecurityOrigin* hub =
      webkit_security_origin_new_for_uri(endereco_do_hub(*p.regras).c_str());
  GList* permitidas = g_list_append(nullptr, hub);
  webkit_web_context_initialize_notification_permissions(contexto, permitidas, nullptr);
  g_list_free(permitidas);
  webkit_security_origin_unref(hub);
}

std::string id_do_aviso(std::uint64_t id) { return "pagina-" + std::to_string(id); }

void ao_fechar_notificacao(WebKitNotification* notificacao, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  const std::uint64_t id = webkit_notification_get_id(notificacao);
  g_application_withdraw_notification(G_APPLICATION(p.aplicacao), id_do_aviso(id).c_str());
  if (p.permissoes.mostradas.erase(id) > 0) {
    g_signal_handlers_disconnect_by_data(notificacao, dados);
    g_object_unref(notificacao);
  }
}

}  // namespace

// Only pages granted the permission can show one, and only the hub's origin is.
gboolean ao_mostrar_notificacao(WebKitWebView*, WebKitNotification* notificacao,
                                gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  protegido("show-notification", [&p, notificacao, dados] {
    const std::uint64_t id = webkit_notification_get_id(notificacao);
    const char* titulo = webkit_notification_get_title(notificacao);
    const char* corpo = webkit_notification_get_body(notificacao);
    GNotification* aviso = g_notification_new(titulo != nullptr ? titulo : "");
    if (corpo != nullptr && *corpo != '\0') {
      g_notification_set_body(aviso, corpo);
    }
    const std::string acao = std::string{"app."} + acao_de_clique;
    g_notification_set_default_action_and_target(aviso, acao.c_str(), "t",
                                                 static_cast<guint64>(id));
    g_application_send_notification(G_APPLICATION(p.aplicacao), id_do_aviso(id).c_str(), aviso);
    g_object_unref(aviso);
    if (p.permissoes.mostradas.emplace(id, notificacao).second) {
      g_object_ref(notificacao);
      ligar(notificacao, "closed", &ao_fechar_notificacao, dados);
    }
  });
  return TRUE;
}

namespace {

void ao_clicar_notificacao(GSimpleAction*, GVariant* parametro, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  protegido("clicar-notificacao", [&p, parametro] {
    ao_clicar_em_aviso(*p.regras);
    const auto achada = p.permissoes.mostradas.find(g_variant_get_uint64(parametro));
    if (achada != p.permissoes.mostradas.end()) {
      // Lets the page run its onclick; an id the page never showed does nothing more.
      webkit_notification_clicked(achada->second);
    }
  });
}

}  // namespace

void ligar_permissoes_do_contexto(programa& p) {
  ligar(p.contexto, "initialize-notification-permissions", &conceder_notificacoes_ao_hub, &p);
}

void ligar_permissoes(programa& p) {
  // A web process already running is told now; each new one asks (ligar_permissoes_do_contexto).
  conceder_notificacoes_ao_hub(p.contexto, &p);
  GSimpleAction* acao = g_simple_action_new(acao_de_clique, G_VARIANT_TYPE_UINT64);
  ligar(acao, "activate", &ao_clicar_notificacao, &p);
  g_action_map_add_action(G_ACTION_MAP(p.aplicacao), G_ACTION(acao));
  g_object_unref(acao);
}

void desligar_permissoes(programa& p) {
  g_action_map_remove_action(G_ACTION_MAP(p.aplicacao), acao_de_clique);
  if (p.contexto != nullptr) {
    g_signal_handlers_disconnect_by_data(p.contexto, &p);
  }
  for (const auto& [id, notificacao] : p.permissoes.mostradas) {
    g_signal_handlers_disconnect_by_data(notificacao, &p);
  }
}

}  // namespace norva::gtk
