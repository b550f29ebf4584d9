// What a test sees of, and asks of, the running norva.exe from the Windows side, for the
// end-to-end tests under Wine:
//
//   norva_controle janela SEGUNDOS      the main window once it exists: visible, minimised,
//                                       maximised, foreground, outer rectangle, client size,
//                                       DPI and title, one "campo=valor" line each
//   norva_controle visoes               each view double's label and rectangle in the main
//                                       window's client area: "rotulo x y largura altura"
//   norva_controle ponte ROTULO JSON    a bridge call of that view's page, without the token
//   norva_controle sair                 the quit request to the hand-over window, as the
//                                       installer sends it (WM_CLOSE)
//   norva_controle menu SEGUNDOS TECLA… the open popup menu's rectangle once one shows, then
//                                       the keys (cima, baixo, enter, esc) pressed in it
//   norva_controle bandeja              the notification area's icon windows under Wine:
//                                       "classe x y largura altura"
//   norva_controle bandeja-apagar       removes the program's icon, as Explorer's end does
//   norva_controle barra-refeita        the taskbar's TaskbarCreated broadcast
//   norva_controle anotar ARQUIVO ARG…  appends the arguments to the file, one line each: the
//                                       handler that a test registers in place of a browser
//   norva_controle ponto X Y            what the main window answers to WM_NCHITTEST at that
//                                       screen point, and what the window under it answers:
//                                       "principal=N", "sob_o_cursor=N", "classe=…"
//
// Output is UTF-8 with LF line ends. Exit status 1 when the thing asked about is not there.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "plataforma/windows/utf16.h"

namespace {

using norva::windows::utf16_para_utf8;
using norva::windows::utf8_para_utf16;

constexpr wchar_t classe_principal[] = L"br.com.norva.app-main";
constexpr wchar_t classe_das_visoes[] = L"br.com.norva.app-visao-de-teste";

void escrever(std::string_view texto) {
  DWORD escritos = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), texto.data(), static_cast<DWORD>(texto.size()),
              &escritos, nullptr);
}

void campo(std::string_view nome, long long valor) {
  escrever(std::string{nome} + "=" + std::to_string(valor) + "\n");
}

std::string retangulo(const RECT& r) {
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " +
         std::to_string(r.right - r.left) + " " + std::to_string(r.bottom - r.top);
}

template <class busca>
HWND esperar(busca achar, int segundos) {
  const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds{segundos};
  for (;;) {
    if (HWND janela = achar(); janela != nullptr) {
      return janela;
    }
    if (std::chrono::steady_clock::now() >= prazo) {
      return nullptr;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds{50});
  }
}

int janela(int segundos) {
  HWND j = esperar([] { return ::FindWindowW(classe_principal, nullptr); }, segundos);
  if (j == nullptr) {
    return 1;
  }
  RECT r{};
  RECT c{};
  ::GetWindowRect(j, &r);
  ::GetClientRect(j, &c);
  wchar_t titulo[256] = {};
  ::GetWindowTextW(j, titulo, 256);
  campo("visivel", ::IsWindowVisible(j) != 0);
  campo("minimizada", ::IsIconic(j) != 0);
  campo("maximizada", ::IsZoomed(j) != 0);
  campo("primeiro_plano", ::GetForegroundWindow() == j);
  campo("x", r.left);
  campo("y", r.top);
  campo("largura", r.right - r.left);
  campo("altura", r.bottom - r.top);
  campo("cliente_largura", c.right);
  campo("cliente_altura", c.bottom);
  campo("dpi", ::GetDpiForWindow(j));
  escrever("titulo=" + utf16_para_utf8(titulo).value_or("?") + "\n");
  return 0;
}

BOOL CALLBACK ao_ver_visao(HWND filho, LPARAM dados) {
  wchar_t classe[64] = {};
  ::GetClassNameW(filho, classe, 64);
  if (std::wstring_view{classe} != classe_das_visoes) {
    return TRUE;
  }
  wchar_t titulo[64] = {};
  ::GetWindowTextW(filho, titulo, 64);
  RECT r{};
  ::GetWindowRect(filho, &r);
  ::MapWindowPoints(nullptr, reinterpret_cast<HWND>(dados), reinterpret_cast<POINT*>(&r), 2);
  escrever(utf16_para_utf8(titulo).value_or("?") + " " + retangulo(r) + "\n");
  return TRUE;
}

int visoes() {
  HWND j = ::FindWindowW(classe_principal, nullptr);
  if (j == nullptr) {
    return 1;
  }
  ::EnumChildWindows(j, ao_ver_visao, reinterpret_cast<LPARAM>(j));
  return 0;
}

int ponte(const wchar_t* rotulo, const wchar_t* chamada) {
  HWND j = ::FindWindowW(classe_principal, nullptr);
  HWND v = j != nullptr ? ::FindWindowExW(j, nullptr, classe_das_visoes, rotulo) : nullptr;
  if (v == nullptr) {
    return 1;
  }
  std::string dados = utf16_para_utf8(chamada).value_or("");
  COPYDATASTRUCT copia{1, static_cast<DWORD>(dados.size()), dados.data()};
  DWORD_PTR resposta = 0;
  ::SendMessageTimeoutW(v, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copia), SMTO_NORMAL, 10000,
                        &resposta);
  return resposta == TRUE ? 0 : 1;
}

int sair() {
  HWND j = ::FindWindowW(L"br.com.norva.app-sic", L"br.com.norva.app-siw");
  if (j == nullptr) {
    return 1;
  }
  DWORD_PTR resposta = 0;
  ::SendMessageTimeoutW(j, WM_CLOSE, 0, 0, SMTO_NORMAL, 5000, &resposta);
  return 0;
}

// Keys for the open menu, posted to its window: its modal loop reads them from the thread's
// queue whichever window has the keyboard, and under Wine a menu of a process whose window
// is not on the X server never has it.
int menu(int segundos, int argc, wchar_t** teclas) {
  HWND m = esperar(
      []() -> HWND {
        HWND achado = ::FindWindowW(L"#32768", nullptr);
        return achado != nullptr && ::IsWindowVisible(achado) != 0 ? achado : nullptr;
      },
      segundos);
  if (m == nullptr) {
    return 1;
  }
  RECT r{};
  ::GetWindowRect(m, &r);
  escrever(retangulo(r) + "\n");
  for (int i = 0; i < argc; ++i) {
    const std::wstring_view nome = teclas[i];
    const WPARAM tecla = nome == L"cima"    ? VK_UP
                         : nome == L"baixo" ? VK_DOWN
                         : nome == L"enter" ? VK_RETURN
                                            : VK_ESCAPE;
    ::PostMessageW(m, WM_KEYDOWN, tecla, 1);
    ::PostMessageW(m, WM_KEYUP, tecla, 0xC0000001);
  }
  return 0;
}

BOOL CALLBACK ao_ver_icone(HWND filho, LPARAM) {
  wchar_t classe[64] = {};
  ::GetClassNameW(filho, classe, 64);
  RECT r{};
  ::GetWindowRect(filho, &r);
  if (::IsWindowVisible(filho) != 0) {
    escrever(utf16_para_utf8(classe).value_or("?") + " " + retangulo(r) + "\n");
  }
  return TRUE;
}

int bandeja() {
  HWND area = ::FindWindowW(nullptr, L"Wine System Tray");
  if (area == nullptr) {
    return 1;
  }
  ::EnumChildWindows(area, ao_ver_icone, 0);
  return 0;
}

HWND janela_da_bandeja() { return ::FindWindowW(L"br.com.norva.app-tray", nullptr); }

int apagar_icone() {
  NOTIFYICONDATAW dados{};
  dados.cbSize = sizeof dados;
  dados.hWnd = janela_da_bandeja();
  dados.uID = 1;
  return dados.hWnd != nullptr && ::Shell_NotifyIconW(NIM_DELETE, &dados) != 0 ? 0 : 1;
}

int barra_refeita() {
  const UINT mensagem = ::RegisterWindowMessageW(L"TaskbarCreated");
  DWORD_PTR resposta = 0;
  return ::SendMessageTimeoutW(HWND_BROADCAST, mensagem, 0, 0, SMTO_NORMAL, 5000, &resposta) != 0
             ? 0
             : 1;
}

int anotar(const wchar_t* arquivo, int argc, wchar_t** argumentos) {
  HANDLE h = ::CreateFileW(arquivo, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    return 1;
  }
  for (int i = 0; i < argc; ++i) {
    const std::string linha = utf16_para_utf8(argumentos[i]).value_or("?") + "\n";
    DWORD escritos = 0;
    ::WriteFile(h, linha.data(), static_cast<DWORD>(linha.size()), &escritos, nullptr);
  }
  ::CloseHandle(h);
  return 0;
}

int ponto(int x, int y) {
  HWND principal = ::FindWindowW(classe_principal, nullptr);
  if (principal == nullptr) {
    return 1;
  }
  const POINT p{x, y};
  const LPARAM l = MAKELPARAM(x, y);
  campo("principal", ::SendMessageW(principal, WM_NCHITTEST, 0, l));
  HWND sob = ::WindowFromPoint(p);
  campo("sob_o_cursor", sob != nullptr ? ::SendMessageW(sob, WM_NCHITTEST, 0, l) : 0);
  wchar_t classe[256] = {};
  if (sob != nullptr) {
    ::GetClassNameW(sob, classe, 256);
  }
  escrever("classe=" + utf16_para_utf8(classe).value_or("") + "\n");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring_view ordem = argc > 1 ? argv[1] : L"";
  if (ordem == L"janela" && argc == 3) return janela(std::stoi(argv[2]));
  if (ordem == L"visoes" && argc == 2) return visoes();
  if (ordem == L"ponte" && argc == 4) return ponte(argv[2], argv[3]);
  if (ordem == L"sair" && argc == 2) return sair();
  if (ordem == L"menu" && argc >= 3) return menu(std::stoi(argv[2]), argc - 3, argv + 3);
  if (ordem == L"bandeja" && argc == 2) return bandeja();
  if (ordem == L"bandeja-apagar" && argc == 2) return apagar_icone();
  if (ordem == L"barra-refeita" && argc == 2) return barra_refeita();
  if (ordem == L"anotar" && argc >= 3) return anotar(argv[2], argc - 3, argv + 3);
  if (ordem == L"ponto" && argc == 4) return ponto(std::stoi(argv[2]), std::stoi(argv[3]));
  escrever(
      "uso: norva_controle janela SEGUNDOS | visoes | ponte ROTULO JSON | sair | "
      "menu SEGUNDOS [TECLA…] | bandeja | bandeja-apagar | barra-refeita | anotar ARQUIVO "
      "ARG… | ponto X Y\n");
  return 64;
}
