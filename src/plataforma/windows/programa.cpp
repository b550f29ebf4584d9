// The running program's path, read in UTF-16 at whatever length it has.
#include "plataforma/windows/programa.h"

#include <windows.h>

#include <string>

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

}  // namespace norva::windows
