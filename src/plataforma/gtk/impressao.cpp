// Printing the content view's top-level document through a print dialog that blocks nothing.
#include "plataforma/gtk/impressao.h"

#include <gtk/gtkunixprint.h>

#include "plataforma/gtk/paginas_embutidas.h"
#include "plataforma/gtk/sinais.h"

namespace norva::gtk {

namespace {

gboolean eh_ctrl_p(const GdkEventKey& tecla) {
  const guint mascara =
      GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK | GDK_META_MASK;
  return (tecla.state & mascara) == GDK_CONTROL_MASK &&
         (tecla.keyval == GDK_KEY_p || tecla.keyval == GDK_KEY_P);
}

void ao_terminar_impressao(WebKitPrintOperation* impressao, gpointer) noexcept {
  g_object_unref(impressao);
}

// The engine prints the main frame of the view, whichever frame asked.
void imprimir(programa& p, GtkPrintUnixDialog* dialogo) {
  if (p.conteudo.visao == nullptr) {
    return;
  }
  auto& ajustes = p.impressao;
  g_clear_object(&ajustes.configuracao);
  g_clear_object(&ajustes.pagina);
  ajustes.configuracao = gtk_print_unix_dialog_get_settings(dialogo);
  ajustes.pagina = GTK_PAGE_SETUP(g_object_ref(gtk_print_unix_dialog_get_page_setup(dialogo)));
  WebKitPrintOperation* impressao = webkit_print_operation_new(p.conteudo.visao);
  webkit_print_operation_set_print_settings(impressao, ajustes.configuracao);
  webkit_print_operation_set_page_setup(impressao, ajustes.pagina);
  // Held until the engine has sent the pages.
  ligar(impressao, "finished", &ao_terminar_impressao, nullptr);
  webkit_print_operation_print(impressao);
}

void ao_responder_dialogo(GtkDialog* dialogo, gint resposta, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  if (resposta == GTK_RESPONSE_OK) {
    imprimir(p, GTK_PRINT_UNIX_DIALOG(dialogo));
  }
  fechar_dialogo_de_impressao(p);
}

}  // namespace

void instalar_impressao_so_no_topo(WebKitUserContentManager* gerente) {
  const auto script = ler_arquivo_das_paginas("impressao-quadros.js");
  if (!script) {
    return;
  }
  WebKitUserScript* impressao =
      webkit_user_script_new(script->c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(gerente, impressao);
  webkit_user_script_unref(impressao);
}

void abrir_dialogo_de_impressao(programa& p) {
  if (p.impressao.dialogo != nullptr) {
    gtk_window_present(GTK_WINDOW(p.impressao.dialogo));
    return;
  }
  if (p.conteudo.visao == nullptr || p.janela == nullptr) {
    return;
  }
  // Not run with gtk_dialog_run: a nested main loop would hold the web process's print call,
  // every script of the content view and the tray's Sair until the dialog closed.
  GtkWidget* dialogo = gtk_print_unix_dialog_new(nullptr, p.janela);
  auto* unix = GTK_PRINT_UNIX_DIALOG(dialogo);
  gtk_print_unix_dialog_set_manual_capabilities(
      unix,
      static_cast<GtkPrintCapabilities>(
          GTK_PRINT_CAPABILITY_NUMBER_UP | GTK_PRINT_CAPABILITY_NUMBER_UP_LAYOUT |
          GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_REVERSE |
          GTK_PRINT_CAPABILITY_COPIES | GTK_PRINT_CAPABILITY_COLLATE | GTK_PRINT_CAPABILITY_SCALE));
  gtk_print_unix_dialog_set_embed_page_setup(unix, TRUE);
  if (p.impressao.configuracao != nullptr) {
    gtk_print_unix_dialog_set_settings(unix, p.impressao.configuracao);
  }
  if (p.impressao.pagina != nullptr) {
    gtk_print_unix_dialog_set_page_setup(unix, p.impressao.pagina);
  }
  gtk_window_set_modal(GTK_WINDOW(dialogo), FALSE);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialogo), TRUE);
  ligar(dialogo, "response", &ao_responder_dialogo, &p);
  p.impressao.dialogo = dialogo;
  gtk_widget_show(dialogo);
}

void fechar_dialogo_de_impressao(programa& p) {
  GtkWidget* dialogo = p.impressao.dialogo;
  if (dialogo == nullptr) {
    return;
  }
  p.impressao.dialogo = nullptr;
  g_signal_handlers_disconnect_by_data(dialogo, &p);
  gtk_widget_destroy(dialogo);
}

bool teclar_impressao(programa& p, const GdkEventKey& tecla) {
  if (!eh_ctrl_p(tecla)) {
    return false;
  }
  abrir_dialogo_de_impressao(p);
  return true;
}

gboolean ao_pedir_impressao(WebKitWebView*, WebKitPrintOperation*, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  // Answered at once: the page's print() returns and its process runs on.
  protegido("print", [&p] { abrir_dialogo_de_impressao(p); });
  return TRUE;
}

gboolean ao_recusar_impressao(WebKitWebView*, WebKitPrintOperation*, gpointer) noexcept {
  return TRUE;
}

}  // namespace norva::gtk
