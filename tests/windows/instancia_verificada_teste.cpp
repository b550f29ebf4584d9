// The instance test's pieces under Wine: which program paths are the same file's, which
// existing mutexes are the user's own first instance's, this process's own window, and the
// installer's DLL.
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
  const std::wstring nome =
      L"Local\\norva-teste-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(n);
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

bool pediram_para_sair = false;

LRESULT CALLBACK janela_que_anota(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  if (mensagem == WM_CLOSE) {
    pediram_para_sair = true;
    return 0;
  }
  return ::DefWindowProcW(janela, mensagem, w, l);
}

// A window of this process passes for this program only; norva_instancia.dll, as the
// installer calls it by the names it exports, answers the same. One test, as windows of two
// test processes of the same program would each pass for the other.
TEST(JanelaDaInstancia, AJanelaDesteProcessoEADllDoInstalador) {
  const auto proprio = programa_do_processo(::GetCurrentProcess());
  ASSERT_TRUE(proprio);
  const std::wstring dll =
      proprio->substr(0, proprio->find_last_of(L'\\')) + L"\\norva_instancia.dll";
  HMODULE modulo = ::LoadLibraryExW(
      dll.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  ASSERT_NE(modulo, nullptr);
  using em_execucao_t = int(WINAPI*)(const wchar_t*);
  using pedir_t = int(WINAPI*)(const wchar_t*, UINT);
  const auto em_execucao = reinterpret_cast<em_execucao_t>(
      reinterpret_cast<void*>(::GetProcAddress(modulo, "norva_em_execucao")));
  const auto pedir = reinterpret_cast<pedir_t>(
      reinterpret_cast<void*>(::GetProcAddress(modulo, "norva_pedir_para_sair")));
  ASSERT_NE(em_execucao, nullptr);
  ASSERT_NE(pedir, nullptr);
  EXPECT_EQ(em_execucao(proprio->c_str()), 0);
  EXPECT_EQ(pedir(proprio->c_str(), 1000), 0);

  WNDCLASSEXW registro{};
  registro.cbSize = sizeof registro;
  registro.lpfnWndProc = janela_que_anota;
  registro.hInstance = ::GetModuleHandleW(nullptr);
  registro.lpszClassName = L"br.com.norva.app-sic";
  ASSERT_NE(::RegisterClassExW(&registro), 0);
  HWND janela =
      ::CreateWindowExW(WS_EX_TOOLWINDOW, registro.lpszClassName, L"br.com.norva.app-siw", WS_POPUP,
                        0, 0, 0, 0, nullptr, nullptr, registro.hInstance, nullptr);
  ASSERT_NE(janela, nullptr);
  const std::wstring outro = *proprio + L".outro.exe";
  EXPECT_TRUE(eh_da_nossa_instancia(janela, *proprio));
  EXPECT_EQ(janela_da_instancia(*proprio), janela);
  EXPECT_FALSE(eh_da_nossa_instancia(janela, outro));
  EXPECT_EQ(janela_da_instancia(outro), nullptr);
  EXPECT_EQ(em_execucao(outro.c_str()), 0);
  EXPECT_EQ(pedir(outro.c_str(), 1000), 0);
  EXPECT_FALSE(pediram_para_sair);
  EXPECT_EQ(em_execucao(proprio->c_str()), 1);
  EXPECT_EQ(pedir(proprio->c_str(), 1000), 1);
  EXPECT_TRUE(pediram_para_sair);
  EXPECT_EQ(em_execucao(nullptr), 0);
  ::DestroyWindow(janela);
  ::UnregisterClassW(registro.lpszClassName, registro.hInstance);
  ::FreeLibrary(modulo);
}

}  // namespace
}  // namespace norva::windows
