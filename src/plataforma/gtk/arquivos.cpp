// Reads a small file of the user's own, checking the opened file itself.
#include "plataforma/gtk/arquivos.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norva {

namespace {

struct descritor {
  explicit descritor(int aberto) : fd{aberto} {}
  descritor(const descritor&) = delete;
  descritor& operator=(const descritor&) = delete;
  ~descritor() {
    if (fd >= 0) {
      ::close(fd);
    }
  }
  int fd;
};

enum class dono { qualquer, so_este_usuario, so_o_administrador };

std::optional<std::string> ler(const std::filesystem::path& arquivo, std::size_t limite,
                               dono exigido) {
  // O_NONBLOCK: a FIFO under that name must not hold start-up. The checks use the opened file
  // itself, so the file cannot be swapped in between.
  const descritor aberto{::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)};
  struct stat dados {};
  if (aberto.fd < 0 || ::fstat(aberto.fd, &dados) != 0 || !S_ISREG(dados.st_mode)) {
    return std::nullopt;
  }
  // A shared folder such as /tmp may hold someone else's file, which would send the user's
  // sign-in codes to a hub of their choosing.
  if (exigido == dono::so_este_usuario &&
      (dados.st_uid != ::geteuid() || (dados.st_mode & (S_IWGRP | S_IWOTH)) != 0)) {
    return std::nullopt;
  }
  if (exigido == dono::so_o_administrador &&
      (dados.st_uid != 0 || (dados.st_mode & (S_IWGRP | S_IWOTH)) != 0)) {
    return std::nullopt;
  }
  std::string conteudo;
  char bloco[4096];
  while (conteudo.size() <= limite) {
    const ssize_t lidos = ::read(aberto.fd, bloco, sizeof bloco);
    if (lidos == 0) {
      return conteudo;
    }
    if (lidos < 0) {
      return std::nullopt;
    }
    conteudo.append(bloco, static_cast<std::size_t>(lidos));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ler_arquivo_do_administrador(const std::filesystem::path& arquivo,
                                                        std::size_t limite) {
  return ler(arquivo, limite, dono::so_o_administrador);
}

std::optional<std::string> ler_arquivo_regular(const std::filesystem::path& arquivo,
                                               std::size_t limite) {
  return ler(arquivo, limite, dono::qualquer);
}

std::optional<std::string> ler_arquivo_confiavel(const std::filesystem::path& arquivo,
                                                 std::size_t limite) {
  return ler(arquivo, limite, dono::so_este_usuario);
}

}  // namespace norva
