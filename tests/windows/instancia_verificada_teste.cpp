// The instance test's pieces under Wine: which program paths are the same file's, which
// existing mutexes are the user's own first instance's, and this process's own window.
#include "plataforma/windows/instancia_verificada.h"

#include <gtest/gtest.h>
#include <sddl.h>
#include <windows.h>

#include <string>

#include "../nucleo/pasta_temporaria.h"

namespace norva::windows {
namespace {

using teste::pasta_temporaria;

TEST(MesmoPrograma, ComparaComoOSistemaDeArquivos) {
  const pasta_temporaria pasta;
  const std::wstring programa = pasta.escrever("Norva/norva.exe", "MZ").wstring();
  const std::wstring pasta_norva = pasta.caminho.wstring() + L"\\Norva";
  struct caso {
    const char* nome;
    std::wstring outro;
    bool igual;
  };
  const caso casos[] = {
      {"o mesmo texto", programa, true},
      {"outra caixa", pasta_norva + L"\\NORVA.EXE", true},
      {"prefixo de caminho longo", L"\\\\?\\" + programa, true},
      {"com .. e .", pasta_norva + L"\\..\\Norva\\.\\norva.exe", true},
      {"barras normais", pasta.caminho.generic_wstring() + L"/Norva/norva.exe", true},
      {"pontos e espaços no fim", programa + L". .", true},
      {"outro nome na mesma pasta", pasta_norva + L"\\norva2.exe", false},
      {"o mesmo nome noutra pasta", pasta.caminho.wstring() + L"\\norva.exe", false},
      {"um prefixo do nome", pasta_norva + L"\\norva", false},
      {"vazio", L"", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(mesmo_programa(programa, c.outro), c.igual);
    EXPECT_EQ(mesmo_programa(c.outro, programa), c.igual);
  }
}

TEST(MesmoPrograma, LetrasAlemDoAsciiSemCaixa) {
  EXPECT_TRUE(mesmo_programa(L"C:\\Programas\\Ção\\norva.exe", L"C:\\programas\\çÃO\\Norva.exe"));
  EXPECT_FALSE(mesmo_programa(L"C:\\Programas\\Cao\\norva.exe", L"C:\\Programas\\Ção\\norva.exe"));
}

struct liberar_local {
  void operator()(void* memoria) const { ::LocalFree(memoria); }
};

// A mutex of a fresh name made with the access list that `sddl` describes, or nullptr.
HANDLE mutex_com(const std::wstring& sddl, int n) {
  SECURITY_ATTRIBUTES atributos{sizeof atributos, nullptr, FALSE};
  if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(
          sddl.c_str(), SDDL_REVISION_1, &atributos.lpSecurityDescriptor, nullptr) == 0) {
    return nullptr;
  }
  const std::unique_ptr<void, liberar_local> guarda{atributos.lpSecurityDescriptor};
  const std::wstring nome = L"Local\\norva-teste-" + std::to_wstring(::GetCurrentProcessId()) +
                            L"-" + std::to_wstring(n);
  return ::CreateMutexW(&atributos, FALSE, nome.c_str());
}

TEST(ObjetoNosso, SoOQueSoOUsuarioAbre) {
  const auto usuario = usuario_atual();
  ASSERT_TRUE(usuario);
  const std::wstring eu = usuario->texto;
  struct caso {
    const char* nome;
    std::wstring sddl;
    bool nosso;
  };
  const caso casos[] = {
      {"o descritor da primeira instância", descritor_so_do_usuario(*usuario), true},
      {"aberto a todos", L"D:P(A;;GA;;;WD)", false},
      {"o usuário e mais alguém", L"D:P(A;;GA;;;" + eu + L")(A;;GA;;;S-1-5-32-545)", false},
      {"uma negação a mais não dá nada a ninguém", L"D:P(D;;GA;;;WD)(A;;GA;;;" + eu + L")", true},
      {"sem lista de acesso", L"", false},
      {"rotulado abaixo do médio", descritor_so_do_usuario(*usuario) + L"S:(ML;;NW;;;LW)", false},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    HANDLE mutex = mutex_com(c.sddl, ++n);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(eh_objeto_nosso(mutex, *usuario), c.nosso);
    ::CloseHandle(mutex);
  }
}

TEST(ObjetoNosso, ONomeLevaOSidDoUsuario) {
  const auto usuario = usuario_atual();
  ASSERT_TRUE(usuario);
  EXPECT_EQ(nome_do_mutex_da_instancia(*usuario), L"Local\\br.com.norva.app-sim-" + usuario->texto);
  EXPECT_TRUE(usuario->texto.starts_with(L"S-1-"));
}

TEST(JanelaDaInstancia, AJanelaDesteProcessoSoParaOProprioPrograma) {
  WNDCLASSEXW registro{};
  registro.cbSize = sizeof registro;
  registro.lpfnWndProc = ::DefWindowProcW;
  registro.hInstance = ::GetModuleHandleW(nullptr);
  registro.lpszClassName = L"br.com.norva.app-sic";
  ASSERT_NE(::RegisterClassExW(&registro), 0);
  HWND janela = ::CreateWindowExW(WS_EX_TOOLWINDOW, registro.lpszClassName, L"br.com.norva.app-siw",
                                  WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, registro.hInstance, nullptr);
  ASSERT_NE(janela, nullptr);
  const auto proprio = programa_do_processo(::GetCurrentProcess());
  ASSERT_TRUE(proprio);
  EXPECT_TRUE(eh_da_nossa_instancia(janela, *proprio));
  EXPECT_EQ(janela_da_instancia(*proprio), janela);
  EXPECT_FALSE(eh_da_nossa_instancia(janela, *proprio + L".outro.exe"));
  EXPECT_EQ(janela_da_instancia(*proprio + L".outro.exe"), nullptr);
  ::DestroyWindow(janela);
  ::UnregisterClassW(registro.lpszClassName, registro.hInstance);
}

}  // namespace
}  // namespace norva::windows
