// Web-process deaths of the two views and the title bar's reload, handed to the recovery rule.
#include "plataforma/gtk/recuperacao_gtk.h"

#include "nucleo.h"
#include "plataforma/gtk/sinais.h"

namespace norva::gtk {

void ao_terminar_processo(WebKitWebView* web, WebKitWebProcessTerminationReason motivo,
                          gpointer dados) noexcept {
  // The program asked for it; there is nothing to recover from.
  if (motivo == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
    return;
  }
  auto& p = *static_cast<programa*>(dados);
  // A view that is being torn down is no longer one of the window's.
  if (web == nullptr || (web != p.barra.visao && web != p.conteudo.visao) || !p.regras) {
    return;
  }
  // On failure the view stays blank; the title bar's buttons can still move it.
  protegido("web-process-terminated", [&p, web] {
    const visao qual = web == p.barra.visao ? visao::barra_de_titulo : visao::conteudo;
    ao_cair_processo(*p.regras, evento_de_queda{qual, std::chrono::steady_clock::now()});
  });
}

}  // namespace norva::gtk
