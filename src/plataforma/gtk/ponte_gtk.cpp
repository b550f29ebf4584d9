// Carries bridge calls from the pages' script handlers to the gate, and events back to pages.
#include "plataforma/gtk/ponte_gtk.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <nlohmann/json.hpp>

#include "comandos/ponte.h"
#include "identidade.h"
#include "plataforma/gtk/paginas_embutidas.h"
#include "plataforma/gtk/sinais.h"

namespace norva::gtk {

namespace {

constexpr std::string_view marcador_do_token = "__NORVA_TOKEN__";

std::string texto_json(const nlohmann::json& valor) {
  return valor.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Which of the two views owns the manager the message came through.
std::optional<visao> visao_do_gerente(const programa& p, WebKitUserContentManager* gerente) {
  for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
    const auto& a = v == visao::barra_de_titulo ? p.barra : p.conteudo;
    if (a.visao != nullptr && webkit_web_view_get_user_content_manager(a.visao) == gerente) {
      return v;
    }
  }
  return std::nullopt;
}

resultado<nlohmann::json> atender(programa& p, WebKitUserContentManager* gerente,
                                  JSCValue* mensagem) {
  const auto origem = visao_do_gerente(p, gerente);
  if (!origem || !p.app) {
    return falha{"Origem da chamada desconhecida"};
  }
  char* json = jsc_value_to_json(mensagem, 0);
  if (json == nullptr) {
    return falha{"Mensagem inválida"};
  }
  const std::string texto{json};
  g_free(json);
  return atender_chamada(*p.app, *origem, p.token, texto);
}

void responder(WebKitScriptMessageReply* resposta, JSCValue* mensagem,
               const resultado<nlohmann::json>& r) {
  if (!r.ok()) {
    webkit_script_message_reply_return_error_message(resposta, r.erro().mensagem.c_str());
    return;
  }
  JSCValue* valor =
      jsc_value_new_from_json(jsc_value_get_context(mensagem), texto_json(r.valor()).c_str());
  if (valor == nullptr) {
    webkit_script_message_reply_return_error_message(resposta, "Resposta inválida");
    return;
  }
  webkit_script_message_reply_return_value(resposta, valor);
  g_object_unref(valor);
}

}  // namespace

std::optional<std::string> gerar_token() {
  std::array<unsigned char, 32> bytes{};
  std::size_t lidos = 0;
  while (lidos < bytes.size()) {
    const ssize_t n = getrandom(bytes.data() + lidos, bytes.size() - lidos, 0);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return std::nullopt;
    }
    lidos += static_cast<std::size_t>(n);
  }
  static constexpr char digitos[] = "0123456789abcdef";
  std::string token;
  for (const unsigned char b : bytes) {
    token += digitos[b >> 4];
    token += digitos[b & 0x0f];
  }
  return token;
}

void instalar_ponte(const programa& p, WebKitUserContentManager* gerente) {
  if (auto script = ler_arquivo_das_paginas("ponte.js")) {
    for (auto pos = script->find(marcador_do_token); pos != std::string::npos;
         pos = script->find(marcador_do_token, pos + p.token.size())) {
      script->replace(pos, marcador_do_token.size(), p.token);
    }
    const std::string padrao = std::string{identidade::origem_das_paginas} + "/*";
    const char* permitidos[] = {padrao.c_str(), nullptr};
    WebKitUserScript* ponte =
        webkit_user_script_new(script->c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, permitidos, nullptr);
    webkit_user_content_manager_add_script(gerente, ponte);
    webkit_user_script_unref(ponte);
  }
  webkit_user_content_manager_register_script_message_handler_with_reply(
      gerente, nome_do_manipulador, nullptr);
}

void executar_em(WebKitWebView* visao, std::string_view script) {
  webkit_web_view_evaluate_javascript(visao, script.data(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

void transmitir_evento(programa& p, std::string_view evento, std::string_view carga_json) {
  // The payload is spliced into a script: only well-formed JSON goes in.
  if (!nlohmann::json::accept(carga_json)) {
    return;
  }
  const std::string script = "window.__NORVA_PONTE__&&window.__NORVA_PONTE__.__entregar(" +
                             texto_json(std::string{evento}) + "," + std::string{carga_json} + ")";
  for (const visao v : visoes_que_ouvem_eventos(p.sistema)) {
    executar_em(acompanhamento(p, v).visao, script);
  }
}

gboolean ao_receber_mensagem(WebKitUserContentManager* gerente, JSCValue* mensagem,
                             WebKitScriptMessageReply* resposta, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  const bool respondida = protegido("script-message", false, [&p, gerente, mensagem, resposta] {
    responder(resposta, mensagem, atender(p, gerente, mensagem));
    return true;
  });
  if (!respondida) {
    // The promise still settles: nothing else would ever answer it.
    webkit_script_message_reply_return_error_message(resposta, "Erro interno");
  }
  return TRUE;
}

}  // namespace norva::gtk
