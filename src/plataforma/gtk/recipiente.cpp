// A GtkContainer that lays children out at explicit rectangles and owns the resize band.
#include "plataforma/gtk/recipiente.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace norva::gtk {

namespace {

constexpr int espessura_da_borda = 5;
constexpr int lado_do_canto = 10;
constexpr std::size_t maximo_de_filhos = 4;

struct filho_posicionado {
  GtkWidget* widget;
  GdkRectangle retangulo;
};

struct faixa {
  GdkWindowEdge borda;
  const char* cursor;
};

constexpr std::array<faixa, 8> faixas = {{
    {GDK_WINDOW_EDGE_NORTH, "n-resize"},
    {GDK_WINDOW_EDGE_SOUTH, "s-resize"},
    {GDK_WINDOW_EDGE_WEST, "w-resize"},
    {GDK_WINDOW_EDGE_EAST, "e-resize"},
    {GDK_WINDOW_EDGE_NORTH_WEST, "nw-resize"},
    {GDK_WINDOW_EDGE_NORTH_EAST, "ne-resize"},
    {GDK_WINDOW_EDGE_SOUTH_WEST, "sw-resize"},
    {GDK_WINDOW_EDGE_SOUTH_EAST, "se-resize"},
}};

// The instance and class records of the GObject type.
struct NorvaRecipiente {
  GtkContainer pai;
  std::array<filho_posicionado, maximo_de_filhos> filhos;
  std::size_t quantos;
  std::array<GdkWindow*, faixas.size()> bordas;
  ao_alocar_recipiente ao_alocar;
  gpointer dados;
  gboolean alocando;
  gboolean bordas_ativas;
};

struct NorvaRecipienteClass {
  GtkContainerClass pai;
};

GtkWidgetClass* classe_pai = nullptr;

GType tipo_do_recipiente();

NorvaRecipiente* como_recipiente(gpointer objeto) {
  return G_TYPE_CHECK_INSTANCE_CAST(objeto, tipo_do_recipiente(), NorvaRecipiente);
}

filho_posicionado* procurar_filho(NorvaRecipiente* r, GtkWidget* widget) {
  for (std::size_t i = 0; i < r->quantos; ++i) {
    if (r->filhos[i].widget == widget) {
      return &r->filhos[i];
    }
  }
  return nullptr;
}

GdkRectangle retangulo_da_faixa(std::size_t i, int largura, int altura) {
  const int e = espessura_da_borda;
  const int c = lado_do_canto;
  switch (faixas[i].borda) {
    case GDK_WINDOW_EDGE_NORTH:
      return {c, 0, std::max(largura - 2 * c, 1), e};
    case GDK_WINDOW_EDGE_SOUTH:
      return {c, altura - e, std::max(largura - 2 * c, 1), e};
    case GDK_WINDOW_EDGE_WEST:
      return {0, c, e, std::max(altura - 2 * c, 1)};
    case GDK_WINDOW_EDGE_EAST:
      return {largura - e, c, e, std::max(altura - 2 * c, 1)};
    case GDK_WINDOW_EDGE_NORTH_WEST:
      return {0, 0, c, c};
    case GDK_WINDOW_EDGE_NORTH_EAST:
      return {largura - c, 0, c, c};
    case GDK_WINDOW_EDGE_SOUTH_WEST:
      return {0, altura - c, c, c};
    case GDK_WINDOW_EDGE_SOUTH_EAST:
      return {largura - c, altura - c, c, c};
  }
  return {0, 0, 1, 1};
}

// The band sits above the views' own windows, so it has to be raised after they appear.
void arrumar_bordas(NorvaRecipiente* r) {
  GtkAllocation a;
  gtk_widget_get_allocation(GTK_WIDGET(r), &a);
  const bool visiveis = r->bordas_ativas && gtk_widget_get_mapped(GTK_WIDGET(r));
  for (std::size_t i = 0; i < r->bordas.size(); ++i) {
    GdkWindow* borda = r->bordas[i];
    if (borda == nullptr) {
      continue;
    }
    const GdkRectangle ret = retangulo_da_faixa(i, a.width, a.height);
    gdk_window_move_resize(borda, a.x + ret.x, a.y + ret.y, ret.width, ret.height);
    if (visiveis) {
      gdk_window_show(borda);
      gdk_window_raise(borda);
    } else {
      gdk_window_hide(borda);
    }
  }
}

void ao_medir(GtkWidget*, gint* minimo, gint* natural) {
  *minimo = 0;
  *natural = 0;
}

void ao_alocar_tamanho(GtkWidget* widget, GtkAllocation* alocacao) {
  NorvaRecipiente* r = como_recipiente(widget);
  gtk_widget_set_allocation(widget, alocacao);
  if (r->ao_alocar != nullptr) {
    r->alocando = TRUE;
    r->ao_alocar(*alocacao, r->dados);
    r->alocando = FALSE;
  }
  for (std::size_t i = 0; i < r->quantos; ++i) {
    GtkAllocation filho = r->filhos[i].retangulo;
    filho.x += alocacao->x;
    filho.y += alocacao->y;
    // GTK asks for a measure before every allocation; the answer is not used.
    gtk_widget_get_preferred_size(r->filhos[i].widget, nullptr, nullptr);
    gtk_widget_size_allocate(r->filhos[i].widget, &filho);
  }
  if (gtk_widget_get_realized(widget)) {
    arrumar_bordas(r);
  }
}

void ao_realizar(GtkWidget* widget) {
  NorvaRecipiente* r = como_recipiente(widget);
  gtk_widget_set_realized(widget, TRUE);
  GdkWindow* pai = gtk_widget_get_parent_window(widget);
  gtk_widget_set_window(widget, GDK_WINDOW(g_object_ref(pai)));
  GdkDisplay* tela = gtk_widget_get_display(widget);
  for (std::size_t i = 0; i < faixas.size(); ++i) {
    GdkWindowAttr atributos{};
    atributos.window_type = GDK_WINDOW_CHILD;
    atributos.wclass = GDK_INPUT_ONLY;
    atributos.width = 1;
    atributos.height = 1;
    atributos.event_mask = GDK_BUTTON_PRESS_MASK;
    atributos.cursor = gdk_cursor_new_from_name(tela, faixas[i].cursor);
    const gint mascara = GDK_WA_X | GDK_WA_Y | (atributos.cursor != nullptr ? GDK_WA_CURSOR : 0);
    r->bordas[i] = gdk_window_new(pai, &atributos, mascara);
    gtk_widget_register_window(widget, r->bordas[i]);
    if (atributos.cursor != nullptr) {
      g_object_unref(atributos.cursor);
    }
  }
}

void ao_desrealizar(GtkWidget* widget) {
  NorvaRecipiente* r = como_recipiente(widget);
  for (GdkWindow*& borda : r->bordas) {
    if (borda != nullptr) {
      gtk_widget_unregister_window(widget, borda);
      gdk_window_destroy(borda);
      borda = nullptr;
    }
  }
  classe_pai->unrealize(widget);
}

void ao_mapear(GtkWidget* widget) {
  classe_pai->map(widget);
  arrumar_bordas(como_recipiente(widget));
}

void ao_desmapear(GtkWidget* widget) {
  for (GdkWindow* borda : como_recipiente(widget)->bordas) {
    if (borda != nullptr) {
      gdk_window_hide(borda);
    }
  }
  classe_pai->unmap(widget);
}

gboolean ao_pressionar_botao(GtkWidget* widget, GdkEventButton* evento) {
  NorvaRecipiente* r = como_recipiente(widget);
  auto* const achada = std::find(r->bordas.begin(), r->bordas.end(), evento->window);
  if (achada == r->bordas.end() || evento->button != GDK_BUTTON_PRIMARY ||
      evento->type != GDK_BUTTON_PRESS) {
    return FALSE;
  }
  const auto i = static_cast<std::size_t>(std::distance(r->bordas.begin(), achada));
  GtkWidget* topo = gtk_widget_get_toplevel(widget);
  if (GTK_IS_WINDOW(topo)) {
    gtk_window_begin_resize_drag(
        GTK_WINDOW(topo), faixas[i].borda, static_cast<gint>(evento->button),
        static_cast<gint>(evento->x_root), static_cast<gint>(evento->y_root), evento->time);
  }
  return TRUE;
}

void ao_adicionar(GtkContainer* recipiente, GtkWidget* filho) {
  NorvaRecipiente* r = como_recipiente(recipiente);
  if (r->quantos == r->filhos.size()) {
    g_warning("recipiente cheio");
    return;
  }
  r->filhos[r->quantos++] = {filho, {0, 0, 1, 1}};
  gtk_widget_set_parent(filho, GTK_WIDGET(recipiente));
}

void ao_remover(GtkContainer* recipiente, GtkWidget* filho) {
  NorvaRecipiente* r = como_recipiente(recipiente);
  filho_posicionado* f = procurar_filho(r, filho);
  if (f == nullptr) {
    return;
  }
  const bool visivel = gtk_widget_get_visible(filho);
  gtk_widget_unparent(filho);
  std::copy(f + 1, r->filhos.data() + r->quantos, f);
  --r->quantos;
  if (visivel) {
    gtk_widget_queue_resize(GTK_WIDGET(recipiente));
  }
}

void ao_percorrer(GtkContainer* recipiente, gboolean, GtkCallback funcao, gpointer dados) {
  NorvaRecipiente* r = como_recipiente(recipiente);
  // A callback may remove the child it is given, so walk over a copy.
  const auto filhos = r->filhos;
  const std::size_t quantos = r->quantos;
  for (std::size_t i = 0; i < quantos; ++i) {
    funcao(filhos[i].widget, dados);
  }
}

void mudar_filho(GtkWidget* recipiente, GtkWidget* filho,
                 GdkRectangle (*mudar)(GdkRectangle, int, int), int a, int b) {
  NorvaRecipiente* r = como_recipiente(recipiente);
  filho_posicionado* f = procurar_filho(r, filho);
  if (f == nullptr) {
    return;
  }
  const GdkRectangle novo = mudar(f->retangulo, a, b);
  const bool mudou = novo.x != f->retangulo.x || novo.y != f->retangulo.y ||
                     novo.width != f->retangulo.width || novo.height != f->retangulo.height;
  f->retangulo = novo;
  // Inside an allocation the new rectangle is used at once; outside, a new pass places it.
  if (mudou && !r->alocando) {
    gtk_widget_queue_allocate(recipiente);
  }
}

void iniciar_instancia(GTypeInstance* instancia, gpointer) {
  auto* r = como_recipiente(instancia);
  gtk_widget_set_has_window(GTK_WIDGET(r), FALSE);
  r->bordas_ativas = TRUE;
}

void iniciar_classe(gpointer classe, gpointer) {
  classe_pai = GTK_WIDGET_CLASS(g_type_class_peek_parent(classe));
  GtkWidgetClass* widget = GTK_WIDGET_CLASS(classe);
  widget->get_preferred_width = ao_medir;
  widget->get_preferred_height = ao_medir;
  widget->size_allocate = ao_alocar_tamanho;
  widget->realize = ao_realizar;
  widget->unrealize = ao_desrealizar;
  widget->map = ao_mapear;
  widget->unmap = ao_desmapear;
  widget->button_press_event = ao_pressionar_botao;
  GtkContainerClass* recipiente = GTK_CONTAINER_CLASS(classe);
  recipiente->add = ao_adicionar;
  recipiente->remove = ao_remover;
  recipiente->forall = ao_percorrer;
}

GType tipo_do_recipiente() {
  static const GType tipo = g_type_register_static_simple(
      GTK_TYPE_CONTAINER, "NorvaRecipiente", sizeof(NorvaRecipienteClass), iniciar_classe,
      sizeof(NorvaRecipiente), iniciar_instancia, GTypeFlags{});
  return tipo;
}

}  // namespace

GtkWidget* criar_recipiente(ao_alocar_recipiente ao_alocar, gpointer dados) {
  auto* r = como_recipiente(g_object_new(tipo_do_recipiente(), nullptr));
  r->ao_alocar = ao_alocar;
  r->dados = dados;
  return GTK_WIDGET(r);
}

void posicionar_filho(GtkWidget* recipiente, GtkWidget* filho, int x, int y) {
  mudar_filho(
      recipiente, filho,
      [](GdkRectangle r, int a, int b) {
        return GdkRectangle{a, b, r.width, r.height};
      },
      x, y);
}

void dimensionar_filho(GtkWidget* recipiente, GtkWidget* filho, int largura, int altura) {
  mudar_filho(
      recipiente, filho,
      [](GdkRectangle r, int a, int b) {
        return GdkRectangle{r.x, r.y, std::max(a, 1), std::max(b, 1)};
      },
      largura, altura);
}

void definir_bordas_ativas(GtkWidget* recipiente, bool ativas) {
  NorvaRecipiente* r = como_recipiente(recipiente);
  r->bordas_ativas = ativas ? TRUE : FALSE;
  if (gtk_widget_get_realized(recipiente)) {
    arrumar_bordas(r);
  }
}

}  // namespace norva::gtk
