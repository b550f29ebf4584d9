// The import slots of the system DLLs that are not KnownDLLs: each call reaches the System32
// DLL's own function.
#include "plataforma/windows/bibliotecas_do_sistema.h"

#include <dwmapi.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <set>
#include <string>

#include "plataforma/windows/instancia_verificada.h"
#include "plataforma/windows/token.h"

namespace norva::windows {
namespace {

std::wstring pasta_do_sistema() {
  wchar_t pasta[MAX_PATH] = {};
  const UINT tamanho = ::GetSystemDirectoryW(pasta, MAX_PATH);
  return {pasta, tamanho};
}

std::wstring arquivo_do_modulo(const wchar_t* nome) {
  HMODULE modulo = ::GetModuleHandleW(nome);
  wchar_t caminho[MAX_PATH] = {};
  const DWORD tamanho = modulo != nullptr ? ::GetModuleFileNameW(modulo, caminho, MAX_PATH) : 0;
  return {caminho, tamanho};
}

TEST(BibliotecasDoSistema, CadaChamadaVaiADllDaSystem32) {
  restringir_busca_de_dlls();
  std::set<std::string> tokens;
  for (int i = 0; i < 3; ++i) {
    const auto token = gerar_token();
    ASSERT_TRUE(token);
    EXPECT_EQ(token->size(), 64U);
    EXPECT_EQ(token->find_first_not_of("0123456789abcdef"), std::string::npos);
    tokens.insert(*token);
  }
  EXPECT_EQ(tokens.size(), 3U);
  const MARGINS margens{};
  ::DwmExtendFrameIntoClientArea(::GetDesktopWindow(), &margens);
  struct dll {
    const wchar_t* nome;
    const char* rotulo;
  };
  for (const dll d : {dll{L"bcrypt.dll", "bcrypt.dll"}, dll{L"dwmapi.dll", "dwmapi.dll"}}) {
    SCOPED_TRACE(d.rotulo);
    EXPECT_TRUE(mesmo_programa(arquivo_do_modulo(d.nome), pasta_do_sistema() + L"\\" + d.nome));
  }
}

}  // namespace
}  // namespace norva::windows
