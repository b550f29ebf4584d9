// Applies the main window's saved geometry before it shows and writes it back when asked.
#include "plataforma/gtk/geometria.h"

#include <gdk/gdkx.h>

#include <string>
#include <utility>
#include <vector>

#include "estado_da_janela.h"
#include "identidade.h"
#include "janela.h"
#include "plataforma/gtk/arquivos.h"

namespace norva::gtk {

namespace {

// The main window's minimum inner size.
constexpr retangulo_de_tela tamanho_minimo{0, 0, largura_minima, altura_minima};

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

// A FIFO or a device under that name must not hold the window back, nor a huge file fill the
// memory: such a file reads as none, and the window opens as if never saved.
void ler_arquivo(acompanhamento_de_geometria& a) {
  a.caminho = caminho_do_arquivo();
  if (auto texto = ler_arquivo_confiavel(a.caminho, limite_do_arquivo_de_estado)) {
    a.texto_no_disco = std::move(*texto);
    a.estados = ler_estados(a.texto_no_disco);
  }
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

bool eh_normal(GtkWindow* janela) {
  GdkWindow* nativa = gtk_widget_get_window(GTK_WIDGET(janela));
  if (nativa == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(janela))) return false;
  const auto estado = gdk_window_get_state(nativa);
  return (estado & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN |
                    GDK_WINDOW_STATE_ICONIFIED | GDK_WINDOW_STATE_WITHDRAWN)) == 0;
}

// The size and place to restore to are taken only from a window in its normal state, so a
// maximised window keeps the geometry it had before.
void ler_janela(GtkWindow* janela, estado_da_janela& e) {
  if (!gtk_widget_get_mapped(GTK_WIDGET(janela))) return;
  const bool posiciona = posiciona_janelas(janela);
  if (posiciona) gtk_window_get_position(janela, &e.x, &e.y);
  GdkWindow* nativa = gtk_widget_get_window(GTK_WIDGET(janela));
  if (nativa == nullptr) return;
  const auto estado = gdk_window_get_state(nativa);
  if ((estado & GDK_WINDOW_STATE_ICONIFIED) != 0) return;
  e.maximizada = (estado & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  e.tela_cheia = (estado & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  if (!eh_normal(janela)) return;
  gtk_window_get_size(janela, &e.largura, &e.altura);
  if (posiciona) {
    e.x_anterior = e.x;
    e.y_anterior = e.y;
  }
}

// A maximise can reach us as a new size before the state that explains it; reading once the
// pending events are handled sees both.
gboolean ao_ficar_ocioso(gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  p.geometria.leitura_pendente = 0;
  if (p.janela != nullptr) {
    ler_janela(p.janela, p.geometria.atual);
  }
  return G_SOURCE_REMOVE;
}

void aplicar(GtkWindow* janela, estado_da_janela& salvo) {
  const auto areas = areas_de_trabalho(janela);
  const retangulo_de_tela pedido{salvo.x_anterior, salvo.y_anterior, salvo.largura, salvo.altura};
  const retangulo_de_tela r = manter_em_monitor_visivel(pedido, areas, tamanho_minimo);
  gtk_window_resize(janela, r.largura, r.altura);
  if (posiciona_janelas(janela)) gtk_window_move(janela, r.x, r.y);
  if (salvo.maximizada) gtk_window_maximize(janela);
  salvo.largura = r.largura;
  salvo.altura = r.altura;
  salvo.x_anterior = r.x;
  salvo.y_anterior = r.y;
}

}  // namespace

void aplicar_geometria_salva(programa& p) {
  auto& a = p.geometria;
  ler_arquivo(a);
  gtk_window_get_default_size(p.janela, &a.atual.largura, &a.atual.altura);
  const auto salvo = a.estados.find(rotulo_da_janela_principal);
  if (salvo != a.estados.end()) {
    a.atual = salvo->second;
    aplicar(p.janela, a.atual);
  }
}

gboolean ao_mudar_geometria(GtkWidget*, GdkEvent*, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  if (p.geometria.leitura_pendente == 0) {
    p.geometria.leitura_pendente = g_idle_add_full(G_PRIORITY_LOW, ao_ficar_ocioso, &p, nullptr);
  }
  return FALSE;
}

void parar_geometria(programa& p) {
  if (p.geometria.leitura_pendente != 0) {
    g_source_remove(p.geometria.leitura_pendente);
    p.geometria.leitura_pendente = 0;
  }
}

void salvar_geometria(programa& p) {
  GtkWindow* janela = p.janela;
  if (janela == nullptr) return;
  auto& a = p.geometria;
  ler_janela(janela, a.atual);
  a.atual.visivel = gtk_widget_get_visible(GTK_WIDGET(janela));
  a.atual.decorada = gtk_window_get_decorated(janela);
  a.estados.insert_or_assign(std::string{rotulo_da_janela_principal}, a.atual);
  std::string texto = escrever_estados(a.estados);
  // Hide and quit both save; an unchanged window costs no write, unless the file went away.
  if (texto == a.texto_no_disco && g_file_test(a.caminho.c_str(), G_FILE_TEST_IS_REGULAR)) return;
  g_autofree char* pasta = g_path_get_dirname(a.caminho.c_str());
  if (g_mkdir_with_parents(pasta, 0700) != 0) return;
  // A temporary file in the same folder, synced, then renamed over the old one: a failed
  // write leaves the previous file whole.
  const auto modo = static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT |
                                                       G_FILE_SET_CONTENTS_DURABLE);
  if (g_file_set_contents_full(a.caminho.c_str(), texto.data(), static_cast<gssize>(texto.size()),
                               modo, 0600, nullptr)) {
    a.texto_no_disco = std::move(texto);
  }
}

}  // namespace norva::gtk
