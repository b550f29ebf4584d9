// Splits the wide command line with the shell's own rules and converts each argument once.
#include "plataforma/windows/linha_de_comando.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "plataforma/windows/utf16.h"

namespace norva::windows {

std::vector<std::string> argumentos_do_processo() {
  int quantos = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &quantos);
  std::vector<std::string> argumentos;
  if (argv == nullptr) {
    return argumentos;
  }
  argumentos.reserve(static_cast<std::size_t>(quantos));
  for (int i = 0; i < quantos; ++i) {
    argumentos.push_back(utf16_para_utf8(argv[i]).value_or(std::string{}));
  }
  ::LocalFree(argv);
  return argumentos;
}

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
