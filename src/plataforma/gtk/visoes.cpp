// Builds the web context and the title bar and content views with their own content managers.
#include "plataforma/gtk/visoes.h"

#include <string>

#include "enderecos.h"
#include "identidade.h"
#include "manifesto.h"
#include "plataforma/gtk/esquemas_sem_rede.h"
#include "plataforma/gtk/etapas.h"
#include "plataforma/gtk/impressao.h"
#include "plataforma/gtk/paginas_embutidas.h"
#include "plataforma/gtk/ponte_gtk.h"
#include "plataforma/gtk/sinais.h"
#include "url/url.h"

namespace norva::gtk {

namespace {

std::string pasta_em(const char* base) {
  char* caminho = g_build_filename(base, std::string{identidade::identificador}.c_str(), nullptr);
  std::string texto{caminho};
  g_free(caminho);
  return texto;
}

void adicionar_script_de_inicio(WebKitUserContentManager* gerente) {
  const auto script = ler_arquivo_das_paginas("init-conteudo.js");
  if (!script) {
    return;
  }
  WebKitUserScript* inicio =
      webkit_user_script_new(script->c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(gerente, inicio);
  webkit_user_script_unref(inicio);
}

GdkRGBA cor(unsigned rrggbb) {
  return {static_cast<double>((rrggbb >> 16) & 0xffU) / 255.0,
          static_cast<double>((rrggbb >> 8) & 0xffU) / 255.0,
          static_cast<double>(rrggbb & 0xffU) / 255.0, 1.0};
}

// What a view paints where its page paints nothing: before the page's first frame, and
// under a page without a background of its own.
void definir_fundo(WebKitWebView* visao, unsigned rrggbb) {
  const GdkRGBA fundo = cor(rrggbb);
  webkit_web_view_set_background_color(visao, &fundo);
}

WebKitWebView* criar_visao(programa& p, WebKitUserContentManager* gerente,
                           WebKitSettings* ajustes) {
  auto* visao =
      WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", p.contexto,
                                   "user-content-manager", gerente, "settings", ajustes, nullptr));
  g_object_unref(gerente);
  g_object_unref(ajustes);
  return visao;
}

// Emitted just before the engine starts a web process.
void ao_lancar_processo_web(WebKitWebContext*, gpointer) noexcept {
  marcar_etapa("processo web lançado");
}

}  // namespace

void criar_contexto_web(programa& p) {
  const std::string dados = pasta_em(g_get_user_data_dir());
  const std::string cache = pasta_em(g_get_user_cache_dir());
  p.dados = webkit_website_data_manager_new("base-data-directory", dados.c_str(),
                                            "base-cache-directory", cache.c_str(), nullptr);
  char* cookies = g_build_filename(dados.c_str(), "cookies.sqlite", nullptr);
  webkit_cookie_manager_set_persistent_storage(
      webkit_website_data_manager_get_cookie_manager(p.dados), cookies,
      WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
  g_free(cookies);
  p.contexto = webkit_web_context_new_with_website_data_manager(p.dados);
  registrar_paginas_embutidas(p.contexto);
  registrar_esquemas_sem_rede(p);
  if (etapas_ativas()) {
    ligar(p.contexto, "initialize-web-extensions", &ao_lancar_processo_web, nullptr);
  }
}

// The start page is painted on the CPU: without a GPU, compositing its cards and animations
// through a software GL driver costs seconds of processor time at start-up and holds the hub's
// first page back. Hub pages get the engine's GPU compositing as usual where there is a GPU
// (desenho.h), and the engine's white where they paint no background, as on the Windows runtime.
void ajustar_a_pagina(WebKitWebView* visao) {
  const char* uri = webkit_web_view_get_uri(visao);
  const auto endereco = url::parse(uri != nullptr ? uri : "");
  const bool interna = endereco && eh_pagina_interna(*endereco, origem_das_paginas);
  const auto politica = interna ? WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER
                                : WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS;
  WebKitSettings* ajustes = webkit_web_view_get_settings(visao);
  if (webkit_settings_get_hardware_acceleration_policy(ajustes) != politica) {
    webkit_settings_set_hardware_acceleration_policy(ajustes, politica);
  }
  const unsigned fundo = interna ? manifesto::cor_de_fundo_da_pagina_inicial : 0xffffffU;
  const GdkRGBA desejado = cor(fundo);
  GdkRGBA atual{};
  webkit_web_view_get_background_color(visao, &atual);
  if (gdk_rgba_equal(&atual, &desejado) == FALSE) {
    webkit_web_view_set_background_color(visao, &desejado);
  }
}

void criar_visao_de_conteudo(programa& p) {
  WebKitUserContentManager* do_conteudo = webkit_user_content_manager_new();
  adicionar_script_de_inicio(do_conteudo);
  instalar_impressao_so_no_topo(do_conteudo);
  instalar_ponte(p.conteudo, do_conteudo);
  WebKitSettings* ajustes = webkit_settings_new();
  const std::string agente = std::string{webkit_settings_get_user_agent(ajustes)} +
                             std::string{identidade::sufixo_do_agente};
  webkit_settings_set_user_agent(ajustes, agente.c_str());
  webkit_settings_set_hardware_acceleration_policy(ajustes,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // A window a script opens without a gesture (from a timer, after a fetch) reaches the
  // new-window hook, as every request does on the Windows runtime; the rules decide it.
  webkit_settings_set_javascript_can_open_windows_automatically(ajustes, TRUE);
  p.conteudo.visao = criar_visao(p, do_conteudo, ajustes);
  marcar_etapa("visão criada", rotulo_da_visao(visao::conteudo));
  definir_fundo(p.conteudo.visao, manifesto::cor_de_fundo_da_pagina_inicial);
  webkit_web_view_load_uri(p.conteudo.visao, origem_das_paginas.pagina_inicial().c_str());
}

void criar_visao_da_barra(programa& p) {
  WebKitUserContentManager* da_barra = webkit_user_content_manager_new();
  instalar_ponte(p.barra, da_barra);
  // A 40-pixel bar gains nothing from GPU compositing, and without a GPU the engine would
  // rasterise it through a software GL driver at several times the cost of plain painting.
  WebKitSettings* da_barra_ajustes = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(da_barra_ajustes,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  // A web process of its own: a busy hub page or frame cannot hold the window's only controls
  // back, and the bar's token never sits in a process that renders remote content.
  p.barra.visao = criar_visao(p, da_barra, da_barra_ajustes);
  marcar_etapa("visão criada", rotulo_da_visao(visao::barra_de_titulo));
  definir_fundo(p.barra.visao, manifesto::cor_de_fundo_da_barra);
}

}  // namespace norva::gtk
