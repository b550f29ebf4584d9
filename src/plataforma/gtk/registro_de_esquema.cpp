// Writes the hidden handler entry next to the user's applications and makes it the default,
// each only when what is there differs.
#include "plataforma/gtk/registro_de_esquema.h"

#include <gio/gdesktopappinfo.h>
#include <glib/gstdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>

#include "nucleo.h"
#include "plataforma/gtk/arquivos.h"
#include "plataforma/gtk/associacoes.h"
#include "plataforma/gtk/manipulador_de_esquema.h"

namespace norva::gtk {

namespace {

// Both files are a few lines; anything larger is left alone.
constexpr std::size_t limite_de_leitura = std::size_t{1024} * 1024;

std::string caminho(const char* pasta, const char* nome) {
  g_autofree char* completo = g_build_filename(pasta, nome, nullptr);
  return completo;
}

// A failed registration leaves `norva:` addresses with the previous handler or none, which the
// user could not otherwise tell. Only paths and the system's reason are written.
void relatar(const std::string& motivo) {
  std::fprintf(stderr, "%s: %s\n", std::string{identidade::erro_ao_registrar_esquema}.c_str(),
               motivo.c_str());
}

// What the file holds now: empty when there is none; nullopt when it cannot be read, or is
// a link to nothing, and so must not be written over.
std::optional<std::string> ler_atual(const std::string& arquivo) {
  struct stat dados {};
  if (::lstat(arquivo.c_str(), &dados) != 0) {
    return std::string{};
  }
  return ler_arquivo_regular(arquivo, limite_de_leitura);
}

// Into the file a symbolic link names (a dotfiles repository), so that the link stays a link;
// atomically, with the file's own permissions.
bool escrever(const std::string& arquivo, const std::string& texto) {
  std::string destino = arquivo;
  int modo = 0644;
  if (g_autofree char* real = ::realpath(arquivo.c_str(), nullptr)) {
    destino = real;
    struct stat dados {};
    if (::stat(destino.c_str(), &dados) == 0) {
      modo = static_cast<int>(dados.st_mode & 07777);
    }
  }
  g_autofree char* pasta = g_path_get_dirname(destino.c_str());
  if (g_mkdir_with_parents(pasta, 0700) != 0) {
    relatar(std::string{pasta} + ": " + g_strerror(errno));
    return false;
  }
  GError* erro = nullptr;
  if (!g_file_set_contents_full(destino.c_str(), texto.data(), static_cast<gssize>(texto.size()),
                                G_FILE_SET_CONTENTS_CONSISTENT, modo, &erro)) {
    relatar(erro->message);
    g_error_free(erro);
    return false;
  }
  return true;
}

bool atualizar_entrada(const std::string& arquivo, const std::string& texto) {
  const auto atual = ler_atual(arquivo);
  if (atual == texto) {
    return true;
  }
  if (!atual) {
    relatar(arquivo + " não pôde ser lido; nada foi alterado");
    return false;
  }
  if (!escrever(arquivo, texto)) {
    return false;
  }
  g_autoptr(GDesktopAppInfo) carregada = g_desktop_app_info_new_from_filename(arquivo.c_str());
  if (carregada == nullptr) {
    relatar("o GIO recusou a entrada " + arquivo);
    return false;
  }
  return true;
}

void atualizar_padrao(const std::string& arquivo) {
  const auto atual = ler_atual(arquivo);
  const auto padrao = atual ? definir_padrao(*atual, tipo_do_esquema, arquivo_do_manipulador)
                            : padrao_no_mimeapps{};
  switch (padrao.situacao) {
    case situacao_do_padrao::ja_e_o_padrao:
      return;
    case situacao_do_padrao::alterado:
      escrever(arquivo, padrao.texto);
      return;
    case situacao_do_padrao::ilegivel:
      relatar(arquivo + " não pôde ser lido; nada foi alterado");
      return;
  }
}

}  // namespace

void registrar_esquema_do_usuario(std::string_view programa) {
  const std::string texto = texto_do_manipulador(programa);
  if (texto.empty()) {
    relatar("o caminho do programa não cabe numa entrada de área de trabalho: " +
            std::string{programa});
    return;
  }
  const std::string aplicativos = caminho(g_get_user_data_dir(), "applications");
  const std::string entrada =
      caminho(aplicativos.c_str(), std::string{arquivo_do_manipulador}.c_str());
  if (atualizar_entrada(entrada, texto)) {
    atualizar_padrao(caminho(g_get_user_config_dir(), "mimeapps.list"));
  }
}

}  // namespace norva::gtk
