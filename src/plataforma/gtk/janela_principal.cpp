// Creates the main window, keeps its views laid out and answers its window-manager events.
#include "plataforma/gtk/janela_principal.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "nucleo.h"
#include "plataforma/gtk/downloads.h"
#include "plataforma/gtk/etapas.h"
#include "plataforma/gtk/geometria.h"
#include "plataforma/gtk/impressao.h"
#include "plataforma/gtk/janela_avulsa.h"
#include "plataforma/gtk/navegacao_gtk.h"
#include "plataforma/gtk/paginas_embutidas.h"
#include "plataforma/gtk/permissoes.h"
#include "plataforma/gtk/ponte_gtk.h"
#include "plataforma/gtk/recipiente.h"
#include "plataforma/gtk/recuperacao_gtk.h"
#include "plataforma/gtk/sinais.h"
#include "plataforma/gtk/visoes.h"
#include "plataforma/gtk/zoom.h"

namespace norva::gtk {

namespace {

// The container is told its size first, so the layout pass reads the size being applied.
void ao_alocar_janela(GtkAllocation alocacao, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  p.alocacao = alocacao;
  if (p.regras) {
    protegido("size-allocate", [&p] { ao_mudar_tamanho(*p.regras); });
  }
}

// Maximising is asynchronous: the state and `norva-max` follow the window manager's report.
gboolean ao_mudar_estado_da_janela(GtkWidget*, GdkEventWindowState* evento,
                                   gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  const auto estado = evento->new_window_state;
  p.maximizada = (estado & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  definir_bordas_ativas(p.recipiente,
                        (estado & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN)) == 0);
  if (p.regras) {
    protegido("window-state-event", [&p] { ao_mudar_tamanho(*p.regras); });
  }
  return FALSE;
}

gboolean ao_pedir_exclusao(GtkWidget*, GdkEvent*, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  // A rule that failed keeps the window: only the tray's Sair may end the program.
  return protegido("delete-event", TRUE, [&p] {
    return p.regras && ao_pedir_fechar(*p.regras) == fechamento::cancelar ? TRUE : FALSE;
  });
}

// A close that goes ahead (while quitting) destroys the window and its views with it.
void ao_destruir_janela(GtkWidget*, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  parar_geometria(p);
  p.janela = nullptr;
  p.recipiente = nullptr;
  p.barra.visao = nullptr;
  p.conteudo.visao = nullptr;
}

// Until the views have painted, the window's own background is on screen: the bar's colour
// over the bar and the start page's under it, so that the first frame is already the shell's.
void pintar_fundo(GtkWindow* janela) {
  char css[160];
  std::snprintf(css, sizeof css,
                "window { background: linear-gradient(to bottom, #%06x %gpx, #%06x %gpx); }",
                manifesto::cor_de_fundo_da_barra, altura_da_barra,
                manifesto::cor_de_fundo_da_pagina_inicial, altura_da_barra);
  GtkCssProvider* estilo = gtk_css_provider_new();
  if (gtk_css_provider_load_from_data(estilo, css, -1, nullptr) != FALSE) {
    gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(janela)),
                                   GTK_STYLE_PROVIDER(estilo),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  g_object_unref(estilo);
}

// The X server fills a window that it maps, or that grows, with the window's own background
// before the program draws there: the same two colours, in a pixmap one pixel wide that the
// server repeats across the window, so that even that moment is the shell's.
void ao_realizar_janela(GtkWidget* janela, gpointer) noexcept {
  GdkWindow* nativa = gtk_widget_get_window(janela);
  if (nativa == nullptr || !GDK_IS_X11_WINDOW(nativa)) {
    return;
  }
  GdkVisual* visual = gdk_window_get_visual(nativa);
  if (gdk_visual_get_visual_type(visual) != GDK_VISUAL_TRUE_COLOR) {
    return;
  }
  Display* tela = GDK_WINDOW_XDISPLAY(nativa);
  const Window id = GDK_WINDOW_XID(nativa);
  const int profundidade = gdk_visual_get_depth(visual);
  constexpr unsigned altura = 8192;
  const auto barra = static_cast<unsigned>(altura_da_barra) *
                     static_cast<unsigned>(gdk_window_get_scale_factor(nativa));
  const unsigned long opaco = profundidade == 32 ? 0xff000000UL : 0;
  const Pixmap faixa = XCreatePixmap(tela, id, 1, altura, static_cast<unsigned>(profundidade));
  GC pincel = XCreateGC(tela, faixa, 0, nullptr);
  XSetForeground(tela, pincel, opaco | manifesto::cor_de_fundo_da_pagina_inicial);
  XFillRectangle(tela, faixa, pincel, 0, 0, 1, altura);
  XSetForeground(tela, pincel, opaco | manifesto::cor_de_fundo_da_barra);
  XFillRectangle(tela, faixa, pincel, 0, 0, 1, barra);
  XFreeGC(tela, pincel);
  XSetWindowBackgroundPixmap(tela, id, faixa);
  // The window holds the pixmap for as long as it needs it.
  XFreePixmap(tela, faixa);
}

void configurar_janela(GtkWindow* janela) {
  gtk_window_set_title(janela, std::string{identidade::nome_do_produto}.c_str());
  gtk_window_set_decorated(janela, FALSE);
  gtk_window_set_resizable(janela, TRUE);
  gtk_window_set_default_size(janela, largura_inicial, altura_inicial);
  GdkGeometry limites{};
  limites.min_width = largura_minima;
  limites.min_height = altura_minima;
  gtk_window_set_geometry_hints(janela, nullptr, &limites, GDK_HINT_MIN_SIZE);
  gtk_window_set_position(janela, GTK_WIN_POS_CENTER);
  pintar_fundo(janela);
}

void posicionar_visoes(programa& p, const disposicao& d) {
  const std::pair<WebKitWebView*, const retangulo*> visoes[] = {{p.barra.visao, &d.barra_de_titulo},
                                                                {p.conteudo.visao, &d.conteudo}};
  for (const auto& [visao, r] : visoes) {
    posicionar_filho(p.recipiente, GTK_WIDGET(visao), static_cast<int>(std::lround(r->x)),
                     static_cast<int>(std::lround(r->y)));
    dimensionar_filho(p.recipiente, GTK_WIDGET(visao), static_cast<int>(std::lround(r->largura)),
                      static_cast<int>(std::lround(r->altura)));
  }
}

// Both keys work with the focus in either view: they are taken before the views see them.
gboolean ao_teclar(GtkWidget*, GdkEventKey* tecla, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  return protegido("key-press-event", FALSE, [&p, tecla] {
    return teclar_zoom(p, *tecla) || teclar_impressao(p, *tecla) ? TRUE : FALSE;
  });
}

void marcar_carga(std::string_view visao, WebKitWebView* v, WebKitLoadEvent evento) {
  if (!etapas_ativas()) {
    return;
  }
  static constexpr std::string_view fases[] = {"started", "redirected", "committed", "finished"};
  const char* uri = webkit_web_view_get_uri(v);
  const auto fase = static_cast<std::size_t>(evento);
  marcar_etapa(std::string{visao} + " " + std::string{fase < 4 ? fases[fase] : "?"},
               uri != nullptr ? uri : "");
}

gboolean ao_mapear_janela(GtkWidget*, GdkEvent*, gpointer) noexcept {
  marcar_etapa("janela mapeada");
  return FALSE;
}

gboolean ao_desenhar_janela(GtkWidget* janela, cairo_t*, gpointer) noexcept {
  marcar_etapa("janela desenhada");
  g_signal_handlers_disconnect_by_func(janela, reinterpret_cast<gpointer>(&ao_desenhar_janela),
                                       nullptr);
  return FALSE;
}

void carregar_barra(programa& p, const std::optional<std::string>& endereco) {
  if (!endereco) {
    return;
  }
  if (p.espera_da_barra != 0) {
    g_source_remove(p.espera_da_barra);
    p.espera_da_barra = 0;
  }
  if (p.barra.visao != nullptr) {
    webkit_web_view_load_uri(p.barra.visao, endereco->c_str());
  }
}

gboolean carregar_barra_depois(gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  p.espera_da_barra = 0;
  protegido("carregar_barra", [&p] {
    if (p.regras) {
      carregar_barra(p, ao_esgotar_espera_da_barra(*p.regras));
    }
  });
  return G_SOURCE_REMOVE;
}

std::optional<fase_da_carga> fase_de(WebKitLoadEvent evento) {
  switch (evento) {
    case WEBKIT_LOAD_STARTED:
      return fase_da_carga::iniciada;
    case WEBKIT_LOAD_REDIRECTED:
      return fase_da_carga::redirecionada;
    case WEBKIT_LOAD_COMMITTED:
      return fase_da_carga::confirmada;
    case WEBKIT_LOAD_FINISHED:
      return fase_da_carga::terminada;
  }
  return std::nullopt;
}

// Every phase of a view's loads goes to the core; the layer applies what it answers.
void mudar_carga(programa& p, visao v, WebKitWebView* web, WebKitLoadEvent evento) {
  const auto fase = fase_de(evento);
  if (!fase || !p.regras) {
    return;
  }
  const char* uri = webkit_web_view_get_uri(web);
  const auto efeitos =
      ao_mudar_carga(*p.regras, evento_de_carga{v, *fase, uri != nullptr ? uri : ""});
  if (efeitos.esperar_pela_barra && p.espera_da_barra == 0) {
    p.espera_da_barra = g_timeout_add(static_cast<guint>(espera_maxima_da_barra.count()),
                                      &carregar_barra_depois, &p);
  }
  carregar_barra(p, efeitos.carregar_barra);
  if (efeitos.aparencia) {
    aplicar_aparencia(web, *efeitos.aparencia);
  }
  if (efeitos.novo_token) {
    trocar_token(acompanhamento(p, v), *efeitos.novo_token);
  }
  if (efeitos.zoom) {
    webkit_web_view_set_zoom_level(web, *efeitos.zoom);
  }
}

void ao_mudar_carga_do_conteudo(WebKitWebView* visao, WebKitLoadEvent evento,
                                gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  protegido("load-changed", [&p, visao, evento] {
    marcar_carga("conteudo", visao, evento);
    mudar_carga(p, visao::conteudo, visao, evento);
  });
}

void ao_mudar_carga_da_barra(WebKitWebView* visao, WebKitLoadEvent evento,
                             gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  protegido("load-changed", [&p, visao, evento] {
    marcar_carga("barra", visao, evento);
    mudar_carga(p, visao::barra_de_titulo, visao, evento);
  });
}

}  // namespace

feito criar_janela_principal(programa& p) {
  p.janela = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  if (p.janela == nullptr) {
    return falha{std::string{textos::sem_janela_principal}};
  }
  configurar_janela(p.janela);
  gtk_application_add_window(p.aplicacao, p.janela);
  p.recipiente = criar_recipiente(&ao_alocar_janela, &p);
  gtk_container_add(GTK_CONTAINER(p.janela), p.recipiente);

  criar_visao_da_barra(p);
  if (p.barra.visao == nullptr || p.conteudo.visao == nullptr) {
    return falha{std::string{textos::sem_visoes}};
  }
  gtk_container_add(GTK_CONTAINER(p.recipiente), GTK_WIDGET(p.barra.visao));
  gtk_container_add(GTK_CONTAINER(p.recipiente), GTK_WIDGET(p.conteudo.visao));
  // Until the first allocation: the size the window is created with.
  posicionar_visoes(p, disposicao_inicial());

  aplicar_geometria_salva(p);
  ligar_sinais_da_janela(p);
  if (etapas_ativas()) {
    ligar(p.janela, "map-event", &ao_mapear_janela, nullptr);
    ligar(p.janela, "draw", &ao_desenhar_janela, nullptr);
  }
  gtk_widget_show_all(GTK_WIDGET(p.janela));
  marcar_etapa("janela mostrada");
  // The keys of the content view (F5, Alt+arrows) work from the start.
  gtk_widget_grab_focus(GTK_WIDGET(p.conteudo.visao));
  return sucesso();
}

void iniciar_arraste_se_pressionado(GtkWindow* janela) {
  GdkWindow* nativa = gtk_widget_get_window(GTK_WIDGET(janela));
  if (nativa == nullptr) {
    return;
  }
  GdkDevice* ponteiro =
      gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(nativa)));
  if (ponteiro == nullptr) {
    return;
  }
  GdkModifierType botoes{};
  gdk_window_get_device_position(nativa, ponteiro, nullptr, nullptr, &botoes);
  if ((botoes & GDK_BUTTON1_MASK) == 0) {
    return;
  }
  gint x = 0;
  gint y = 0;
  gdk_device_get_position(ponteiro, nullptr, &x, &y);
  gtk_window_begin_move_drag(janela, GDK_BUTTON_PRIMARY, x, y, GDK_CURRENT_TIME);
}

// The bar's view keeps its own page: a dropped link, a link or a script's location is refused.
gboolean ao_decidir_na_barra(WebKitWebView*, WebKitPolicyDecision* decisao,
                             WebKitPolicyDecisionType tipo, gpointer dados) noexcept {
  if (tipo == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    return FALSE;
  }
  WebKitNavigationAction* acao = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decisao));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(acao));
  auto& p = *static_cast<programa*>(dados);
  const bool aceita = tipo == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
                      protegido("decide-policy", false, [&p, uri] {
                        return barra_aceita_navegacao(*p.regras, uri != nullptr ? uri : "");
                      });
  if (aceita) {
    return FALSE;
  }
  webkit_policy_decision_ignore(decisao);
  return TRUE;
}

void ligar_sinais_da_janela(programa& p) {
  const std::string mensagem_da_ponte =
      std::string{"script-message-with-reply-received::"} + nome_do_manipulador;
  ligar(p.janela, "realize", &ao_realizar_janela, &p);
  ligar(p.janela, "window-state-event", &ao_mudar_geometria, &p);
  ligar(p.janela, "configure-event", &ao_mudar_geometria, &p);
  ligar(p.janela, "window-state-event", &ao_mudar_estado_da_janela, &p);
  ligar(p.janela, "delete-event", &ao_pedir_exclusao, &p);
  ligar(p.janela, "destroy", &ao_destruir_janela, &p);
  ligar(p.janela, "key-press-event", &ao_teclar, &p);

  WebKitWebView* barra = p.barra.visao;
  ligar(barra, "load-changed", &ao_mudar_carga_da_barra, &p);
  ligar(barra, "decide-policy", &ao_decidir_na_barra, &p);
  ligar(barra, "notify::uri", &ao_mudar_endereco, &p);
  ligar(barra, "web-process-terminated", &ao_terminar_processo, &p);
  ligar(webkit_web_view_get_user_content_manager(barra), mensagem_da_ponte.c_str(),
        &ao_receber_mensagem, &p);

  WebKitWebView* conteudo = p.conteudo.visao;
  ligar(conteudo, "load-changed", &ao_mudar_carga_do_conteudo, &p);
  ligar(conteudo, "notify::uri", &ao_mudar_endereco, &p);
  ligar(conteudo, "decide-policy", &ao_decidir_politica, &p);
  ligar(conteudo, "load-failed", &ao_falhar_carga, &p);
  ligar(conteudo, "create", &ao_criar_visao, &p);
  ligar(conteudo, "web-process-terminated", &ao_terminar_processo, &p);
  ligar(conteudo, "scroll-event", &ao_rolar, &p);
  ligar(conteudo, "print", &ao_pedir_impressao, &p);
  ligar(conteudo, "permission-request", &ao_pedir_permissao, &p);
  ligar(conteudo, "query-permission-state", &ao_consultar_permissao, &p);
  ligar(conteudo, "show-notification", &ao_mostrar_notificacao, &p);
  ligar(webkit_web_view_get_user_content_manager(conteudo), mensagem_da_ponte.c_str(),
        &ao_receber_mensagem, &p);

  ligar_pedidos_e_anuncios(p);
  ligar_downloads(p);
  ligar_permissoes(p);
}

void desligar_sinais_da_janela(programa& p) {
  if (p.espera_da_barra != 0) {
    g_source_remove(p.espera_da_barra);
    p.espera_da_barra = 0;
  }
  desligar_downloads(p);
  desligar_permissoes(p);
  parar_geometria(p);
  for (gpointer objeto : {static_cast<gpointer>(p.janela), static_cast<gpointer>(p.barra.visao),
                          static_cast<gpointer>(p.conteudo.visao)}) {
    if (objeto != nullptr) {
      g_signal_handlers_disconnect_by_data(objeto, &p);
    }
  }
  for (WebKitWebView* visao : {p.barra.visao, p.conteudo.visao}) {
    if (visao != nullptr) {
      g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(visao), &p);
    }
  }
}

}  // namespace norva::gtk
