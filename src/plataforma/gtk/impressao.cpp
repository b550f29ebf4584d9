// Opens the print dialog for the content view's page, over the main window.
#include "plataforma/gtk/impressao.h"

namespace norva::gtk {

namespace {

gboolean eh_ctrl_p(const GdkEventKey& tecla) {
  const guint mascara =
      GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK;
  return (tecla.state & mascara) == GDK_CONTROL_MASK &&
         (tecla.keyval == GDK_KEY_p || tecla.keyval == GDK_KEY_P);
}

}  // namespace

bool teclar_impressao(programa& p, const GdkEventKey& tecla) {
  if (!eh_ctrl_p(tecla)) {
    return false;
  }
  if (p.conteudo.visao != nullptr) {
    WebKitPrintOperation* impressao = webkit_print_operation_new(p.conteudo.visao);
    // Returns when the dialog closes; printing itself goes on in the background.
    webkit_print_operation_run_dialog(impressao, p.janela);
    g_object_unref(impressao);
  }
  return true;
}

gboolean ao_pedir_impressao(WebKitWebView*, WebKitPrintOperation* impressao,
                            gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  webkit_print_operation_run_dialog(impressao, p.janela);
  return TRUE;
}

}  // namespace norva::gtk
