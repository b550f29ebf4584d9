// Answers `norva:`, `mailto:` and `tel:` requests with an empty page that nothing ever shows.
#include "plataforma/gtk/esquemas_sem_rede.h"

#include <string>

#include "nucleo.h"

namespace norva::gtk {

namespace {

void ao_pedir_endereco(WebKitURISchemeRequest* pedido, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  // The title bar shows its own page only; nothing of it leaves the view.
  if (webkit_uri_scheme_request_get_web_view(pedido) == p.barra.visao) {
    GError* erro = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED, "recusado");
    webkit_uri_scheme_request_finish_error(pedido, erro);
    g_error_free(erro);
    return;
  }
  // The response policy ignores every one of them: the empty body never loads.
  GInputStream* fluxo = g_memory_input_stream_new();
  WebKitURISchemeResponse* resposta = webkit_uri_scheme_response_new(fluxo, 0);
  webkit_uri_scheme_response_set_content_type(resposta, "text/plain");
  webkit_uri_scheme_request_finish_with_response(pedido, resposta);
  g_object_unref(resposta);
  g_object_unref(fluxo);
}

}  // namespace

void registrar_esquemas_sem_rede(programa& p) {
  for (const std::string_view esquema : esquemas_sem_rede) {
    webkit_web_context_register_uri_scheme(p.contexto, std::string{esquema}.c_str(),
                                           ao_pedir_endereco, &p, nullptr);
  }
}

}  // namespace norva::gtk
