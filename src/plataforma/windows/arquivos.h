// Reading small files that the user's own settings live in, over Win32.
#pragma once

#include <windows.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "nucleo.h"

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

// True when the opened file carries the Mark of the Web, the Zone.Identifier stream that
// browsers and mail programs add to what they save: listed among its streams, or, on a file
// system that lists none, opened by name beside `arquivo`.
bool tem_marca_da_web(HANDLE aberto, const std::filesystem::path& arquivo);

// The same for a list of FILE_STREAM_INFO records as GetFileInformationByHandleEx writes it;
// a list that does not hold together counts as marked.
bool fluxos_tem_marca_da_web(const void* lista, std::size_t tamanho);

// Whether an opened file carries the mark: tem_marca_da_web, or a test's stand-in.
using marca_da_web = std::function<bool(HANDLE aberto, const std::filesystem::path& arquivo)>;

// The reader of config.json: ler_arquivo_confiavel, and a file with the mark in the working
// folder or its parent is refused too, as a file of someone else's is.
leitor_de_arquivo leitor_de_config(std::optional<std::filesystem::path> pasta_de_trabalho,
                                   marca_da_web marcado = tem_marca_da_web);

}  // namespace windows

}  // namespace norva
