// Opens the print dialog for the content view's page, over the main window.
#include "plataforma/gtk/impressao.h"

namespace norva::gtk {

namespace {

template <class F>
void conectar(gpointer objeto, const char* sinal, F* manipulador, gpointer dados) {
  g_signal_connect(objeto, sinal, reinterpret_cast<GCallback>(manipulador), dados);
}

gboolean eh_ctrl_p(const GdkEventKey& tecla) {
  const guint mascara =
      GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK;
  return (tecla.state & mascara) == GDK_CONTROL_MASK &&
         (tecla.keyval == GDK_KEY_p || tecla.keyval == GDK_KEY_P);
}

gboolean ao_teclar(GtkWidget*, GdkEventKey* tecla, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  if (!eh_ctrl_p(*tecla)) {
    return FALSE;
  }
  if (p.conteudo.visao != nullptr) {
    WebKitPrintOperation* impressao = webkit_print_operation_new(p.conteudo.visao);
    // Returns when the dialog closes; printing itself goes on in the background.
    webkit_print_operation_run_dialog(impressao, p.janela);
    g_object_unref(impressao);
  }
  return TRUE;
}

// The engine's own handler would pick the parent itself; the dialog belongs over `main`.
gboolean ao_pedir_impressao(WebKitWebView*, WebKitPrintOperation* impressao,
                            gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  webkit_print_operation_run_dialog(impressao, p.janela);
  return TRUE;
}

}  // namespace

void ligar_impressao(programa& p) {
  conectar(p.janela, "key-press-event", &ao_teclar, &p);
  conectar(p.conteudo.visao, "print", &ao_pedir_impressao, &p);
}

}  // namespace norva::gtk
