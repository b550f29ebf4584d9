// Web-process deaths of the two views and the title bar's reload, handed to the recovery rule.
#include "plataforma/gtk/recuperacao_gtk.h"

#include "navegacao/recuperacao.h"

namespace norva::gtk {

namespace {

void ao_terminar_processo(WebKitWebView* web, WebKitWebProcessTerminationReason motivo,
                          gpointer dados) noexcept {
  // The program asked for it; there is nothing to recover from.
  if (motivo == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
    return;
  }
  auto& p = *static_cast<programa*>(dados);
  // A view that is being torn down is no longer one of the window's.
  if (web == nullptr || (web != p.barra.visao && web != p.conteudo.visao) || !p.app) {
    return;
  }
  try {
    const visao qual = web == p.barra.visao ? visao::barra_de_titulo : visao::conteudo;
    ao_cair_processo(*p.app, p.recuperacao, qual, std::chrono::steady_clock::now());
  } catch (...) {
    // The view stays blank; the title bar's buttons can still move it.
  }
}

void ao_carregar_barra(WebKitWebView*, WebKitLoadEvent evento, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  if (evento != WEBKIT_LOAD_FINISHED || !p.app || p.janela == nullptr) {
    return;
  }
  try {
    const char* titulo = gtk_window_get_title(p.janela);
    ao_terminar_carga_da_barra(*p.app, p.recuperacao, titulo != nullptr ? titulo : "");
  } catch (...) {
  }
}

}  // namespace

void ligar_recuperacao(programa& p) {
  for (WebKitWebView* web : {p.barra.visao, p.conteudo.visao}) {
    g_signal_connect(web, "web-process-terminated", G_CALLBACK(ao_terminar_processo), &p);
  }
  g_signal_connect(p.barra.visao, "load-changed", G_CALLBACK(ao_carregar_barra), &p);
}

}  // namespace norva::gtk
