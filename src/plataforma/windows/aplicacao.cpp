// The Windows program's start: the hub address, the WebView2 runtime, then the main window.
#include "plataforma/windows/aplicacao.h"

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "estado.h"
#include "hub_url.h"
#include "identidade.h"
#include "inicio.h"
#include "plataforma.h"
#include "plataforma/windows/programa.h"
#include "plataforma/windows/rede.h"
#include "plataforma/windows/utf16.h"
#include "plataforma/windows/webview2.h"

namespace norva::windows {

namespace {

constexpr wchar_t classe_da_janela[] = L"br.com.norva.app-main";
constexpr int icone_do_programa = 32512;

void escrever_no_erro_padrao(std::string_view texto) {
  HANDLE erro = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD escritos = 0;
  if (erro != nullptr && erro != INVALID_HANDLE_VALUE) {
    ::WriteFile(erro, texto.data(), static_cast<DWORD>(texto.size()), &escritos, nullptr);
  }
}

// A failure that ends start-up: its report, then the end of the process with no clean-up and
// no exit status of our own.
[[noreturn]] void falhar(std::string_view contexto, std::string_view descricao) {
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

LRESULT CALLBACK ao_receber_mensagem(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  if (mensagem == WM_DESTROY) {
    ::PostQuitMessage(0);
    return 0;
  }
  return ::DefWindowProcW(janela, mensagem, w, l);
}

// The main window, still without its views.
feito criar_janela_principal(HINSTANCE instancia) {
  WNDCLASSEXW classe{};
  classe.cbSize = sizeof classe;
  classe.lpfnWndProc = ao_receber_mensagem;
  classe.hInstance = instancia;
  classe.hIcon = ::LoadIconW(instancia, MAKEINTRESOURCEW(icone_do_programa));
  classe.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  classe.hbrBackground = ::GetSysColorBrush(COLOR_WINDOW);
  classe.lpszClassName = classe_da_janela;
  if (::RegisterClassExW(&classe) == 0) {
    return falha{"não foi possível registrar a classe da janela principal."};
  }
  HWND janela =
      ::CreateWindowExW(0, classe_da_janela, utf8_para_utf16(identidade::nome_do_produto).c_str(),
                        WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 1280, 800, nullptr,
                        nullptr, instancia, nullptr);
  if (janela == nullptr) {
    return falha{"não foi possível criar a janela principal."};
  }
  ::ShowWindow(janela, SW_SHOWDEFAULT);
  return sucesso();
}

int rodar_laco() {
  MSG mensagem{};
  while (::GetMessageW(&mensagem, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&mensagem);
    ::DispatchMessageW(&mensagem);
  }
  return static_cast<int>(mensagem.wParam);
}

}  // namespace

int executar() {
  const auto programa = caminho_do_programa();
  // The hub address comes first: nothing exists before it is resolved.
  EstadoApp estado{resolver_hub_url(fontes_do_sistema(programa.value_or("")))};
  // Building the application: without the WebView2 runtime there are no views to build.
  const auto runtime = versao_do_runtime(programa ? programa->parent_path() : "");
  if (!runtime.ok()) {
    falhar(identidade::erro_ao_iniciar, runtime.erro().mensagem);
  }
  // The Win32 window, its views, the tray and the URL scheme are still to come: the rules
  // get no effects yet, and the set-up makes the main window alone.
  const plataforma sistema{};
  const aplicativo app{estado, sistema};
  passos_de_inicio passos;
  passos.criar_janela = [] { return criar_janela_principal(::GetModuleHandleW(nullptr)); };
  if (const feito configurado = configurar_aplicativo(app, passos, argumentos_do_programa());
      !configurado.ok()) {
    falhar(identidade::erro_ao_configurar, configurado.erro().mensagem);
  }
  return rodar_laco();
}

}  // namespace norva::windows
