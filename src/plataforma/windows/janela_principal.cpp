// Creates the main window and answers its frame, size, scale, close and session messages.
#include "plataforma/windows/janela_principal.h"

#include <dwmapi.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "nucleo.h"
#include "plataforma/windows/adiamento.h"
#include "plataforma/windows/bandeja.h"
#include "plataforma/windows/bordas.h"
#include "plataforma/windows/etapas.h"
#include "plataforma/windows/falha_fatal.h"
#include "plataforma/windows/geometria.h"
#include "plataforma/windows/medidas.h"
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

// The edge of `monitor` along which a taskbar that hides itself lies, if one does.
std::optional<borda_da_tela> barra_oculta_em(const RECT& monitor) {
  APPBARDATA estado{};
  estado.cbSize = sizeof estado;
  if ((::SHAppBarMessage(ABM_GETSTATE, &estado) & ABS_AUTOHIDE) == 0) {
    return std::nullopt;
  }
  for (const auto& [borda, lado] :
       {std::pair{ABE_BOTTOM, borda_da_tela::base}, std::pair{ABE_LEFT, borda_da_tela::esquerda},
        std::pair{ABE_TOP, borda_da_tela::topo}, std::pair{ABE_RIGHT, borda_da_tela::direita}}) {
    APPBARDATA barra{};
    barra.cbSize = sizeof barra;
    barra.uEdge = static_cast<UINT>(borda);
    barra.rc = monitor;
    if (::SHAppBarMessage(ABM_GETAUTOHIDEBAREX, &barra) != 0) {
      return lado;
    }
  }
  return std::nullopt;
}

// Where the window maximises on the monitor it is on, in desktop pixels, and that monitor's own
// rectangle.
std::optional<std::pair<RECT, RECT>> lugar_maximizado(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor == nullptr || ::GetMonitorInfoW(monitor, &info) == 0) {
    return std::nullopt;
  }
  const RECT& t = info.rcWork;
  const retangulo_de_tela a = area_maximizada({t.left, t.top, t.right - t.left, t.bottom - t.top},
                                              barra_oculta_em(info.rcMonitor));
  return std::pair{RECT{a.x, a.y, a.x + a.largura, a.y + a.altura}, info.rcMonitor};
}

// Should a maximised window still reach past its place (the system adjusts the size for a
// monitor other than the primary one), the client area stops at it, so that nothing of the
// views lies off screen.
void calcular_area_cliente(HWND janela, NCCALCSIZE_PARAMS& medidas) {
  if (::IsZoomed(janela) == 0) {
    return;
  }
  if (const auto lugar =
          lugar_maximizado(::MonitorFromRect(&medidas.rgrc[0], MONITOR_DEFAULTTONEAREST))) {
    RECT dentro{};
    if (::IntersectRect(&dentro, &medidas.rgrc[0], &lugar->first) != 0) {
      medidas.rgrc[0] = dentro;
    }
  }
}

// The least size, and a maximised window exactly on the work area of the monitor it is on,
// wherever the taskbar is: the system's own place would reach past it by the frame that this
// window does not draw. The values are relative to that monitor's corner.
void limitar_tamanho(HWND janela, MINMAXINFO& limites) {
  const retangulo_de_tela minimo = tamanho_minimo(escala_de(janela));
  limites.ptMinTrackSize = POINT{minimo.largura, minimo.altura};
  if (const auto lugar = lugar_maximizado(::MonitorFromWindow(janela, MONITOR_DEFAULTTONEAREST))) {
    const auto& [area, monitor] = *lugar;
    limites.ptMaxPosition = POINT{area.left - monitor.left, area.top - monitor.top};
    limites.ptMaxSize = POINT{area.right - area.left, area.bottom - area.top};
  }
}

void ao_mudar_tamanho(processo& p) {
  ajustar_bordas(p);
  if (p.regras) {
    norva::ao_mudar_tamanho(*p.regras);
  }
}

// The system's size for the new scale, then the layout at it even when the size stays.
void ao_mudar_escala(processo& p, HWND janela, const RECT& sugerido) {
  ::SetWindowPos(janela, nullptr, sugerido.left, sugerido.top, sugerido.right - sugerido.left,
                 sugerido.bottom - sugerido.top, SWP_NOZORDER | SWP_NOACTIVATE);
  ao_mudar_tamanho(p);
}

LRESULT ao_pedir_para_fechar(processo& p, HWND janela) {
  if (p.regras && ao_pedir_fechar(*p.regras) == fechamento::cancelar) {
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

// The page draws the maximise button but no longer sees the pointer over it: it is told.
void mostrar_botao_maximizar(processo& p, const char* estado) {
  if (p.estado_do_botao_maximizar == estado) {
    return;
  }
  p.estado_do_botao_maximizar = estado;
  if (p.visoes && p.visoes->existe(visao::barra_de_titulo)) {
    p.visoes->entregar_evento(visao::barra_de_titulo, "norva-botao-maximizar",
                              nlohmann::json(estado).dump());
  }
}

// A click on the maximise button, pressed and released over it, as the page's own click does.
LRESULT ao_botao_maximizar(processo& p, HWND janela, UINT mensagem) {
  switch (mensagem) {
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      mostrar_botao_maximizar(p, "pressionado");
      break;
    case WM_NCLBUTTONUP:
      if (p.estado_do_botao_maximizar == "pressionado") {
        ::ShowWindow(janela, ::IsZoomed(janela) != 0 ? SW_RESTORE : SW_MAXIMIZE);
      }
      mostrar_botao_maximizar(p, "sobre");
      break;
    default:
      break;
  }
  return 0;
}

void focar_conteudo(processo& p) {
  if (p.visoes) {
    p.visoes->focar(visao::conteudo);
  }
}

LRESULT tratar_com(processo& p, HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  switch (mensagem) {
    case WM_NCCALCSIZE:
      if (w == TRUE) {
        calcular_area_cliente(janela, *como_ponteiro<NCCALCSIZE_PARAMS>(l));
        return 0;
      }
      break;
    // Not the system's answer: for the hidden frame it would be a caption and buttons. Over the
    // title bar's maximise button, that button, so that Windows 11 offers its snap layouts.
    case WM_NCHITTEST:
      return testar_borda(janela, POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)});
    // The system's own button would be pressed, drawn and tracked: the page's is.
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCLBUTTONUP:
      if (w == HTMAXBUTTON) {
        return ao_botao_maximizar(p, janela, mensagem);
      }
      break;
    case WM_NCMOUSEMOVE:
      if (w == HTMAXBUTTON) {
        if (p.estado_do_botao_maximizar == "normal") {
          mostrar_botao_maximizar(p, "sobre");
        }
        return 0;
      }
      mostrar_botao_maximizar(p, "normal");
      break;
    case WM_NCMOUSELEAVE:
      mostrar_botao_maximizar(p, "normal");
      break;
    // The frame is not drawn again when the window turns active or inactive.
    case WM_NCACTIVATE:
      return ::DefWindowProcW(janela, mensagem, w, -1);
    case WM_GETMINMAXINFO:
      limitar_tamanho(janela, *como_ponteiro<MINMAXINFO>(l));
      return 0;
    case WM_SIZE:
      ao_mudar_tamanho(p);
      return 0;
    case WM_MOVE:
      if (p.visoes) {
        p.visoes->avisar_movimento();
      }
      return 0;
    // Typing, F5 and Alt+arrows reach the page without a click: the content view takes the
    // keyboard whenever the window does.
    case WM_ACTIVATE: {
      const LRESULT resultado = ::DefWindowProcW(janela, mensagem, w, l);
      if (LOWORD(w) != WA_INACTIVE && HIWORD(w) == 0) {
        focar_conteudo(p);
      }
      return resultado;
    }
    case WM_SETFOCUS:
      focar_conteudo(p);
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
  if (!criar_bordas(p)) {
    return falha{"não foi possível criar as bordas da janela principal"};
  }
  avisos_da_janela avisos;
  // A view made later comes up under the edges' ring.
  avisos.ao_ficar_pronta = [&p](visao) {
    if (p.bordas != nullptr) {
      ::SetWindowPos(p.bordas, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
  };
  // No window is left behind the box that tells why the program cannot go on. The failure comes
  // in a runtime's completion handler, and the box, modal, runs a message loop of its own: it
  // waits for the handler to return.
  avisos.ao_falhar = [&p](std::string_view descricao) {
    adiar([&p, texto = std::string{descricao}] {
      destruir_bandeja(p);
      destruir_janela_principal(p);
      falhar_no_inicio(identidade::erro_ao_iniciar, texto);
    });
  };
  // The views load the core's first pages themselves, once each can.
  if (feito criadas = p.visoes->criar(p.janela, *p.regras, avisos); !criadas.ok()) {
    return criadas;
  }
  ao_mudar_tamanho(p);
  ::ShowWindow(p.janela, aberta.maximizada ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  ::UpdateWindow(p.janela);
  marcar_etapa("janela mostrada");
  return sucesso();
}

void destruir_janela_principal(processo& p) {
  if (p.janela != nullptr) {
    if (p.visoes) {
      p.visoes->destruir();
    }
    ::DestroyWindow(p.janela);
  }
}

}  // namespace norva::windows
