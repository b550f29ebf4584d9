// The working directory, read in UTF-16 at whatever length it has.
#include "plataforma/windows/linha_de_comando.h"

#include <windows.h>

#include "plataforma/windows/utf16.h"

namespace norva::windows {

std::string pasta_de_trabalho() {
  const DWORD tamanho = ::GetCurrentDirectoryW(0, nullptr);
  if (tamanho == 0) {
    return {};
  }
  std::wstring pasta(tamanho, L'\0');
  const DWORD escritos = ::GetCurrentDirectoryW(tamanho, pasta.data());
  if (escritos == 0 || escritos >= tamanho) {
    return {};
  }
  pasta.resize(escritos);
  return utf16_para_utf8(pasta).value_or(std::string{});
}

}  // namespace norva::windows
