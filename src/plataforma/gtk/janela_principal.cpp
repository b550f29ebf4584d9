// Creates the main window, keeps its views laid out and answers its window-manager events.
#include "plataforma/gtk/janela_principal.h"

#include <cmath>
#include <string>
#include <utility>

#include "bandeja/bandeja.h"
#include "identidade.h"
#include "janela.h"
#include "plataforma/gtk/downloads.h"
#include "plataforma/gtk/geometria.h"
#include "plataforma/gtk/impressao.h"
#include "plataforma/gtk/janela_avulsa.h"
#include "plataforma/gtk/navegacao_gtk.h"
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
  if (p.app) {
    protegido("size-allocate", [&p] { ajustar_layout(*p.app); });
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
  if (p.app) {
    protegido("window-state-event", [&p] { ajustar_layout(*p.app); });
  }
  return FALSE;
}

gboolean ao_pedir_exclusao(GtkWidget*, GdkEvent*, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  // A rule that failed keeps the window: only the tray's Sair may end the program.
  return protegido("delete-event", TRUE, [&p] {
    return p.app && ao_pedir_fechamento(*p.app) == fechamento::cancelar ? TRUE : FALSE;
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

// Every phase of the content view's loads, in the order each part needs it.
void ao_mudar_carga_do_conteudo(WebKitWebView* visao, WebKitLoadEvent evento,
                                gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  protegido("load-changed", [&p, visao, evento] {
    if (evento == WEBKIT_LOAD_COMMITTED) {
      ajustar_aceleracao(visao);
    }
    acompanhar_carga(p, visao, evento);
    if (evento == WEBKIT_LOAD_COMMITTED) {
      renovar_token_ao_confirmar(p.conteudo);
      aplicar_zoom_do_host(p);
    }
  });
}

void ao_mudar_carga_da_barra(WebKitWebView* visao, WebKitLoadEvent evento,
                             gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  protegido("load-changed", [&p, visao, evento] {
    acompanhar_carga(p, visao, evento);
    if (evento == WEBKIT_LOAD_COMMITTED) {
      renovar_token_ao_confirmar(p.barra);
    }
    if (evento == WEBKIT_LOAD_FINISHED) {
      recuperar_rotulo_da_barra(p);
    }
  });
}

}  // namespace

feito criar_janela_principal(programa& p) {
  p.janela = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  if (p.janela == nullptr) {
    return falha{"não foi possível criar a janela principal"};
  }
  configurar_janela(p.janela);
  gtk_application_add_window(p.aplicacao, p.janela);
  p.recipiente = criar_recipiente(&ao_alocar_janela, &p);
  gtk_container_add(GTK_CONTAINER(p.janela), p.recipiente);

  ligar_permissoes_do_contexto(p);
  criar_visoes(p);
  if (p.barra.visao == nullptr || p.conteudo.visao == nullptr) {
    return falha{"não foi possível criar as visões da janela principal"};
  }
  gtk_container_add(GTK_CONTAINER(p.recipiente), GTK_WIDGET(p.barra.visao));
  gtk_container_add(GTK_CONTAINER(p.recipiente), GTK_WIDGET(p.conteudo.visao));
  // Until the first allocation: the size the window is created with.
  posicionar_visoes(p, calcular_disposicao(1.0, {largura_inicial, altura_inicial}));

  aplicar_geometria_salva(p);
  ligar_sinais_da_janela(p);
  webkit_web_view_load_uri(p.barra.visao, p.sistema.origem_das_paginas.pagina_da_barra().c_str());
  webkit_web_view_load_uri(p.conteudo.visao, p.sistema.origem_das_paginas.pagina_inicial().c_str());
  gtk_widget_show_all(GTK_WIDGET(p.janela));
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

void ligar_sinais_da_janela(programa& p) {
  const std::string mensagem_da_ponte =
      std::string{"script-message-with-reply-received::"} + nome_do_manipulador;
  ligar(p.janela, "window-state-event", &ao_mudar_geometria, &p);
  ligar(p.janela, "configure-event", &ao_mudar_geometria, &p);
  ligar(p.janela, "window-state-event", &ao_mudar_estado_da_janela, &p);
  ligar(p.janela, "delete-event", &ao_pedir_exclusao, &p);
  ligar(p.janela, "destroy", &ao_destruir_janela, &p);
  ligar(p.janela, "key-press-event", &ao_teclar, &p);

  WebKitWebView* barra = p.barra.visao;
  ligar(barra, "load-changed", &ao_mudar_carga_da_barra, &p);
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

  ligar_downloads(p);
  ligar_permissoes(p);
}

void desligar_sinais_da_janela(programa& p) {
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
