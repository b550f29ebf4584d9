/* The benchmarks' baseline: one window, one web view, nothing else, loading the hub directly.
 * It is the least that this engine needs to show that page on this machine.
 * With NORVA_ETAPAS set it writes the same start-up marks as the shell (bench/medir --etapas);
 * without it a mark tests one flag. */
#include <gtk/gtk.h>
#include <stdio.h>
#include <time.h>
#include <webkit2/webkit2.h>

static gboolean etapas = FALSE;

static void marcar(const char* nome, const char* detalhe) {
  if (!etapas) {
    return;
  }
  struct timespec agora;
  clock_gettime(CLOCK_REALTIME, &agora);
  fprintf(stderr, "norva-etapa %lld.%09ld %s%s%s\n", (long long)agora.tv_sec, agora.tv_nsec, nome,
          detalhe ? " " : "", detalhe ? detalhe : "");
}

static void ao_abrir_tela(GdkDisplayManager* gerente, GdkDisplay* tela, gpointer dados) {
  (void)gerente;
  (void)tela;
  (void)dados;
  marcar("tela aberta", NULL);
}

static void ao_lancar_processo_web(WebKitWebContext* contexto, gpointer dados) {
  (void)contexto;
  (void)dados;
  marcar("processo web lançado", NULL);
}

static void ao_mudar_carga(WebKitWebView* visao, WebKitLoadEvent evento, gpointer dados) {
  static const char* const fases[] = {"conteudo started", "conteudo redirected",
                                      "conteudo committed", "conteudo finished"};
  (void)dados;
  marcar(fases[evento], webkit_web_view_get_uri(visao));
}

static gboolean ao_mapear(GtkWidget* janela, GdkEvent* evento, gpointer dados) {
  (void)janela;
  (void)evento;
  (void)dados;
  marcar("janela mapeada", NULL);
  return FALSE;
}

int main(int argc, char** argv) {
  etapas = g_getenv("NORVA_ETAPAS") != NULL;
  marcar("main", NULL);
  if (etapas) {
    g_signal_connect(gdk_display_manager_get(), "display-opened", G_CALLBACK(ao_abrir_tela), NULL);
  }
  gtk_init(&argc, &argv);
  marcar("registrado", NULL);
  const char* endereco = argc > 1 ? argv[1] : g_getenv("NORVA_HUB_URL");
  if (endereco == NULL) {
    g_printerr("uso: %s <endereço>\n", argv[0]);
    return 2;
  }
  GtkWidget* janela = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(janela), 1280, 800);
  gtk_window_set_title(GTK_WINDOW(janela), "linha de base");
  if (etapas) {
    g_signal_connect(webkit_web_context_get_default(), "initialize-web-extensions",
                     G_CALLBACK(ao_lancar_processo_web), NULL);
  }
  GtkWidget* visao = webkit_web_view_new();
  marcar("contexto web", NULL);
  gtk_container_add(GTK_CONTAINER(janela), visao);
  g_signal_connect(janela, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  if (etapas) {
    g_signal_connect(visao, "load-changed", G_CALLBACK(ao_mudar_carga), NULL);
    g_signal_connect(janela, "map-event", G_CALLBACK(ao_mapear), NULL);
  }
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(visao), endereco);
  gtk_widget_show_all(janela);
  marcar("janela mostrada", NULL);
  gtk_main();
  return 0;
}
