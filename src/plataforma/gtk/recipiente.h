// A container that places its children at rectangles it is told, and resizes its frameless
// window from a thin band along the edges.
#pragma once

#include <gtk/gtk.h>

namespace norva::gtk {

// Called at the start of each size allocation, before the children are placed, so that the
// rectangles set from inside it apply to this very allocation.
using ao_alocar_recipiente = void (*)(GtkAllocation alocacao, gpointer dados);

GtkWidget* criar_recipiente(ao_alocar_recipiente ao_alocar, gpointer dados);

// Logical pixels relative to the container; the child's request is never its minimum.
void posicionar_filho(GtkWidget* recipiente, GtkWidget* filho, int x, int y);
void dimensionar_filho(GtkWidget* recipiente, GtkWidget* filho, int largura, int altura);

// A maximised window has no edges to drag.
void definir_bordas_ativas(GtkWidget* recipiente, bool ativas);

}  // namespace norva::gtk
