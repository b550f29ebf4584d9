// Creates the main window and answers its frame, size, scale, close and session messages.
#include "plataforma/windows/janela_principal.h"

#include <dwmapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "bandeja/bandeja.h"
#include "comandos/ponte.h"
#include "identidade.h"
#include "janela.h"
#include "manifesto.h"
#include "plataforma/windows/bandeja.h"
#include "plataforma/windows/bordas.h"
#include "plataforma/windows/etapas.h"
#include "plataforma/windows/falha_fatal.h"
#include "plataforma/windows/geometria.h"
#include "plataforma/windows/protecao.h"
#include "plataforma/windows/utf16.h"

namespace norva::windows {

namespace {

constexpr wchar_t classe_da_janela[] = L"br.com.norva.app-main";
constexpr int icone_do_programa = 32512;
constexpr COLORREF em_colorref(unsigned rgb) {
  return RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}
// A caption and a sizing frame for the system (snap, minimise and maximise animations, the
// window menu), none on screen: the client area takes the whole window.
constexpr DWORD estilo = WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX |
                         WS_MAXIMIZEBOX | WS_CLIPCHILDREN;

double escala_de(HWND janela) {
  const UINT dpi = ::GetDpiForWindow(janela);
  return dpi != 0 ? dpi / static_cast<double>(USER_DEFAULT_SCREEN_DPI) : 1.0;
}

// Should a maximised window still reach past the work area (the system adjusts the size for a
// monitor other than the primary one), the client area stops at it, so that nothing of the
// views lies off screen.
void calcular_area_cliente(HWND janela, NCCALCSIZE_PARAMS& medidas) {
  if (::IsZoomed(janela) == 0) {
    return;
  }
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR monitor = ::MonitorFromRect(&medidas.rgrc[0], MONITOR_DEFAULTTONEAREST);
  if (monitor != nullptr && ::GetMonitorInfoW(monitor, &info) != 0) {
    RECT dentro{};
    if (::IntersectRect(&dentro, &medidas.rgrc[0], &info.rcWork) != 0) {
      medidas.rgrc[0] = dentro;
    }
  }
}

// The least size, and a maximised window exactly on its monitor's work area: the system's own
// place would reach past it by the frame that this window does not draw.
void limitar_tamanho(HWND janela, MINMAXINFO& limites) {
  const retangulo_de_tela minimo = tamanho_minimo(escala_de(janela));
  limites.ptMinTrackSize = POINT{minimo.largura, minimo.altura};
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR monitor = ::MonitorFromWindow(janela, MONITOR_DEFAULTTONEAREST);
  if (monitor != nullptr && ::GetMonitorInfoW(monitor, &info) != 0) {
    limites.ptMaxPosition =
        POINT{info.rcWork.left - info.rcMonitor.left, info.rcWork.top - info.rcMonitor.top};
    limites.ptMaxSize =
        POINT{info.rcWork.right - info.rcWork.left, info.rcWork.bottom - info.rcWork.top};
  }
}

void ao_mudar_tamanho(processo& p) {
  ajustar_bordas(p);
  if (p.app) {
    ajustar_layout(*p.app);
  }
}

// The system's size for the new scale, then the layout at it even when the size stays.
void ao_mudar_escala(processo& p, HWND janela, const RECT& sugerido) {
  ::SetWindowPos(janela, nullptr, sugerido.left, sugerido.top, sugerido.right - sugerido.left,
                 sugerido.bottom - sugerido.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ao_mudar_tamanho(p);
}

LRESULT ao_pedir_para_fechar(processo& p, HWND janela) {
  if (p.app && ao_pedir_fechamento(*p.app) == fechamento::cancelar) {
    return 0;
  }
  ::DestroyWindow(janela);
  return 0;
}

// Until the views paint, the window shows the pages' own colours where they will be: the bar's
// over the bar, the start page's paper under it.
LRESULT apagar_fundo(HWND janela, HDC contexto) {
  RECT r{};
  ::GetClientRect(janela, &r);
  RECT barra = r;
  barra.bottom = std::min(
      r.bottom,
      r.top + static_cast<LONG>(std::lround(altura_da_barra * ::GetDpiForWindow(janela) / 96.0)));
  RECT pagina = r;
  pagina.top = barra.bottom;
  for (const auto& [area, cor] : {std::pair{barra, manifesto::cor_de_fundo_da_barra},
                                  std::pair{pagina, manifesto::cor_de_fundo_da_pagina_inicial}}) {
    HBRUSH pincel = ::CreateSolidBrush(em_colorref(cor));
    ::FillRect(contexto, &area, pincel);
    ::DeleteObject(pincel);
  }
  return 1;
}

LRESULT tratar_com(processo& p, HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  switch (mensagem) {
    case WM_NCCALCSIZE:
      if (w == TRUE) {
        calcular_area_cliente(janela, *como_ponteiro<NCCALCSIZE_PARAMS>(l));
        return 0;
      }
      break;
    // Not the system's answer: for the hidden frame it would be a caption and buttons.
    case WM_NCHITTEST:
      return testar_borda(janela, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
    // The frame is not drawn again when the window turns active or inactive.
    case WM_NCACTIVATE:
      return ::DefWindowProcW(janela, mensagem, w, -1);
    case WM_GETMINMAXINFO:
      limitar_tamanho(janela, *como_ponteiro<MINMAXINFO>(l));
      return 0;
    case WM_SIZE:
      ao_mudar_tamanho(p);
      return 0;
    case WM_DPICHANGED:
      ao_mudar_escala(p, janela, *como_ponteiro<const RECT>(l));
      return 0;
    case WM_WINDOWPOSCHANGED: {
      // The system's handling sends WM_SIZE and WM_MOVE.
      const LRESULT resultado = ::DefWindowProcW(janela, mensagem, w, l);
      acompanhar_geometria(p);
      return resultado;
    }
    case WM_TIMER:
      ao_assentar_geometria(p);
      return 0;
    case WM_CLOSE:
      return ao_pedir_para_fechar(p, janela);
    case WM_ENDSESSION:
      if (w != FALSE) {
        salvar_geometria(p);
      }
      return 0;
    case WM_ERASEBKGND:
      return apagar_fundo(janela, como_ponteiro<HDC__>(static_cast<LONG_PTR>(w)));
    case WM_DESTROY:
      p.janela = nullptr;
      p.bordas = nullptr;
      return 0;
    default:
      break;
  }
  return ::DefWindowProcW(janela, mensagem, w, l);
}

LRESULT tratar(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  auto* p = dados_da_janela<processo>(janela, mensagem, l);
  if (p == nullptr) {
    return ::DefWindowProcW(janela, mensagem, w, l);
  }
  return tratar_com(*p, janela, mensagem, w, l);
}

bool registrar_classe(HINSTANCE instancia) {
  WNDCLASSEXW classe{};
  classe.cbSize = sizeof classe;
  classe.lpfnWndProc = procedimento<tratar>;
  classe.hInstance = instancia;
  classe.hIcon = ::LoadIconW(instancia, MAKEINTRESOURCEW(icone_do_programa));
  classe.hIconSm = static_cast<HICON>(::LoadImageW(instancia, MAKEINTRESOURCEW(icone_do_programa),
                                                   IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                                   ::GetSystemMetrics(SM_CYSMICON), 0));
  classe.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  classe.lpszClassName = classe_da_janela;
  return ::RegisterClassExW(&classe) != 0;
}

// Rounded corners where the system has them, and the shadow that a frame of one pixel drawn
// into the client area keeps. Errors are ignored: older systems have neither.
void pedir_cantos_e_sombra(HWND janela) {
  constexpr DWORD preferencia_de_cantos = 33;  // DWMWA_WINDOW_CORNER_PREFERENCE
  constexpr DWORD redondos = 2;                // DWMWCP_ROUND
  ::DwmSetWindowAttribute(janela, preferencia_de_cantos, &redondos, sizeof redondos);
  const MARGINS margens{0, 0, 1, 0};
  ::DwmExtendFrameIntoClientArea(janela, &margens);
}

}  // namespace

feito criar_janela_principal(processo& p) {
  if (!registrar_classe(p.instancia)) {
    return falha{"não foi possível registrar a janela principal"};
  }
  const abertura aberta = ler_geometria_salva(p);
  const retangulo_de_tela& r = aberta.retangulo;
  p.janela = ::CreateWindowExW(WS_EX_APPWINDOW, classe_da_janela,
                               utf8_para_utf16(identidade::nome_do_produto).c_str(), estilo, r.x,
                               r.y, r.largura, r.altura, nullptr, nullptr, p.instancia, &p);
  if (p.janela == nullptr) {
    return falha{"não foi possível criar a janela principal"};
  }
  // The client area is recomputed with the handler in place.
  ::SetWindowPos(p.janela, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  pedir_cantos_e_sombra(p.janela);
  ouvintes_das_visoes ouvintes;
  ouvintes.ao_chamar_ponte = [&p](visao v, std::string_view mensagem) {
    return atender_chamada(*p.app, v, p.token, mensagem);
  };
  // A view made later comes up under the edges' ring, laid out.
  ouvintes.ao_ficar_pronta = [&p](visao) {
    if (p.bordas != nullptr) {
      ::SetWindowPos(p.bordas, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ao_mudar_tamanho(p);
  };
  // No window is left behind the box that tells why the program cannot go on.
  ouvintes.ao_falhar = [&p](std::string_view descricao) {
    destruir_bandeja(p);
    destruir_janela_principal(p);
    falhar_no_inicio(identidade::erro_ao_iniciar, descricao);
  };
  ouvintes.app = p.app ? &*p.app : nullptr;
  if (feito criadas = p.visoes.criar(p.janela, p.token, ouvintes); !criadas.ok()) {
    return criadas;
  }
  if (!criar_bordas(p)) {
    return falha{"não foi possível criar as bordas da janela principal"};
  }
  ao_mudar_tamanho(p);
  static_cast<void>(
      p.visoes.navegar(visao::barra_de_titulo, p.sistema.origem_das_paginas.pagina_da_barra()));
  static_cast<void>(
      p.visoes.navegar(visao::conteudo, p.sistema.origem_das_paginas.pagina_inicial()));
  ::ShowWindow(p.janela, aberta.maximizada ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  ::UpdateWindow(p.janela);
  marcar_etapa("janela mostrada");
  return sucesso();
}

void destruir_janela_principal(processo& p) {
  if (p.janela != nullptr) {
    p.visoes.destruir();
    ::DestroyWindow(p.janela);
  }
}

}  // namespace norva::windows
