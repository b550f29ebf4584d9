// Sets the origin and referrer attributes on a finished download, best effort.
#include "plataforma/gtk/procedencia_do_arquivo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "nucleo.h"
#include "plataforma/gtk/paginas_embutidas.h"

namespace norva::gtk {

namespace {

void definir(int arquivo, const char* nome, std::string_view endereco) {
  if (const auto valor = procedencia_para_arquivo(endereco, origem_das_paginas)) {
    // ENOTSUP and the like: the file simply carries no trace.
    static_cast<void>(::fsetxattr(arquivo, nome, valor->data(), valor->size(), 0));
  }
}

}  // namespace

void marcar_procedencia(const std::string& arquivo, std::string_view origem,
                        std::string_view referencia) {
  // The file the download wrote, not whatever a link put under its name since.
  const int aberto = ::open(arquivo.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (aberto < 0) {
    return;
  }
  struct stat dados {};
  if (::fstat(aberto, &dados) == 0 && S_ISREG(dados.st_mode)) {
    definir(aberto, "user.xdg.origin.url", origem);
    if (!referencia.empty()) {
      definir(aberto, "user.xdg.referrer.url", referencia);
    }
  }
  ::close(aberto);
}

}  // namespace norva::gtk
