// Carries bridge calls from the bridge's script world to the gate, and events back to pages.
#include "plataforma/gtk/ponte_gtk.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <nlohmann/json.hpp>

#include "nucleo.h"
#include "plataforma/gtk/diagnostico_gtk.h"
#include "plataforma/gtk/etapas.h"
#include "plataforma/gtk/mensagem_da_ponte.h"
#include "plataforma/gtk/paginas_embutidas.h"
#include "plataforma/gtk/sinais.h"

namespace norva::gtk {

namespace {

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

// For the start-up marks only: the command's name, or the operation's kind.
std::string nome_da_chamada(const std::string& texto) {
  const auto chamada = nlohmann::json::parse(texto, nullptr, false);
  for (const char* campo : {"nome", "tipo"}) {
    if (chamada.is_object() && chamada.contains(campo) && chamada[campo].is_string()) {
      return chamada[campo].get<std::string>();
    }
  }
  return {};
}

resultado<nlohmann::json> atender(programa& p, WebKitUserContentManager* gerente,
                                  JSCValue* mensagem) {
  const auto origem = visao_do_gerente(p, gerente);
  if (!origem || !p.regras) {
    return falha{std::string{textos::origem_desconhecida}};
  }
  const auto texto = mensagem_para_texto(mensagem);
  if (!texto) {
    return falha{std::string{textos::mensagem_invalida}};
  }
  const std::string nome = etapas_ativas() ? nome_da_chamada(*texto) : std::string{};
  marcar_etapa("ponte", nome);
  // Text that is not JSON is a call that is not well formed, like JSON that is no call.
  auto r = ao_receber_mensagem(
      *p.regras, mensagem_da_ponte{*origem, nlohmann::json::parse(*texto, nullptr, false)});
  anotar_chamada_da_ponte(*origem, nome, r.ok());
  return r;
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
    webkit_script_message_reply_return_error_message(
        resposta, std::string{textos::resposta_invalida}.c_str());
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

namespace {

WebKitUserScript* script_do_mundo(const std::string& token) {
  const auto modelo = ler_arquivo_das_paginas("ponte-isolada.js");
  const auto script =
      modelo ? norva::script_da_ponte(*modelo, token, origem_das_paginas) : std::nullopt;
  if (!script) {
    return nullptr;
  }
  const std::string padrao = origem_das_paginas.pagina("/*");
  const char* permitidos[] = {padrao.c_str(), nullptr};
  return webkit_user_script_new_for_world(script->c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                          nome_do_mundo_da_ponte, permitidos, nullptr);
}

void adicionar_script_do_mundo(acompanhamento_de_visao& a, WebKitUserContentManager* gerente,
                               const std::string& token) {
  a.script_da_ponte = script_do_mundo(token);
  if (a.script_da_ponte != nullptr) {
    webkit_user_content_manager_add_script(gerente, a.script_da_ponte);
  }
}

}  // namespace

void instalar_ponte(acompanhamento_de_visao& a, WebKitUserContentManager* gerente,
                    const std::string& token) {
  adicionar_script_do_mundo(a, gerente, token);
  // The page world gets the bridge object and nothing that reaches the shell.
  if (const auto script = ler_arquivo_das_paginas("ponte.js")) {
    const std::string padrao = origem_das_paginas.pagina("/*");
    const char* permitidos[] = {padrao.c_str(), nullptr};
    WebKitUserScript* ponte =
        webkit_user_script_new(script->c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, permitidos, nullptr);
    webkit_user_content_manager_add_script(gerente, ponte);
    webkit_user_script_unref(ponte);
  }
  // No handler in the page world: no script of any page, frame or popup, and no reference kept
  // from an earlier document, has anything to post to.
  webkit_user_content_manager_register_script_message_handler_with_reply(
      gerente, nome_do_manipulador, nome_do_mundo_da_ponte);
}

void trocar_token(acompanhamento_de_visao& a, const std::string& token) {
  if (a.visao == nullptr) {
    return;
  }
  WebKitUserContentManager* gerente = webkit_web_view_get_user_content_manager(a.visao);
  if (a.script_da_ponte != nullptr) {
    webkit_user_content_manager_remove_script(gerente, a.script_da_ponte);
    webkit_user_script_unref(a.script_da_ponte);
    a.script_da_ponte = nullptr;
  }
  adicionar_script_do_mundo(a, gerente, token);
}

void executar_em(WebKitWebView* visao, std::string_view script, const char* mundo) {
  webkit_web_view_evaluate_javascript(visao, script.data(), static_cast<gssize>(script.size()),
                                      mundo, nullptr, nullptr, nullptr, nullptr);
}

void transmitir_evento(programa& p, std::string_view evento, std::string_view carga_json) {
  // The payload is spliced into a script: only well-formed JSON goes in.
  if (!nlohmann::json::accept(carga_json)) {
    return;
  }
  // Evaluated in the bridge's world, which hands it to the page's object: a page that has just
  // replaced the embedded one gets nothing, not even an object of the same name.
  const std::string script = "window.__norvaPonteEntregar&&window.__norvaPonteEntregar(" +
                             texto_json(std::string{evento}) + "," + std::string{carga_json} + ")";
  for (const visao v : visoes_que_ouvem(*p.regras)) {
    executar_em(acompanhamento(p, v).visao, script, nome_do_mundo_da_ponte);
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
    webkit_script_message_reply_return_error_message(resposta,
                                                     std::string{textos::erro_interno}.c_str());
  }
  return TRUE;
}

}  // namespace norva::gtk
