// Answers each `norva-app` request from the manifest's table and the compiled-in resources.
#include "plataforma/gtk/paginas_embutidas.h"

#include <libsoup/soup.h>

#include "manifesto.h"
#include "plataforma/gtk/etapas.h"
#include "textos.h"

namespace norva::gtk {

namespace {

GBytes* ler_recurso(std::string_view caminho) {
  const std::string completo = std::string{prefixo_dos_recursos} + std::string{caminho};
  return g_resources_lookup_data(completo.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
}

void responder(WebKitURISchemeRequest* pedido, GBytes* corpo, const char* tipo, guint status,
               bool com_politica) {
  GInputStream* fluxo = g_memory_input_stream_new_from_bytes(corpo);
  WebKitURISchemeResponse* resposta =
      webkit_uri_scheme_response_new(fluxo, static_cast<gint64>(g_bytes_get_size(corpo)));
  webkit_uri_scheme_response_set_content_type(resposta, tipo);
  if (status != 200) {
    webkit_uri_scheme_response_set_status(resposta, status, nullptr);
  }
  if (com_politica) {
    SoupMessageHeaders* cabecalhos = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(cabecalhos, "Content-Security-Policy",
                                std::string{manifesto::politica_de_conteudo}.c_str());
    // The response takes the headers over.
    webkit_uri_scheme_response_set_http_headers(resposta, cabecalhos);
  }
  webkit_uri_scheme_request_finish_with_response(pedido, resposta);
  g_object_unref(resposta);
  g_object_unref(fluxo);
}

void responder_nao_encontrado(WebKitURISchemeRequest* pedido) {
  GBytes* corpo = g_bytes_new_static(textos::nao_encontrado.data(), textos::nao_encontrado.size());
  responder(pedido, corpo, "text/plain; charset=utf-8", 404, false);
  g_bytes_unref(corpo);
}

void ao_pedir_pagina(WebKitURISchemeRequest* pedido, gpointer) noexcept {
  const char* uri = webkit_uri_scheme_request_get_uri(pedido);
  const auto arquivo = manifesto::arquivo_para(uri != nullptr ? uri : "", origem_das_paginas);
  if (arquivo) {
    marcar_etapa("pedido", arquivo->caminho);
  }
  GBytes* corpo = arquivo ? ler_recurso(arquivo->caminho) : nullptr;
  if (corpo == nullptr) {
    responder_nao_encontrado(pedido);
    return;
  }
  const std::string tipo{arquivo->tipo};
  responder(pedido, corpo, tipo.c_str(), 200, manifesto::eh_pagina(*arquivo));
  g_bytes_unref(corpo);
}

}  // namespace

void registrar_paginas_embutidas(WebKitWebContext* contexto) {
  const std::string esquema{origem_das_paginas.esquema};
  webkit_web_context_register_uri_scheme(contexto, esquema.c_str(), ao_pedir_pagina, nullptr,
                                         nullptr);
  webkit_security_manager_register_uri_scheme_as_secure(
      webkit_web_context_get_security_manager(contexto), esquema.c_str());
}

std::optional<std::string> ler_arquivo_das_paginas(std::string_view nome) {
  GBytes* corpo = ler_recurso(std::string{"/"} + std::string{nome});
  if (corpo == nullptr) {
    return std::nullopt;
  }
  gsize tamanho = 0;
  const auto* dados = static_cast<const char*>(g_bytes_get_data(corpo, &tamanho));
  std::string texto{dados != nullptr ? dados : "", tamanho};
  g_bytes_unref(corpo);
  return texto;
}

}  // namespace norva::gtk
