/* The benchmarks' baseline: one window, one web view, nothing else, loading the hub directly.
 * It is the least that this engine needs to show that page on this machine. */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const char* endereco = argc > 1 ? argv[1] : g_getenv("NORVA_HUB_URL");
  if (endereco == NULL) {
    g_printerr("uso: %s <endereço>\n", argv[0]);
    return 2;
  }
  GtkWidget* janela = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(janela), 1280, 800);
  gtk_window_set_title(GTK_WINDOW(janela), "linha de base");
  GtkWidget* visao = webkit_web_view_new();
  gtk_container_add(GTK_CONTAINER(janela), visao);
  g_signal_connect(janela, "destroy", G_CALLBACK(gtk_main_quit), NULL);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(visao), endereco);
  gtk_widget_show_all(janela);
  gtk_main();
  return 0;
}
