// Reading small files that the user's own settings live in, over Win32.
#pragma once

#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace norva {

// The whole file when it is a disk file owned by this user whose access list lets nobody but
// the user, the system and the administrators write it, of at most `limite` bytes; nullopt
// otherwise. Never waits on a pipe or a device.
std::optional<std::string> ler_arquivo_confiavel(const std::filesystem::path& arquivo,
                                                 std::size_t limite);

namespace windows {

// A file handle of ours, closed when it goes.
struct arquivo_aberto {
  explicit arquivo_aberto(HANDLE aberto) : h{aberto} {}
  arquivo_aberto(const arquivo_aberto&) = delete;
  arquivo_aberto& operator=(const arquivo_aberto&) = delete;
  ~arquivo_aberto() { fechar(); }
  void fechar() {
    if (h != INVALID_HANDLE_VALUE) {
      ::CloseHandle(h);
      h = INVALID_HANDLE_VALUE;
    }
  }
  HANDLE h;
};

// The rest of the file that `h` reads, or nullopt past `limite` bytes or on a read error. The
// size a file reports may still grow while it is read: the limit holds for what is read.
std::optional<std::string> ler_ate_o_fim(HANDLE h, std::size_t limite);

// True when `descritor` names `usuario` as the owner and its access list lets nobody else
// but the system and the administrators write: what makes a file the user's own.
bool eh_so_do_usuario(PSECURITY_DESCRIPTOR descritor, PSID usuario);

}  // namespace windows

}  // namespace norva
