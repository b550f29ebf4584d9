// Reports a start-up failure where the person who started the program sees it, then fails fast.
#include "plataforma/windows/falha_fatal.h"

#include <windows.h>

#include <cstdlib>
#include <string>

#include "nucleo.h"
#include "plataforma/windows/utf16.h"

namespace norva::windows {

namespace {

void escrever_no_erro_padrao(std::string_view texto) {
  HANDLE erro = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD escritos = 0;
  if (erro != nullptr && erro != INVALID_HANDLE_VALUE) {
    ::WriteFile(erro, texto.data(), static_cast<DWORD>(texto.size()), &escritos, nullptr);
  }
}

}  // namespace

void falhar_no_inicio(std::string_view contexto, std::string_view descricao) {
  const std::string texto = std::string{contexto} + ": " + std::string{descricao};
  escrever_no_erro_padrao(texto + "\n");
  // The program has no console: the standard error stream is seen only when redirected, so
  // the person who started it is told in a box.
  ::MessageBoxW(nullptr, utf8_para_utf16(texto).c_str(),
                utf8_para_utf16(identidade::nome_do_produto).c_str(),
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  ::RaiseFailFastException(nullptr, nullptr, 0);
  std::abort();  // not reached
}

}  // namespace norva::windows
