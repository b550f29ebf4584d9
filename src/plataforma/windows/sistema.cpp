// The seam's callables: each translates one effect that the rules ask for into Win32 calls.
#include "plataforma/windows/sistema.h"

#include <shellapi.h>

#include "plataforma/windows/adiamento.h"
#include "plataforma/windows/bandeja.h"
#include "plataforma/windows/geometria.h"
#include "plataforma/windows/medidas.h"
#include "plataforma/windows/utf16.h"

namespace norva::windows {

namespace {

double escala_da_janela(HWND janela) {
  const UINT dpi = ::GetDpiForWindow(janela);
  return dpi != 0 ? dpi / static_cast<double>(USER_DEFAULT_SCREEN_DPI) : 1.0;
}

retangulo& lugar_da_visao(processo& p, visao v) {
  return v == visao::barra_de_titulo ? p.barra : p.conteudo;
}

// The rules place views in logical pixels; the views take physical ones at the window's scale,
// and keep the place until they are made.
void aplicar_lugar(processo& p, visao v) {
  if (p.janela != nullptr && p.visoes) {
    p.visoes->posicionar(v, retangulo_fisico(lugar_da_visao(p, v), escala_da_janela(p.janela)));
  }
}

// The views' part of the seam; the core answers the views' addresses from its own records.
void ligar_visoes(processo& p, plataforma& s) {
  s.tem_visao = [&p](visao v) { return p.visoes && p.visoes->existe(v); };
  s.navegar = [&p](visao v, std::string_view endereco) { return p.visoes->navegar(v, endereco); };
  s.executar_script = [&p](visao v, std::string_view script) {
    return p.visoes->executar_script(v, script);
  };
  s.executar_script_isolado = [&p](visao v, std::string_view script) {
    return p.visoes->executar_script_isolado(v, script);
  };
  s.mover_visao = [&p](visao v, double x, double y) {
    lugar_da_visao(p, v).x = x;
    lugar_da_visao(p, v).y = y;
    aplicar_lugar(p, v);
  };
  s.redimensionar_visao = [&p](visao v, double largura, double altura) {
    lugar_da_visao(p, v).largura = largura;
    lugar_da_visao(p, v).altura = altura;
    aplicar_lugar(p, v);
  };
  s.limpar_dados_de_navegacao = [&p](visao v) { p.visoes->limpar_dados_de_navegacao(v); };
}

void ligar_estado_da_janela(processo& p, plataforma& s) {
  s.tem_janela = [&p] { return p.janela != nullptr; };
  s.fator_de_escala = [&p]() -> std::optional<double> {
    if (p.janela == nullptr) {
      return std::nullopt;
    }
    return escala_da_janela(p.janela);
  };
  s.tamanho_interno = [&p]() -> std::optional<tamanho_fisico> {
    RECT r{};
    if (p.janela == nullptr || ::GetClientRect(p.janela, &r) == 0) {
      return std::nullopt;
    }
    return tamanho_fisico{r.right - r.left, r.bottom - r.top};
  };
  s.esta_maximizada = [&p]() -> std::optional<bool> {
    if (p.janela == nullptr) {
      return std::nullopt;
    }
    return ::IsZoomed(p.janela) != 0;
  };
}

// The button that moves windows, as the user has set the mouse up.
bool botao_principal_pressionado() {
  const int botao = ::GetSystemMetrics(SM_SWAPBUTTON) != 0 ? VK_RBUTTON : VK_LBUTTON;
  return (static_cast<unsigned>(::GetAsyncKeyState(botao)) & 0x8000U) != 0;
}

// The page asks once the pointer has moved while pressed; by then the button may be up. The
// press goes to the window as one on a caption would, after the bridge call has returned.
void iniciar_arraste(HWND janela) {
  POINT cursor{};
  if (!botao_principal_pressionado() || ::GetCursorPos(&cursor) == 0) {
    return;
  }
  ::ReleaseCapture();
  ::PostMessageW(janela, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(cursor.x, cursor.y));
}

void ligar_acoes_da_janela(processo& p, plataforma& s) {
  const auto mostrar_com = [&p](int comando) {
    return [&p, comando] {
      if (p.janela != nullptr) {
        ::ShowWindow(p.janela, comando);
      }
    };
  };
  s.minimizar = mostrar_com(SW_MINIMIZE);
  s.desminimizar = [&p] {
    if (p.janela != nullptr && ::IsIconic(p.janela) != 0) {
      ::ShowWindow(p.janela, SW_RESTORE);
    }
  };
  s.maximizar = mostrar_com(SW_MAXIMIZE);
  s.desmaximizar = [&p] {
    if (p.janela != nullptr && ::IsZoomed(p.janela) != 0) {
      ::ShowWindow(p.janela, SW_RESTORE);
    }
  };
  s.mostrar = mostrar_com(SW_SHOW);
  s.esconder = mostrar_com(SW_HIDE);
  // Shown from the tray, a second start or a hand-over: the keyboard goes into the content view
  // too, which the window's activation alone would not give when it was already active.
  s.focar = [&p] {
    if (p.janela != nullptr) {
      ::SetForegroundWindow(p.janela);
      if (p.visoes) {
        p.visoes->focar(visao::conteudo);
      }
    }
  };
  s.definir_titulo = [&p](std::string_view titulo) {
    if (p.janela != nullptr) {
      ::SetWindowTextW(p.janela, utf8_para_utf16(titulo).c_str());
    }
  };
  s.iniciar_arraste = [&p] {
    if (p.janela != nullptr) {
      iniciar_arraste(p.janela);
    }
  };
}

feito abrir_com_o_sistema(std::string_view endereco) {
  const std::wstring largo = utf8_para_utf16(endereco);
  const auto resultado = reinterpret_cast<INT_PTR>(
      ::ShellExecuteW(nullptr, L"open", largo.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (resultado <= 32) {
    return falha{"Não foi possível abrir o endereço"};
  }
  return sucesso();
}

void ligar_aplicacao(processo& p, plataforma& s) {
  s.transmitir = [&p](std::string_view evento, std::string_view carga_json) {
    // Only well-formed JSON reaches a page.
    if (!nlohmann::json::accept(carga_json)) {
      return;
    }
    for (const visao v : visoes_que_ouvem(*p.regras)) {
      p.visoes->entregar_evento(v, evento, carga_json);
    }
  };
  // The rules open addresses from inside WebView2's handlers (a navigation, a new window, a
  // bridge call), where ShellExecuteW's own message loop would be reentrancy.
  s.abrir_no_sistema = abrir_depois(abrir_com_o_sistema);
  s.salvar_estado_da_janela = [&p] { salvar_geometria(p); };
  s.encerrar_laco = [](int codigo) {
    ::PostQuitMessage(codigo);
    return true;
  };
  s.terminar_processo = [&p](int codigo) {
    destruir_bandeja(p);
    ::ExitProcess(static_cast<UINT>(codigo));
  };
  s.tem_bandeja = [&p] { return p.bandeja.adicionado; };
}

}  // namespace

plataforma criar_plataforma(processo& p) {
  plataforma s;
  s.origem_das_paginas = origem_das_paginas;
  ligar_visoes(p, s);
  ligar_estado_da_janela(p, s);
  ligar_acoes_da_janela(p, s);
  ligar_aplicacao(p, s);
  return s;
}

}  // namespace norva::windows
