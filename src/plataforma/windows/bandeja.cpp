// Adds the tray icon, answers its clicks and menu, and adds it again when Explorer restarts.
#include "plataforma/windows/bandeja.h"

#include <shellapi.h>
#include <windowsx.h>

#include <cwchar>
#include <string>

#include "nucleo.h"
#include "plataforma/windows/protecao.h"
#include "plataforma/windows/utf16.h"

namespace norva::windows {

namespace {

constexpr wchar_t classe_da_bandeja[] = L"br.com.norva.app-tray";
constexpr UINT id_do_icone = 1;
constexpr UINT mensagem_do_icone = WM_APP + 1;
constexpr int icone_do_programa = 32512;

NOTIFYICONDATAW dados_do_icone(const processo& p) {
  NOTIFYICONDATAW dados{};
  dados.cbSize = sizeof dados;
  dados.hWnd = p.bandeja.janela;
  dados.uID = id_do_icone;
  return dados;
}

void adicionar_icone(processo& p) {
  NOTIFYICONDATAW dados = dados_do_icone(p);
  dados.uFlags = NIF_MESSAGE | NIF_TIP | NIF_SHOWTIP;
  dados.uCallbackMessage = mensagem_do_icone;
  if (p.bandeja.icone != nullptr) {
    dados.uFlags |= NIF_ICON;
    dados.hIcon = p.bandeja.icone;
  }
  const std::wstring dica = utf8_para_utf16(dica_da_bandeja);
  std::wcsncpy(dados.szTip, dica.c_str(), std::size(dados.szTip) - 1);
  p.bandeja.adicionado = ::Shell_NotifyIconW(NIM_ADD, &dados) != 0;
  if (p.bandeja.adicionado) {
    // Version 4: the event in the low word, the pointer's place in wParam, and the menu's
    // request as WM_CONTEXTMENU for the mouse and the keyboard alike.
    dados.uVersion = NOTIFYICON_VERSION_4;
    ::Shell_NotifyIconW(NIM_SETVERSION, &dados);
  }
}

void mostrar_menu(processo& p, int x, int y) {
  // The menu closes when the user clicks elsewhere only if its window is in the foreground,
  // and it needs a message of its own after it closes.
  ::SetForegroundWindow(p.bandeja.janela);
  UINT alinhamento = ::GetSystemMetrics(SM_MENUDROPALIGNMENT) != 0 ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
  const auto escolhido = static_cast<UINT>(::TrackPopupMenuEx(
      p.bandeja.menu,
      alinhamento | TPM_BOTTOMALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y,
      p.bandeja.janela, nullptr));
  ::PostMessageW(p.bandeja.janela, WM_NULL, 0, 0);
  const auto itens = menu_da_bandeja();
  if (escolhido >= 1 && escolhido <= itens.size() && p.regras) {
    ao_escolher_na_bandeja(*p.regras, itens[escolhido - 1].id);
  }
}

void ao_evento_do_icone(processo& p, UINT evento, WPARAM w) {
  if (!p.regras) {
    return;
  }
  const bool depois_de_soltar = p.bandeja.soltou_o_botao;
  p.bandeja.soltou_o_botao = evento == WM_LBUTTONUP;
  switch (evento) {
    case WM_LBUTTONUP:
    case NIN_KEYSELECT:
      ao_clicar_na_bandeja(*p.regras);
      break;
    // A left click brings its release and then this selection: one click, one answer. A
    // selection that comes alone is a click too.
    case NIN_SELECT:
      if (!depois_de_soltar) {
        ao_clicar_na_bandeja(*p.regras);
      }
      break;
    case WM_CONTEXTMENU:
      mostrar_menu(p, GET_X_LPARAM(w), GET_Y_LPARAM(w));
      break;
    default:
      break;
  }
}

LRESULT tratar(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  auto* p = dados_da_janela<processo>(janela, mensagem, l);
  if (p != nullptr) {
    if (mensagem == mensagem_do_icone) {
      ao_evento_do_icone(*p, LOWORD(l), w);
      return 0;
    }
    if (mensagem == p->bandeja.mensagem_de_barra_criada && mensagem != 0) {
      adicionar_icone(*p);
      return 0;
    }
    // A close sent to every window of the program (taskkill without /f) must not take the
    // icon's window: the hand-over window's close quits the program as a whole.
    if (mensagem == WM_CLOSE) {
      return 0;
    }
  }
  return ::DefWindowProcW(janela, mensagem, w, l);
}

HMENU criar_menu() {
  HMENU menu = ::CreatePopupMenu();
  if (menu == nullptr) {
    return nullptr;
  }
  const auto itens = itens_do_menu();
  for (UINT i = 0; i < itens.size(); ++i) {
    const std::wstring rotulo = utf8_para_utf16(itens[i].rotulo);
    const bool criado = itens[i].id.empty()
                            ? ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr) != 0
                            : ::AppendMenuW(menu, MF_STRING, i + 1, rotulo.c_str()) != 0;
    if (!criado) {
      ::DestroyMenu(menu);
      return nullptr;
    }
  }
  return menu;
}

}  // namespace

feito criar_bandeja(processo& p) {
  WNDCLASSEXW classe{};
  classe.cbSize = sizeof classe;
  classe.lpfnWndProc = procedimento<tratar>;
  classe.hInstance = p.instancia;
  classe.lpszClassName = classe_da_bandeja;
  if (::RegisterClassExW(&classe) == 0) {
    return falha{"não foi possível registrar a janela do ícone da bandeja"};
  }
  p.bandeja.mensagem_de_barra_criada = ::RegisterWindowMessageW(L"TaskbarCreated");
  p.bandeja.menu = criar_menu();
  if (p.bandeja.menu == nullptr) {
    return falha{"não foi possível criar o menu do ícone da bandeja"};
  }
  p.bandeja.janela = ::CreateWindowExW(WS_EX_TOOLWINDOW, classe_da_bandeja, L"", WS_POPUP, 0, 0, 0,
                                       0, nullptr, nullptr, p.instancia, &p);
  if (p.bandeja.janela == nullptr) {
    return falha{"não foi possível criar a janela do ícone da bandeja"};
  }
  // The program's icon at the notification area's size; none, and the icon has no image.
  p.bandeja.icone = static_cast<HICON>(
      ::LoadImageW(p.instancia, MAKEINTRESOURCEW(icone_do_programa), IMAGE_ICON,
                   ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), 0));
  adicionar_icone(p);
  return sucesso();
}

void destruir_bandeja(processo& p) {
  if (p.bandeja.adicionado) {
    NOTIFYICONDATAW dados = dados_do_icone(p);
    ::Shell_NotifyIconW(NIM_DELETE, &dados);
    p.bandeja.adicionado = false;
  }
  if (p.bandeja.janela != nullptr) {
    ::DestroyWindow(p.bandeja.janela);
    p.bandeja.janela = nullptr;
  }
  if (p.bandeja.menu != nullptr) {
    ::DestroyMenu(p.bandeja.menu);
    p.bandeja.menu = nullptr;
  }
  if (p.bandeja.icone != nullptr) {
    ::DestroyIcon(p.bandeja.icone);
    p.bandeja.icone = nullptr;
  }
}

}  // namespace norva::windows
