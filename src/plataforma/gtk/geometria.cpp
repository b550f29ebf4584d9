// Applies the main window's saved geometry before it shows and writes it back when asked.
#include "plataforma/gtk/geometria.h"

#include <gdk/gdkx.h>

#include <string>
#include <utility>
#include <vector>

#include "nucleo.h"
#include "plataforma/gtk/arquivos.h"
#include "plataforma/gtk/sinais.h"

namespace norva::gtk {

namespace {

std::string caminho_do_arquivo() {
  const std::string identificador{identidade::identificador};
  const std::string nome{nome_do_arquivo_de_estado};
  g_autofree char* caminho =
      g_build_filename(g_get_user_config_dir(), identificador.c_str(), nome.c_str(), nullptr);
  return caminho;
}

// Only X11 lets a client place its own window; elsewhere the position is left to the compositor.
bool posiciona_janelas(GtkWindow* janela) {
  return GDK_IS_X11_DISPLAY(gtk_widget_get_display(GTK_WIDGET(janela)));
}

// Work areas in the order the rule falls back on: the primary monitor first.
std::vector<retangulo_de_tela> areas_de_trabalho(GtkWindow* janela) {
  GdkDisplay* tela = gtk_widget_get_display(GTK_WIDGET(janela));
  GdkMonitor* primario = gdk_display_get_primary_monitor(tela);
  std::vector<retangulo_de_tela> areas;
  const int total = gdk_display_get_n_monitors(tela);
  for (int i = 0; i < total; ++i) {
    GdkMonitor* monitor = gdk_display_get_monitor(tela, i);
    GdkRectangle r{};
    gdk_monitor_get_workarea(monitor, &r);
    const retangulo_de_tela area{r.x, r.y, r.width, r.height};
    if (monitor == primario) {
      areas.insert(areas.begin(), area);
    } else {
      areas.push_back(area);
    }
  }
  return areas;
}

// The window as GTK reports it now; the core decides what of it to keep.
amostra_da_janela amostrar(GtkWindow* janela) {
  amostra_da_janela a;
  a.mapeada = gtk_widget_get_mapped(GTK_WIDGET(janela)) != FALSE;
  if (!a.mapeada) {
    return a;
  }
  a.posiciona = posiciona_janelas(janela);
  if (a.posiciona) {
    gtk_window_get_position(janela, &a.x, &a.y);
  }
  GdkWindow* nativa = gtk_widget_get_window(GTK_WIDGET(janela));
  a.estado_conhecido = nativa != nullptr;
  if (nativa != nullptr) {
    const auto estado = gdk_window_get_state(nativa);
    a.minimizada = (estado & GDK_WINDOW_STATE_ICONIFIED) != 0;
    a.maximizada = (estado & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    a.tela_cheia = (estado & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    a.retirada = (estado & GDK_WINDOW_STATE_WITHDRAWN) != 0;
  }
  gtk_window_get_size(janela, &a.largura, &a.altura);
  return a;
}

// A maximise can reach us as a new size before the state that explains it; reading once the
// pending events are handled sees both.
gboolean ao_ficar_ocioso(gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  p.leitura_da_janela_pendente = 0;
  if (p.janela != nullptr && p.regras) {
    protegido("geometria", [&p] { ao_amostrar_janela(*p.regras, amostrar(p.janela)); });
  }
  return G_SOURCE_REMOVE;
}

}  // namespace

// A FIFO or a device under the file's name must not hold the window back, nor a huge file fill
// the memory: such a file reads as none, and the window opens as if never saved.
void aplicar_geometria_salva(programa& p) {
  p.arquivo_da_janela = caminho_do_arquivo();
  const auto abertura = ao_abrir_janela(
      *p.regras, ler_arquivo_confiavel(p.arquivo_da_janela, limite_do_arquivo_de_estado),
      areas_de_trabalho(p.janela));
  if (!abertura) {
    return;
  }
  gtk_window_resize(p.janela, abertura->onde.largura, abertura->onde.altura);
  if (posiciona_janelas(p.janela)) gtk_window_move(p.janela, abertura->onde.x, abertura->onde.y);
  if (abertura->maximizada) gtk_window_maximize(p.janela);
}

gboolean ao_mudar_geometria(GtkWidget*, GdkEvent*, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  if (p.leitura_da_janela_pendente == 0) {
    p.leitura_da_janela_pendente = g_idle_add_full(G_PRIORITY_LOW, ao_ficar_ocioso, &p, nullptr);
  }
  return FALSE;
}

void parar_geometria(programa& p) {
  if (p.leitura_da_janela_pendente != 0) {
    g_source_remove(p.leitura_da_janela_pendente);
    p.leitura_da_janela_pendente = 0;
  }
}

void salvar_geometria(programa& p) {
  GtkWindow* janela = p.janela;
  if (janela == nullptr || !p.regras) return;
  const char* caminho = p.arquivo_da_janela.c_str();
  auto texto = ao_salvar_janela(*p.regras, amostrar(janela),
                                gtk_widget_get_visible(GTK_WIDGET(janela)) != FALSE,
                                gtk_window_get_decorated(janela) != FALSE,
                                g_file_test(caminho, G_FILE_TEST_IS_REGULAR) != FALSE);
  if (!texto) return;
  g_autofree char* pasta = g_path_get_dirname(caminho);
  if (g_mkdir_with_parents(pasta, 0700) != 0) return;
  // A temporary file in the same folder, synced, then renamed over the old one: a failed
  // write leaves the previous file whole.
  const auto modo = static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT |
                                                       G_FILE_SET_CONTENTS_DURABLE);
  if (g_file_set_contents_full(caminho, texto->data(), static_cast<gssize>(texto->size()), modo,
                               0600, nullptr)) {
    ao_gravar_estado_da_janela(*p.regras, std::move(*texto));
  }
}

}  // namespace norva::gtk
