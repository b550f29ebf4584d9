// Web-process deaths of the two views, handed to the recovery rule and carried out.
#include "plataforma/gtk/recuperacao_gtk.h"

#include <nlohmann/json.hpp>
#include <string>

#include "navegacao/recuperacao.h"
#include "navegacao/rotulo.h"
#include "url/url.h"

namespace norva::gtk {

namespace {

// Per view, owned by the view: the content view's death count, the title bar's reload mark.
constexpr const char* chave_das_quedas = "norva-quedas";
constexpr const char* chave_da_recarga = "norva-barra-recarregando";

quedas_do_conteudo& quedas_de(WebKitWebView* web) {
  auto* quedas =
      static_cast<quedas_do_conteudo*>(g_object_get_data(G_OBJECT(web), chave_das_quedas));
  if (quedas == nullptr) {
    quedas = new quedas_do_conteudo{};
    g_object_set_data_full(G_OBJECT(web), chave_das_quedas, quedas,
                           [](gpointer q) { delete static_cast<quedas_do_conteudo*>(q); });
  }
  return *quedas;
}

void ao_terminar_processo(WebKitWebView* web, WebKitWebProcessTerminationReason motivo,
                          gpointer dados) noexcept {
  // The program asked for it; there is nothing to recover from.
  if (motivo == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) {
    return;
  }
  auto& p = *static_cast<programa*>(dados);
  // A view that is being torn down is no longer one of the window's.
  if (web == nullptr || (web != p.barra.visao && web != p.conteudo.visao)) {
    return;
  }
  try {
    const visao qual = web == p.barra.visao ? visao::barra_de_titulo : visao::conteudo;
    const auto r =
        recuperar_apos_queda(quedas_de(p.conteudo.visao), qual, std::chrono::steady_clock::now());
    if (qual == visao::barra_de_titulo) {
      g_object_set_data(G_OBJECT(web), chave_da_recarga, GINT_TO_POINTER(1));
    }
    webkit_web_view_load_uri(web, std::string{endereco_de_recuperacao(r)}.c_str());
  } catch (...) {
    // The view stays blank; the title bar's buttons can still move it.
  }
}

// A reloaded title bar has missed the last `norva-contexto`; it asks for the maximised state
// itself.
void ao_carregar_barra(WebKitWebView* web, WebKitLoadEvent evento, gpointer dados) noexcept {
  if (evento != WEBKIT_LOAD_FINISHED ||
      g_object_get_data(G_OBJECT(web), chave_da_recarga) == nullptr) {
    return;
  }
  g_object_set_data(G_OBJECT(web), chave_da_recarga, nullptr);
  auto& p = *static_cast<programa*>(dados);
  try {
    if (!p.app || p.janela == nullptr) {
      return;
    }
    const char* titulo = gtk_window_get_title(p.janela);
    std::string rotulo_do_endereco;
    if (const auto endereco = p.sistema.endereco_atual(visao::conteudo)) {
      if (const auto registro = url::parse(*endereco)) {
        rotulo_do_endereco = rotulo_da_pagina(*registro, p.estado->origem_do_hub);
      }
    }
    const auto rotulo = rotulo_do_titulo(titulo != nullptr ? titulo : "", rotulo_do_endereco);
    p.sistema.transmitir(
        "norva-contexto",
        nlohmann::json(rotulo).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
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
