// Writes the hidden handler entry next to the user's applications and makes it the default.
#include "plataforma/gtk/registro_de_esquema.h"

#include <gio/gdesktopappinfo.h>
#include <glib/gstdio.h>

#include <string>

#include "plataforma/gtk/manipulador_de_esquema.h"

namespace norva::gtk {

namespace {

bool escrever_entrada(const std::string& texto) {
  char* pasta = g_build_filename(g_get_user_data_dir(), "applications", nullptr);
  char* arquivo = g_build_filename(pasta, std::string{arquivo_do_manipulador}.c_str(), nullptr);
  const bool escrito =
      g_mkdir_with_parents(pasta, 0700) == 0 &&
      g_file_set_contents(arquivo, texto.c_str(), static_cast<gssize>(texto.size()), nullptr);
  g_free(arquivo);
  g_free(pasta);
  return escrito;
}

}  // namespace

void registrar_esquema_do_usuario(std::string_view programa) {
  const std::string texto = texto_do_manipulador(programa);
  if (texto.empty() || !escrever_entrada(texto)) {
    return;
  }
  GDesktopAppInfo* manipulador =
      g_desktop_app_info_new(std::string{arquivo_do_manipulador}.c_str());
  if (manipulador == nullptr) {
    return;
  }
  g_app_info_set_as_default_for_type(G_APP_INFO(manipulador), std::string{tipo_do_esquema}.c_str(),
                                     nullptr);
  g_object_unref(manipulador);
}

}  // namespace norva::gtk
