// Reads and writes the window state file with the checks and the order that keep it whole.
#include "plataforma/windows/arquivo_de_estado.h"

#include <windows.h>

#include <algorithm>
#include <limits>

#include "plataforma/windows/arquivos.h"

namespace norva::windows {

namespace {

bool escrever_tudo(HANDLE h, std::string_view texto) {
  while (!texto.empty()) {
    const auto parte =
        static_cast<DWORD>(std::min<std::size_t>(texto.size(), std::numeric_limits<int>::max()));
    DWORD escritos = 0;
    if (::WriteFile(h, texto.data(), parte, &escritos, nullptr) == 0 || escritos == 0) {
      return false;
    }
    texto.remove_prefix(escritos);
  }
  return true;
}

}  // namespace

std::optional<std::string> ler_arquivo_regular(const std::filesystem::path& arquivo,
                                               std::size_t limite) {
  // A link is opened as itself and then refused, so the name cannot lead to a device or a
  // pipe; a pipe server under that name gets no right to act as the user.
  const arquivo_aberto aberto{::CreateFileW(
      arquivo.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING,
      FILE_FLAG_OPEN_REPARSE_POINT | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr)};
  if (aberto.h == INVALID_HANDLE_VALUE || ::GetFileType(aberto.h) != FILE_TYPE_DISK) {
    return std::nullopt;
  }
  BY_HANDLE_FILE_INFORMATION dados{};
  if (::GetFileInformationByHandle(aberto.h, &dados) == 0 ||
      (dados.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return std::nullopt;
  }
  const auto tamanho =
      (static_cast<unsigned long long>(dados.nFileSizeHigh) << 32U) | dados.nFileSizeLow;
  if (tamanho > limite) {
    return std::nullopt;
  }
  return ler_ate_o_fim(aberto.h, limite);
}

bool gravar_arquivo_inteiro(const std::filesystem::path& arquivo, std::string_view texto) {
  std::filesystem::path temporario = arquivo;
  temporario += L"." + std::to_wstring(::GetCurrentProcessId()) + L".tmp";
  arquivo_aberto aberto{::CreateFileW(temporario.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr)};
  if (aberto.h == INVALID_HANDLE_VALUE) {
    return false;
  }
  const bool escrito = escrever_tudo(aberto.h, texto) && ::FlushFileBuffers(aberto.h) != 0;
  aberto.fechar();
  if (escrito && ::MoveFileExW(temporario.c_str(), arquivo.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
    return true;
  }
  ::DeleteFileW(temporario.c_str());
  return false;
}

}  // namespace norva::windows
