// The running program's path, read in UTF-16 at whatever length it has, and its arguments.
#include "plataforma/windows/programa.h"

#include <windows.h>

// After windows.h, whose types it takes.
#include <shellapi.h>

#include <string>

#include "plataforma/windows/utf16.h"

namespace norva::windows {

std::optional<std::filesystem::path> caminho_do_programa() {
  std::wstring caminho(MAX_PATH, L'\0');
  // A path that does not fit is cut and reported at the buffer's full size: grow and retry.
  while (caminho.size() <= 32768) {
    const DWORD escritos =
        ::GetModuleFileNameW(nullptr, caminho.data(), static_cast<DWORD>(caminho.size()));
    if (escritos == 0) {
      return std::nullopt;
    }
    if (escritos < caminho.size()) {
      caminho.resize(escritos);
      return std::filesystem::path{caminho};
    }
    caminho.resize(caminho.size() * 2);
  }
  return std::nullopt;
}

std::vector<std::string> argumentos_do_programa() {
  int quantos = 0;
  wchar_t** lista = ::CommandLineToArgvW(::GetCommandLineW(), &quantos);
  std::vector<std::string> argumentos;
  if (lista == nullptr) {
    return argumentos;
  }
  argumentos.reserve(static_cast<std::size_t>(quantos));
  for (int i = 0; i < quantos; ++i) {
    argumentos.push_back(utf16_para_utf8(lista[i]).value_or(std::string{}));
  }
  ::LocalFree(static_cast<void*>(lista));
  return argumentos;
}

}  // namespace norva::windows
