// Builds the web context and the title bar and content views with their own content managers.
#include "plataforma/gtk/visoes.h"

#include <string>

#include "nucleo.h"
#include "plataforma/gtk/esquemas_sem_rede.h"
#include "plataforma/gtk/etapas.h"
#include "plataforma/gtk/impressao.h"
#include "plataforma/gtk/navegacao_gtk.h"
#include "plataforma/gtk/paginas_embutidas.h"
#include "plataforma/gtk/ponte_gtk.h"
#include "plataforma/gtk/sinais.h"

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

void adicionar_script_das_paginas(WebKitUserContentManager* gerente, const std::string& script) {
  const std::string padrao = origem_das_paginas.pagina("/*");
  const char* permitidos[] = {padrao.c_str(), nullptr};
  WebKitUserScript* usuario =
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, permitidos, nullptr);
  webkit_user_content_manager_add_script(gerente, usuario);
  webkit_user_script_unref(usuario);
}

// The start page has its configuration when its script starts, with no bridge round trip, and
// its first probe leaves with the document, ahead of the other scripts.
void adicionar_script_de_configuracao(const programa& p, WebKitUserContentManager* gerente) {
  adicionar_script_das_paginas(
      gerente, script_de_configuracao_da_pagina(*p.regras, sistema_da_casca::gnu_linux));
  if (const auto sonda = ler_arquivo_das_paginas("sonda-inicial.js")) {
    adicionar_script_das_paginas(gerente, *sonda);
  }
}

GdkRGBA cor(unsigned rrggbb) {
  return {static_cast<double>((rrggbb >> 16) & 0xffU) / 255.0,
          static_cast<double>((rrggbb >> 8) & 0xffU) / 255.0,
          static_cast<double>(rrggbb & 0xffU) / 255.0, 1.0};
}

gboolean ao_pedir_menu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*,
                       gpointer) noexcept {
  return TRUE;
}

// WebKitGTK has no zoom keys or browser keys of its own to switch off.
WebKitSettings* ajustes_para(visao v) {
  const auto a = ajustes_de(v);
  WebKitSettings* ajustes = webkit_settings_new();
  if (!a.sufixo_do_agente.empty()) {
    const std::string agente =
        std::string{webkit_settings_get_user_agent(ajustes)} + std::string{a.sufixo_do_agente};
    webkit_settings_set_user_agent(ajustes, agente.c_str());
  }
  webkit_settings_set_javascript_can_open_windows_automatically(ajustes,
                                                                a.janelas_sem_gesto ? TRUE : FALSE);
  return ajustes;
}

void aplicar_menu(WebKitWebView* web, visao v) {
  if (!ajustes_de(v).menu_de_contexto) {
    ligar(web, "context-menu", &ao_pedir_menu, nullptr);
  }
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
// first page back; hub pages get the engine's GPU compositing where there is a GPU (desenho.h).
void aplicar_aparencia(WebKitWebView* visao, const aparencia_da_pagina& aparencia) {
  const auto politica = aparencia.gpu ? WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS
                                      : WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER;
  WebKitSettings* ajustes = webkit_web_view_get_settings(visao);
  if (webkit_settings_get_hardware_acceleration_policy(ajustes) != politica) {
    webkit_settings_set_hardware_acceleration_policy(ajustes, politica);
  }
  const GdkRGBA desejado = cor(aparencia.fundo);
  GdkRGBA atual{};
  webkit_web_view_get_background_color(visao, &atual);
  if (gdk_rgba_equal(&atual, &desejado) == FALSE) {
    webkit_web_view_set_background_color(visao, &desejado);
  }
}

void criar_visao_de_conteudo(programa& p) {
  WebKitUserContentManager* do_conteudo = webkit_user_content_manager_new();
  adicionar_script_de_configuracao(p, do_conteudo);
  adicionar_script_de_inicio(do_conteudo);
  instalar_impressao_so_no_topo(do_conteudo);
  instalar_anuncios_dos_quadros(do_conteudo);
  instalar_ponte(p.conteudo, do_conteudo, token_da_visao(*p.regras, visao::conteudo));
  // A window a script opens without a gesture (from a timer, after a fetch) reaches the
  // new-window hook, as every request does on the Windows runtime; the rules decide it.
  p.conteudo.visao = criar_visao(p, do_conteudo, ajustes_para(visao::conteudo));
  marcar_etapa("visão criada", rotulo_da_visao(visao::conteudo));
  aplicar_menu(p.conteudo.visao, visao::conteudo);
  aplicar_aparencia(p.conteudo.visao, aparencia_inicial(visao::conteudo));
  const auto cargas = ao_criar_visoes(*p.regras);
  webkit_web_view_load_uri(p.conteudo.visao, cargas.conteudo.c_str());
}

void criar_visao_da_barra(programa& p) {
  WebKitUserContentManager* da_barra = webkit_user_content_manager_new();
  instalar_ponte(p.barra, da_barra, token_da_visao(*p.regras, visao::barra_de_titulo));
  // A web process of its own: a busy hub page or frame cannot hold the window's only controls
  // back, and the bar's token never sits in a process that renders remote content.
  p.barra.visao = criar_visao(p, da_barra, ajustes_para(visao::barra_de_titulo));
  marcar_etapa("visão criada", rotulo_da_visao(visao::barra_de_titulo));
  aplicar_menu(p.barra.visao, visao::barra_de_titulo);
  aplicar_aparencia(p.barra.visao, aparencia_inicial(visao::barra_de_titulo));
}

}  // namespace norva::gtk
