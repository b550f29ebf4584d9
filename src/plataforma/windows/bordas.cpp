// Edges of the frameless window: WM_NCHITTEST's answer, and the ring that passes presses on.
#include "plataforma/windows/bordas.h"

#include <windowsx.h>

#include <algorithm>

#include "nucleo.h"
#include "plataforma/windows/medidas.h"
#include "plataforma/windows/protecao.h"

namespace norva::windows {

namespace {

constexpr wchar_t classe_das_bordas[] = L"br.com.norva.app-bordas";
// How far along an edge from a corner the corner's diagonal resize reaches, in logical pixels.
constexpr int alcance_do_canto = 16;

// The edge's thickness at the window's scale: the system's own sizing frame.
int espessura(HWND janela) {
  const UINT dpi = ::GetDpiForWindow(janela);
  return ::GetSystemMetricsForDpi(SM_CXSIZEFRAME, dpi != 0 ? dpi : USER_DEFAULT_SCREEN_DPI);
}

int canto(HWND janela) {
  const UINT dpi = ::GetDpiForWindow(janela);
  return ::MulDiv(alcance_do_canto, static_cast<int>(dpi != 0 ? dpi : USER_DEFAULT_SCREEN_DPI),
                  USER_DEFAULT_SCREEN_DPI);
}

// An edge or corner of a window in its normal state, or the client area.
LRESULT testar_borda_solta(HWND janela, POINT ponto);

LRESULT tratar(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  HWND principal = ::GetParent(janela);
  switch (mensagem) {
    case WM_NCHITTEST: {
      const LRESULT alvo = principal != nullptr
                               ? testar_borda(principal, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)})
                               : HTCLIENT;
      return alvo == HTCLIENT ? HTTRANSPARENT : alvo;
    }
    // The main window's own sizing loop, as if the press had reached its frame; over the
    // maximise button, its press, release, hover and leave.
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCLBUTTONUP:
    case WM_NCMOUSELEAVE:
      if (principal != nullptr) {
        return ::SendMessageW(principal, mensagem, w, l);
      }
      return 0;
    case WM_NCMOUSEMOVE:
      if (w == HTMAXBUTTON) {
        TRACKMOUSEEVENT acompanhar{};
        acompanhar.cbSize = sizeof acompanhar;
        acompanhar.dwFlags = TME_LEAVE | TME_NONCLIENT;
        acompanhar.hwndTrack = janela;
        ::TrackMouseEvent(&acompanhar);
      }
      if (principal != nullptr) {
        ::SendMessageW(principal, mensagem, w, l);
      }
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT pintura{};
      ::BeginPaint(janela, &pintura);
      ::EndPaint(janela, &pintura);
      return 0;
    }
    default:
      return ::DefWindowProcW(janela, mensagem, w, l);
  }
}

}  // namespace

RECT botao_de_maximizar_na_janela(HWND janela) {
  RECT cliente{};
  ::GetClientRect(janela, &cliente);
  const UINT dpi = ::GetDpiForWindow(janela);
  const double escala = dpi != 0 ? dpi / static_cast<double>(USER_DEFAULT_SCREEN_DPI) : 1.0;
  const double largura = std::max((cliente.right - cliente.left) / escala, 1.0);
  return retangulo_fisico(botao_de_maximizar(largura), escala);
}

LRESULT testar_borda(HWND janela, POINT ponto) {
  if (::IsIconic(janela) != 0) {
    return HTCLIENT;
  }
  POINT no_cliente = ponto;
  const RECT botao = botao_de_maximizar_na_janela(janela);
  if (::ScreenToClient(janela, &no_cliente) != 0 && ::PtInRect(&botao, no_cliente) != 0) {
    // The edges win over the button where they meet: the top edge at its top.
    const LRESULT borda = ::IsZoomed(janela) == 0 ? testar_borda_solta(janela, ponto) : HTCLIENT;
    return borda != HTCLIENT ? borda : HTMAXBUTTON;
  }
  if (::IsZoomed(janela) != 0) {
    return HTCLIENT;
  }
  return testar_borda_solta(janela, ponto);
}

namespace {

LRESULT testar_borda_solta(HWND janela, POINT ponto) {
  RECT r{};
  if (::GetWindowRect(janela, &r) == 0) {
    return HTCLIENT;
  }
  const int e = espessura(janela);
  const int c = std::max(e, canto(janela));
  const bool esquerda = ponto.x < r.left + e;
  const bool direita = ponto.x >= r.right - e;
  const bool topo = ponto.y < r.top + e;
  const bool base = ponto.y >= r.bottom - e;
  const bool perto_da_esquerda = ponto.x < r.left + c;
  const bool perto_da_direita = ponto.x >= r.right - c;
  const bool perto_do_topo = ponto.y < r.top + c;
  const bool perto_da_base = ponto.y >= r.bottom - c;
  if ((topo && perto_da_esquerda) || (esquerda && perto_do_topo)) return HTTOPLEFT;
  if ((topo && perto_da_direita) || (direita && perto_do_topo)) return HTTOPRIGHT;
  if ((base && perto_da_esquerda) || (esquerda && perto_da_base)) return HTBOTTOMLEFT;
  if ((base && perto_da_direita) || (direita && perto_da_base)) return HTBOTTOMRIGHT;
  if (esquerda) return HTLEFT;
  if (direita) return HTRIGHT;
  if (topo) return HTTOP;
  if (base) return HTBOTTOM;
  return HTCLIENT;
}

}  // namespace

bool criar_bordas(processo& p) {
  WNDCLASSEXW classe{};
  classe.cbSize = sizeof classe;
  // A double click on the top edge stretches the window to the screen's height.
  classe.style = CS_DBLCLKS;
  classe.lpfnWndProc = procedimento<tratar>;
  classe.hInstance = p.instancia;
  classe.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  classe.lpszClassName = classe_das_bordas;
  if (::RegisterClassExW(&classe) == 0) {
    return false;
  }
  // Painted after the views beneath it, and painting nothing, so that they show through.
  p.bordas =
      ::CreateWindowExW(WS_EX_TRANSPARENT, classe_das_bordas, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0,
                        0, 0, p.janela, nullptr, p.instancia, nullptr);
  return p.bordas != nullptr;
}

void ajustar_bordas(processo& p) {
  if (p.bordas == nullptr || p.janela == nullptr) {
    return;
  }
  RECT cliente{};
  ::GetClientRect(p.janela, &cliente);
  const int e = espessura(p.janela);
  if (::IsIconic(p.janela) != 0) {
    ::ShowWindow(p.bordas, SW_HIDE);
    return;
  }
  const bool com_bordas =
      ::IsZoomed(p.janela) == 0 && cliente.right > 2 * e && cliente.bottom > 2 * e;
  // The maximise button's region, maximised or not, and the edges' ring when they resize.
  const RECT botao = botao_de_maximizar_na_janela(p.janela);
  HRGN anel = ::CreateRectRgn(botao.left, botao.top, botao.right, botao.bottom);
  if (com_bordas && anel != nullptr) {
    HRGN fora = ::CreateRectRgn(0, 0, cliente.right, cliente.bottom);
    HRGN miolo = ::CreateRectRgn(e, e, cliente.right - e, cliente.bottom - e);
    if (fora != nullptr && miolo != nullptr) {
      ::CombineRgn(fora, fora, miolo, RGN_DIFF);
      ::CombineRgn(anel, anel, fora, RGN_OR);
    }
    for (HRGN r : {fora, miolo}) {
      if (r != nullptr) {
        ::DeleteObject(r);
      }
    }
  }
  ::SetWindowPos(p.bordas, HWND_TOP, 0, 0, cliente.right, cliente.bottom,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
  // The window owns the region from here on.
  if (anel != nullptr && ::SetWindowRgn(p.bordas, anel, TRUE) == 0) {
    ::DeleteObject(anel);
  }
}

}  // namespace norva::windows
