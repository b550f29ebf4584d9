// Answers each `norva-app` request from the manifest's table and the compiled-in resources.
#include "plataforma/gtk/paginas_embutidas.h"

#include <libsoup/soup.h>

#include "nucleo.h"
#include "plataforma/gtk/etapas.h"

namespace norva::gtk {

namespace {

GBytes* ler_recurso(std::string_view caminho) {
  const std::string completo = std::string{prefixo_dos_recursos} + std::string{caminho};
  return g_resources_lookup_data(completo.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr);
}

void responder(WebKitURISchemeRequest* pedido, GBytes* corpo, const resposta_embutida& r) {
  GInputStream* fluxo = g_memory_input_stream_new_from_bytes(corpo);
  WebKitURISchemeResponse* resposta =
      webkit_uri_scheme_response_new(fluxo, static_cast<gint64>(g_bytes_get_size(corpo)));
  webkit_uri_scheme_response_set_content_type(resposta, std::string{r.tipo}.c_str());
  if (r.status != 200) {
    webkit_uri_scheme_response_set_status(resposta, static_cast<guint>(r.status), nullptr);
  }
  if (r.politica_de_conteudo) {
    SoupMessageHeaders* cabecalhos = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(cabecalhos, "Content-Security-Policy",
                                std::string{*r.politica_de_conteudo}.c_str());
    // The response takes the headers over.
    webkit_uri_scheme_response_set_http_headers(resposta, cabecalhos);
  }
  webkit_uri_scheme_request_finish_with_response(pedido, resposta);
  g_object_unref(resposta);
  g_object_unref(fluxo);
}

void ao_pedir_pagina(WebKitURISchemeRequest* pedido, gpointer) noexcept {
  const char* uri = webkit_uri_scheme_request_get_uri(pedido);
  auto r = resposta_da_origem_embutida(uri != nullptr ? uri : "", origem_das_paginas);
  if (r.arquivo) {
    marcar_etapa("pedido", *r.arquivo);
  }
  GBytes* corpo = r.arquivo ? ler_recurso(*r.arquivo) : nullptr;
  if (corpo == nullptr) {
    r = resposta_nao_encontrada();
    corpo = g_bytes_new_static(r.corpo.data(), r.corpo.size());
  }
  responder(pedido, corpo, r);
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
