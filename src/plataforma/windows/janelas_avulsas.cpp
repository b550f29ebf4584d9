// Popup windows: a plain window per allowed request, sized by the page's window features, its
// view made from the opener's environment and handed to the runtime under the request's
// deferral, with the content view's policies and none of its bridge or scripts.
#include "plataforma/windows/janelas_avulsas.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "plataforma/windows/adiamento.h"
#include "plataforma/windows/com.h"
#include "plataforma/windows/medidas.h"
#include "plataforma/windows/paginas.h"
#include "plataforma/windows/protecao.h"
#include "plataforma/windows/utf16.h"

namespace norva::windows {

struct janela_avulsa {
  janelas_avulsas* dono = nullptr;
  HWND janela = nullptr;
  com_ptr<ICoreWebView2Environment> ambiente;
  // Held until the runtime has its answer.
  com_ptr<ICoreWebView2NewWindowRequestedEventArgs> pedido;
  com_ptr<ICoreWebView2Deferral> adiamento;
  com_ptr<ICoreWebView2Controller> controlador;
  com_ptr<ICoreWebView2> web;
  // How to take off each handler registered on the view, in the order they were registered.
  std::vector<std::function<void()>> remocoes;
};

namespace {

LRESULT tratar_avulsa(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  auto* j = dados_da_janela<janela_avulsa>(janela, mensagem, l);
  if (j != nullptr) {
    switch (mensagem) {
      case WM_SIZE:
        janelas_avulsas::ao_redimensionar(*j);
        return 0;
      case WM_MOVE:
        if (j->controlador) {
          j->controlador->NotifyParentWindowPositionChanged();
        }
        break;
      case WM_CLOSE:
        // Gone with the record: nothing of it is touched after.
        j->dono->fechar(*j);
        return 0;
      case WM_NCDESTROY:
        ::SetWindowLongPtrW(janela, GWLP_USERDATA, 0);
        j->janela = nullptr;
        break;
      default:
        break;
    }
  }
  return ::DefWindowProcW(janela, mensagem, w, l);
}

bool registrar_classe() {
  static const bool registrada = [] {
    WNDCLASSEXW classe{};
    classe.cbSize = sizeof classe;
    classe.lpfnWndProc = &procedimento<&tratar_avulsa>;
    classe.hInstance = ::GetModuleHandleW(nullptr);
    classe.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    classe.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);  // NOLINT: Win32's own
    classe.lpszClassName = classe_da_janela_avulsa;
    classe.hIcon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    return ::RegisterClassExW(&classe) != 0;
  }();
  return registrada;
}

// The size the page asked for (window.open's features), in the window's client area.
SIZE tamanho_pedido(ICoreWebView2NewWindowRequestedEventArgs* args) {
  SIZE tamanho{largura_da_avulsa, altura_da_avulsa};
  com_ptr<ICoreWebView2WindowFeatures> recursos;
  BOOL tem = FALSE;
  UINT32 largura = 0;
  UINT32 altura = 0;
  if (SUCCEEDED(args->get_WindowFeatures(recursos.receber())) && recursos &&
      SUCCEEDED(recursos->get_HasSize(&tem)) && tem != FALSE &&
      SUCCEEDED(recursos->get_Width(&largura)) && SUCCEEDED(recursos->get_Height(&altura)) &&
      largura > 0 && altura > 0) {
    tamanho = SIZE{static_cast<LONG>(largura), static_cast<LONG>(altura)};
  }
  return tamanho;
}

// Centred on the owner, or where the system puts it without one; the page's size is in logical
// pixels, at the owner's scale.
HWND criar_janela(HWND dona, SIZE cliente, janela_avulsa* j) {
  if (!registrar_classe()) {
    return nullptr;
  }
  constexpr DWORD estilo = WS_OVERLAPPEDWINDOW;
  const UINT dpi = dona != nullptr ? ::GetDpiForWindow(dona) : ::GetDpiForSystem();
  const double escala = dpi > 0 ? dpi / 96.0 : 1.0;
  RECT r{0, 0, para_fisico(cliente.cx, escala), para_fisico(cliente.cy, escala)};
  ::AdjustWindowRectExForDpi(&r, estilo, FALSE, 0, dpi > 0 ? dpi : 96);
  const int largura = r.right - r.left;
  const int altura = r.bottom - r.top;
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  RECT da_dona{};
  if (dona != nullptr && ::GetWindowRect(dona, &da_dona) != FALSE) {
    x = da_dona.left + ((da_dona.right - da_dona.left) - largura) / 2;
    y = da_dona.top + ((da_dona.bottom - da_dona.top) - altura) / 2;
  }
  const std::wstring titulo = utf8_para_utf16(identidade::nome_do_produto);
  return ::CreateWindowExW(0, classe_da_janela_avulsa, titulo.c_str(), estilo, x, y, largura,
                           altura, dona, nullptr, ::GetModuleHandleW(nullptr), j);
}

template <class Handler, const IID& iid, class Alvo, class Adicionar, class Remover, class F>
void registrar(janela_avulsa& j, const com_ptr<Alvo>& alvo, Adicionar adicionar, Remover remover,
               F funcao) {
  EventRegistrationToken marca{};
  if (!alvo ||
      FAILED((alvo.get()->*adicionar)(manipular<Handler, iid>(std::move(funcao)).get(), &marca))) {
    return;
  }
  j.remocoes.emplace_back([alvo, remover, marca] { (alvo.get()->*remover)(marca); });
}

}  // namespace

janelas_avulsas::janelas_avulsas(nucleo& n, HWND dona, leitor_de_paginas ler,
                                 std::function<void(ICoreWebView2*)> ajustar)
    : n_(n), dona_(dona), ler_(std::move(ler)), ajustar_(std::move(ajustar)) {}

janelas_avulsas::~janelas_avulsas() {
  *vivo_ = false;
  fechar_todas();
}

HWND janelas_avulsas::ultima() const {
  return abertas_.empty() ? nullptr : abertas_.back()->janela;
}

bool janelas_avulsas::existe(const janela_avulsa* j) const {
  return std::any_of(abertas_.begin(), abertas_.end(),
                     [j](const auto& aberta) { return aberta.get() == j; });
}

void janelas_avulsas::ao_pedir(ICoreWebView2Environment* ambiente,
                               ICoreWebView2NewWindowRequestedEventArgs* args) {
  if (!ao_pedir_nova_janela(n_, args, std::chrono::steady_clock::now())) {
    return;
  }
  auto& j = *abertas_.emplace_back(std::make_unique<janela_avulsa>());
  j.dono = this;
  j.ambiente = com_ptr<ICoreWebView2Environment>::copiar(ambiente);
  j.pedido = com_ptr<ICoreWebView2NewWindowRequestedEventArgs>::copiar(args);
  if (FAILED(args->GetDeferral(j.adiamento.receber())) || !j.adiamento || !j.ambiente) {
    responder(j, false);
    return;
  }
  j.janela = criar_janela(dona_, tamanho_pedido(args), &j);
  if (j.janela == nullptr) {
    responder(j, false);
    return;
  }
  janela_avulsa* alvo = &j;
  const HRESULT pedido = ambiente->CreateCoreWebView2Controller(
      j.janela, manipular<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                          IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                    [this, alvo, vivo = vivo_](HRESULT r, ICoreWebView2Controller* controlador) {
                      if (*vivo && existe(alvo)) {
                        ao_criar_controlador(*alvo, r, controlador);
                      } else if (controlador != nullptr) {
                        // The popup was closed meanwhile: its late view goes too.
                        controlador->Close();
                      }
                      return S_OK;
                    })
                    .get());
  if (FAILED(pedido)) {
    responder(j, false);
  }
}

void janelas_avulsas::ao_criar_controlador(janela_avulsa& j, HRESULT r,
                                           ICoreWebView2Controller* controlador) {
  if (FAILED(r) || controlador == nullptr) {
    responder(j, false);
    return;
  }
  j.controlador = com_ptr<ICoreWebView2Controller>::copiar(controlador);
  if (FAILED(controlador->get_CoreWebView2(j.web.receber())) || !j.web) {
    responder(j, false);
    return;
  }
  // Reference of ICoreWebView2NewWindowRequestedEventArgs::put_NewWindow: settings before
  // the view is handed over, the resource filter after.
  ajustar_(j.web.get());
  if (FAILED(j.pedido->put_NewWindow(j.web.get()))) {
    responder(j, false);
    return;
  }
  ligar(j);
  ao_redimensionar(j);
  j.controlador->put_IsVisible(TRUE);
  ::ShowWindow(j.janela, SW_SHOWNORMAL);
  responder(j, true);
}

void janelas_avulsas::ligar(janela_avulsa& j) {
  const com_ptr<ICoreWebView2>& web = j.web;
  janela_avulsa* alvo = &j;
  registrar<ICoreWebView2NavigationStartingEventHandler,
            IID_ICoreWebView2NavigationStartingEventHandler>(
      j, web, &ICoreWebView2::add_NavigationStarting, &ICoreWebView2::remove_NavigationStarting,
      [this](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
        ao_iniciar_navegacao_avulsa(n_, args);
        return S_OK;
      });
  registrar<ICoreWebView2NewWindowRequestedEventHandler,
            IID_ICoreWebView2NewWindowRequestedEventHandler>(
      j, web, &ICoreWebView2::add_NewWindowRequested, &ICoreWebView2::remove_NewWindowRequested,
      [this, alvo](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
        ao_pedir(alvo->ambiente.get(), args);
        return S_OK;
      });
  registrar<ICoreWebView2LaunchingExternalUriSchemeEventHandler,
            IID_ICoreWebView2LaunchingExternalUriSchemeEventHandler>(
      j, web.como<ICoreWebView2_18>(IID_ICoreWebView2_18),
      &ICoreWebView2_18::add_LaunchingExternalUriScheme,
      &ICoreWebView2_18::remove_LaunchingExternalUriScheme,
      [](ICoreWebView2*, ICoreWebView2LaunchingExternalUriSchemeEventArgs* args) {
        ao_lancar_esquema_externo(args);
        return S_OK;
      });
  filtrar_as_paginas(web.get());
  registrar<ICoreWebView2WebResourceRequestedEventHandler,
            IID_ICoreWebView2WebResourceRequestedEventHandler>(
      j, web, &ICoreWebView2::add_WebResourceRequested, &ICoreWebView2::remove_WebResourceRequested,
      [this, alvo](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
        ao_pedir_recurso(alvo->ambiente.get(), args, ler_);
        return S_OK;
      });
  registrar<ICoreWebView2PermissionRequestedEventHandler,
            IID_ICoreWebView2PermissionRequestedEventHandler>(
      j, web, &ICoreWebView2::add_PermissionRequested, &ICoreWebView2::remove_PermissionRequested,
      [this](ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs* args) {
        ao_pedir_permissao_da_pagina(n_, args);
        return S_OK;
      });
  registrar<ICoreWebView2DownloadStartingEventHandler,
            IID_ICoreWebView2DownloadStartingEventHandler>(
      j, web.como<ICoreWebView2_4>(IID_ICoreWebView2_4), &ICoreWebView2_4::add_DownloadStarting,
      &ICoreWebView2_4::remove_DownloadStarting,
      [](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
        ao_iniciar_download_avulso(args);
        return S_OK;
      });
  registrar<ICoreWebView2DocumentTitleChangedEventHandler,
            IID_ICoreWebView2DocumentTitleChangedEventHandler>(
      j, web, &ICoreWebView2::add_DocumentTitleChanged, &ICoreWebView2::remove_DocumentTitleChanged,
      [alvo](ICoreWebView2* remetente, IUnknown*) {
        LPWSTR titulo = nullptr;
        if (SUCCEEDED(remetente->get_DocumentTitle(&titulo)) && titulo != nullptr) {
          if (*titulo != L'\0' && alvo->janela != nullptr) {
            ::SetWindowTextW(alvo->janela, titulo);
          }
          ::CoTaskMemFree(titulo);
        }
        return S_OK;
      });
  // window.close(): closed once the handler has returned, never from inside it.
  registrar<ICoreWebView2WindowCloseRequestedEventHandler,
            IID_ICoreWebView2WindowCloseRequestedEventHandler>(
      j, web, &ICoreWebView2::add_WindowCloseRequested, &ICoreWebView2::remove_WindowCloseRequested,
      [this, alvo, vivo = vivo_](ICoreWebView2*, IUnknown*) {
        adiar([this, alvo, vivo] {
          if (*vivo && existe(alvo)) {
            fechar(*alvo);
          }
        });
        return S_OK;
      });
}

void janelas_avulsas::responder(janela_avulsa& j, bool com_visao) {
  if (j.pedido) {
    // Denied after all: the opener gets a window that never loads, and no popup of the
    // runtime's own opens.
    j.pedido->put_Handled(TRUE);
  }
  if (auto adiamento = std::move(j.adiamento)) {
    adiamento->Complete();
  }
  j.pedido.liberar();
  if (!com_visao) {
    fechar(j);
  }
}

void janelas_avulsas::ao_redimensionar(janela_avulsa& j) {
  RECT cliente{};
  if (j.controlador && j.janela != nullptr && ::GetClientRect(j.janela, &cliente) != FALSE) {
    j.controlador->put_Bounds(cliente);
  }
}

void janelas_avulsas::fechar(janela_avulsa& j) {
  if (j.adiamento) {
    responder(j, true);
  }
  std::for_each(j.remocoes.rbegin(), j.remocoes.rend(), [](const auto& remover) { remover(); });
  j.remocoes.clear();
  if (auto controlador = std::move(j.controlador)) {
    controlador->Close();
  }
  j.web.liberar();
  if (HWND janela = std::exchange(j.janela, nullptr); janela != nullptr) {
    ::SetWindowLongPtrW(janela, GWLP_USERDATA, 0);
    ::DestroyWindow(janela);
  }
  abertas_.remove_if([&j](const auto& aberta) { return aberta.get() == &j; });
}

void janelas_avulsas::fechar_todas() {
  while (!abertas_.empty()) {
    fechar(*abertas_.back());
  }
}

}  // namespace norva::windows
