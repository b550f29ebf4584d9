// Fake WebView2 runtime objects for the layer's tests: each implements the few methods that the
// code under test calls, records what it is asked, and answers E_NOTIMPL for the rest (from the
// bases that the build writes from the SDK's header). They live on the test's stack: the count
// of references is kept but never deletes, and a fake that goes with a reference still held, or
// that was released once too often, fails the test.
//
// With a runtime_falso in the test, they also hold the runtime's documented contract (each rule
// names its page): calls from the thread that made the environment only, completions and events
// later through the message loop and one at a time, a navigation's events in order, and nothing
// after Close.
#pragma once

#include <gtest/gtest.h>
#include <objbase.h>
#include <shlwapi.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "falsos_webview2.h"
#include "plataforma/windows/utf16.h"

namespace norva::windows::teste {

// A copy of `texto` that the code under test frees with CoTaskMemFree.
inline LPWSTR texto_do_runtime(const std::string& texto) {
  const std::wstring largo = utf8_para_utf16(texto);
  const std::size_t bytes = (largo.size() + 1) * sizeof(wchar_t);
  auto* copia = static_cast<LPWSTR>(::CoTaskMemAlloc(bytes));
  std::memcpy(copia, largo.c_str(), bytes);
  return copia;
}

// "Threading model for WebView2 apps" and the reference of
// CreateCoreWebView2EnvironmentWithOptions: the control is COM and must run on an STA thread;
// without COM creation fails with CO_E_NOTINITIALIZED, and a thread already in the
// multithreaded apartment gets RPC_E_CHANGED_MODE.
inline HRESULT apartamento_do_chamador() {
  APTTYPE apartamento = APTTYPE_CURRENT;
  APTTYPEQUALIFIER qualificador = APTTYPEQUALIFIER_NONE;
  if (FAILED(::CoGetApartmentType(&apartamento, &qualificador))) {
    return CO_E_NOTINITIALIZED;
  }
  return apartamento == APTTYPE_STA || apartamento == APTTYPE_MAINSTA ? S_OK : RPC_E_CHANGED_MODE;
}

// The runtime's side of the contract for one test, on the test's thread: what it delivers
// waits in the message loop, and what the program did against the contract is kept.
class runtime_falso {
 public:
  runtime_falso() : thread_(::GetCurrentThreadId()) {
    static const bool registrada = [] {
      WNDCLASSW classe{};
      classe.lpfnWndProc = &runtime_falso::procedimento;
      classe.hInstance = ::GetModuleHandleW(nullptr);
      classe.lpszClassName = L"norva-runtime-falso";
      return ::RegisterClassW(&classe) != 0;
    }();
    static_cast<void>(registrada);
    janela_ = ::CreateWindowExW(0, L"norva-runtime-falso", L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ::SetWindowLongPtrW(janela_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    atual_() = this;
  }
  runtime_falso(const runtime_falso&) = delete;
  runtime_falso& operator=(const runtime_falso&) = delete;
  // What still waits is never delivered: the fakes it names may be gone.
  ~runtime_falso() {
    fila_.clear();
    ::DestroyWindow(janela_);
    atual_() = nullptr;
    for (const auto& v : violacoes) {
      ADD_FAILURE() << "contrato do WebView2: " << v;
    }
  }
  static runtime_falso* atual() { return atual_(); }

  // "Threading model for WebView2 apps", Thread safety: requests into WebView2 must be made on
  // the UI thread that created it.
  bool da_thread_certa(const char* metodo) {
    if (::GetCurrentThreadId() == thread_) {
      return true;
    }
    violacoes.push_back(std::string{metodo} + " chamado de outra thread");
    return false;
  }

  // "Threading model for WebView2 apps": every callback occurs on the UI thread, through its
  // message pump, after the call that caused it has returned.
  void postar(std::function<void()> entrega) {
    fila_.push_back(std::move(entrega));
    ::PostMessageW(janela_, WM_APP, 0, 0);
  }
  // The program's message loop, until nothing waits. Run inside a handler, it is a nested
  // loop, as ShellExecuteW or a dialog would run: "Threading model for WebView2 apps",
  // Reentrancy, says to post such work to run after the handler returns.
  void bombear() {
    if (entregando_ > 0) {
      violacoes.emplace_back("laço de mensagens aninhado dentro de um manipulador");
    }
    MSG mensagem{};
    while (::PeekMessageW(&mensagem, nullptr, 0, 0, PM_REMOVE) != 0) {
      ::TranslateMessage(&mensagem);
      ::DispatchMessageW(&mensagem);
    }
  }
  std::vector<std::string> violacoes;

 private:
  static runtime_falso*& atual_() {
    static runtime_falso* r = nullptr;
    return r;
  }
  static LRESULT CALLBACK procedimento(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
    auto* r = reinterpret_cast<runtime_falso*>(::GetWindowLongPtrW(janela, GWLP_USERDATA));
    if (mensagem == WM_APP && r != nullptr) {
      r->entregar();
      return 0;
    }
    return ::DefWindowProcW(janela, mensagem, w, l);
  }
  void entregar() {
    if (fila_.empty()) {
      return;
    }
    auto entrega = std::move(fila_.front());
    fila_.pop_front();
    // "Threading model for WebView2 apps", Reentrancy: callbacks run serially; a handler
    // that runs a nested message loop or modal UI gets the next one inside it, which
    // WebView2 does not support.
    if (entregando_ > 0) {
      violacoes.emplace_back("um manipulador rodou um laço de mensagens aninhado (reentrada)");
    }
    ++entregando_;
    entrega();
    --entregando_;
  }
  DWORD thread_;
  HWND janela_ = nullptr;
  std::deque<std::function<void()>> fila_;
  int entregando_ = 0;
};

// A call into a fake: refused from another thread, and (reference of
// ICoreWebView2Controller::Close) refused once its view is closed: "after Close, all methods
// fail". Both break the contract.
inline HRESULT conferir_chamada(const char* metodo, bool fechada) {
  auto* r = runtime_falso::atual();
  if (r == nullptr) {
    return S_OK;
  }
  if (!r->da_thread_certa(metodo)) {
    return RPC_E_WRONG_THREAD;
  }
  if (fechada) {
    r->violacoes.push_back(std::string{metodo} + " depois de Close");
    return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
  }
  return S_OK;
}

// IUnknown over `Base`, answering for the IIDs of its chain that the test names.
template <class Base>
class falso : public Base {
 public:
  explicit falso(std::initializer_list<const IID*> iids) : iids_(iids) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID pedido, void** saida) override {
    for (const IID* iid : iids_) {
      if (IsEqualIID(pedido, *iid)) {
        *saida = static_cast<Base*>(this);
        AddRef();
        return S_OK;
      }
    }
    *saida = nullptr;
    return E_NOINTERFACE;
  }
  falso(const falso&) = delete;
  falso& operator=(const falso&) = delete;
  // Every reference that the program took is given back by the time the fake goes, and none
  // twice: COM's rules for the objects the runtime hands out.
  ~falso() override {
    if (referencias != 1) {
      ADD_FAILURE() << typeid(Base).name() << ": " << static_cast<long>(referencias) - 1
                    << " referência(s) do programa ao fim (vazou se > 0, liberada demais se < 0)";
    }
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++referencias; }
  ULONG STDMETHODCALLTYPE Release() override {
    if (referencias <= 1) {
      ADD_FAILURE() << typeid(Base).name() << ": Release sem referência do programa";
    }
    return --referencias;
  }
  ULONG referencias = 1;

 private:
  std::vector<const IID*> iids_;
};

struct inicio_falso : falso<base_falsaICoreWebView2NavigationStartingEventArgs> {
  inicio_falso(std::string u, UINT64 i, bool r = false)
      : falso({&IID_IUnknown, &IID_ICoreWebView2NavigationStartingEventArgs}),
        uri(std::move(u)),
        id(i),
        redirecionamento(r) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* saida) override {
    *saida = texto_do_runtime(uri);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* saida) override {
    *saida = redirecionamento ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* saida) override {
    *saida = id;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* saida) override {
    *saida = gesto ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL valor) override {
    cancelada = valor != FALSE;
    return S_OK;
  }
  std::string uri;
  UINT64 id;
  bool redirecionamento;
  bool cancelada = false;
  bool gesto = false;
};

// A DevTools event as the receiver hands it (reference of
// ICoreWebView2DevToolsProtocolEventReceivedEventArgs: ParameterObjectAsJson is the event's
// "params" object, a text the caller frees with CoTaskMemFree).
struct evento_do_devtools_falso
    : falso<base_falsaICoreWebView2DevToolsProtocolEventReceivedEventArgs> {
  explicit evento_do_devtools_falso(std::string p)
      : falso({&IID_IUnknown, &IID_ICoreWebView2DevToolsProtocolEventReceivedEventArgs}),
        parametros(std::move(p)) {}
  HRESULT STDMETHODCALLTYPE get_ParameterObjectAsJson(LPWSTR* saida) override {
    *saida = texto_do_runtime(parametros);
    return S_OK;
  }
  std::string parametros;
};

struct conteudo_falso : falso<base_falsaICoreWebView2ContentLoadingEventArgs> {
  conteudo_falso(UINT64 i, bool erro)
      : falso({&IID_IUnknown, &IID_ICoreWebView2ContentLoadingEventArgs}),
        id(i),
        pagina_de_erro(erro) {}
  HRESULT STDMETHODCALLTYPE get_IsErrorPage(BOOL* saida) override {
    *saida = pagina_de_erro ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* saida) override {
    *saida = id;
    return S_OK;
  }
  UINT64 id;
  bool pagina_de_erro;
};

struct mudanca_falsa : falso<base_falsaICoreWebView2SourceChangedEventArgs> {
  explicit mudanca_falsa(bool novo)
      : falso({&IID_IUnknown, &IID_ICoreWebView2SourceChangedEventArgs}), novo_documento(novo) {}
  HRESULT STDMETHODCALLTYPE get_IsNewDocument(BOOL* saida) override {
    *saida = novo_documento ? TRUE : FALSE;
    return S_OK;
  }
  bool novo_documento;
};

struct fim_falso : falso<base_falsaICoreWebView2NavigationCompletedEventArgs> {
  fim_falso(UINT64 i, bool s,
            COREWEBVIEW2_WEB_ERROR_STATUS e = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN)
      : falso({&IID_IUnknown, &IID_ICoreWebView2NavigationCompletedEventArgs}),
        id(i),
        sucesso(s),
        estado(e) {}
  HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* saida) override {
    *saida = sucesso ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* saida) override {
    *saida = estado;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* saida) override {
    *saida = id;
    return S_OK;
  }
  UINT64 id;
  bool sucesso;
  COREWEBVIEW2_WEB_ERROR_STATUS estado;
};

// Reference of ICoreWebView2Deferral: the runtime acts on the event's answer once Complete runs.
struct adiamento_falso : falso<base_falsaICoreWebView2Deferral> {
  adiamento_falso() : falso({&IID_IUnknown, &IID_ICoreWebView2Deferral}) {}
  HRESULT STDMETHODCALLTYPE Complete() override {
    if (completo) {
      return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    }
    completo = true;
    if (ao_completar) {
      ao_completar();
    }
    return S_OK;
  }
  bool completo = false;
  std::function<void()> ao_completar;
};

// Reference of ICoreWebView2FrameInfo and ICoreWebView2FrameInfo2: a frame's name, its
// document's address, its kind and its parent (none for the main frame).
struct quadro_falso : falso<base_falsaICoreWebView2FrameInfo2> {
  quadro_falso(std::string n, std::string f, COREWEBVIEW2_FRAME_KIND k)
      : falso({&IID_IUnknown, &IID_ICoreWebView2FrameInfo, &IID_ICoreWebView2FrameInfo2}),
        nome(std::move(n)),
        fonte(std::move(f)),
        tipo(k) {}
  HRESULT STDMETHODCALLTYPE get_Name(LPWSTR* saida) override {
    *saida = texto_do_runtime(nome);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* saida) override {
    *saida = texto_do_runtime(fonte);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_FrameKind(COREWEBVIEW2_FRAME_KIND* saida) override {
    *saida = tipo;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_ParentFrameInfo(ICoreWebView2FrameInfo** saida) override {
    *saida = nullptr;
    if (tipo == COREWEBVIEW2_FRAME_KIND_MAIN_FRAME) {
      return S_OK;
    }
    pai.AddRef();
    *saida = &pai;
    return S_OK;
  }
  std::string nome;
  std::string fonte;
  COREWEBVIEW2_FRAME_KIND tipo;
  // Whoever the parent is, it is a frame of the page.
  struct pai_falso : falso<base_falsaICoreWebView2FrameInfo2> {
    pai_falso() : falso({&IID_IUnknown, &IID_ICoreWebView2FrameInfo}) {}
  } pai;
};

// Who asked for a window: whether a gesture of the user started it, and the frame it came from
// (none: the runtime does not name it, as before ICoreWebView2NewWindowRequestedEventArgs3).
struct origem_da_janela {
  bool do_usuario = false;
  struct quadro {
    std::string nome;
    std::string fonte;
    COREWEBVIEW2_FRAME_KIND tipo = COREWEBVIEW2_FRAME_KIND_MAIN_FRAME;
  };
  std::optional<quadro> de;
  // window.open's width and height, when it named them.
  std::optional<SIZE> tamanho;
};

// Reference of ICoreWebView2WindowFeatures: HasSize, then Width and Height, of window.open's
// features.
struct recursos_falsos : falso<base_falsaICoreWebView2WindowFeatures> {
  explicit recursos_falsos(std::optional<SIZE> t)
      : falso({&IID_IUnknown, &IID_ICoreWebView2WindowFeatures}), tamanho(t) {}
  HRESULT STDMETHODCALLTYPE get_HasSize(BOOL* saida) override {
    *saida = tamanho ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Width(UINT32* saida) override {
    *saida = tamanho ? static_cast<UINT32>(tamanho->cx) : 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Height(UINT32* saida) override {
    *saida = tamanho ? static_cast<UINT32>(tamanho->cy) : 0;
    return S_OK;
  }
  std::optional<SIZE> tamanho;
};

// The top-level document of a hub page, after the user's click.
inline origem_da_janela clique_no_hub() {
  return {
      true,
      origem_da_janela::quadro{"", "https://hub.norva.com.br/", COREWEBVIEW2_FRAME_KIND_MAIN_FRAME},
      std::nullopt};
}

// Reference of ICoreWebView2NewWindowRequestedEventArgs: IsUserInitiated for a request that a
// user gesture started; put_NewWindow takes a view of the opener's environment that has not
// navigated, once, before the runtime has acted on the request (at the handler's return, or at
// the deferral's Complete); Handled without a window gives the opener a window that never
// loads. The reference names no error code for a refused view: E_INVALIDARG here, and
// ERROR_INVALID_STATE for a request already acted on or already given a view.
// Args3's OriginalSourceFrameInfo names the frame that asked.
struct nova_janela_falsa : falso<base_falsaICoreWebView2NewWindowRequestedEventArgs3> {
  explicit nova_janela_falsa(std::string u, origem_da_janela o = {})
      : falso({&IID_IUnknown, &IID_ICoreWebView2NewWindowRequestedEventArgs,
               &IID_ICoreWebView2NewWindowRequestedEventArgs2,
               &IID_ICoreWebView2NewWindowRequestedEventArgs3}),
        uri(std::move(u)),
        origem(std::move(o)),
        recursos(origem.tamanho) {
    if (origem.de) {
      quadro.emplace(origem.de->nome, origem.de->fonte, origem.de->tipo);
    }
  }
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** saida) override {
    if (resolvida) {
      return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    }
    adiada = true;
    adiamento.AddRef();
    *saida = &adiamento;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* saida) override {
    *saida = texto_do_runtime(uri);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_WindowFeatures(ICoreWebView2WindowFeatures** saida) override {
    recursos.AddRef();
    *saida = &recursos;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* saida) override {
    *saida = origem.do_usuario ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_OriginalSourceFrameInfo(ICoreWebView2FrameInfo** saida) override {
    if (!quadro) {
      *saida = nullptr;
      return E_NOTIMPL;
    }
    quadro->AddRef();
    *saida = &*quadro;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL valor) override {
    if (resolvida) {
      return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    }
    tratada = valor != FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_NewWindow(ICoreWebView2* web) override {
    if (resolvida || janela_dada) {
      recusas.emplace_back("depois de resolvida ou dada");
      return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    }
    if (web == nullptr) {
      return E_POINTER;
    }
    if (const HRESULT r = aceitar ? aceitar(web) : S_OK; FAILED(r)) {
      return r;
    }
    web->AddRef();
    dada = web;
    janela_dada = true;
    return S_OK;
  }
  ~nova_janela_falsa() override {
    if (dada != nullptr) {
      dada->Release();
    }
  }
  nova_janela_falsa(const nova_janela_falsa&) = delete;
  nova_janela_falsa& operator=(const nova_janela_falsa&) = delete;
  std::string uri;
  origem_da_janela origem;
  recursos_falsos recursos;
  std::optional<quadro_falso> quadro;
  bool adiada = false;
  adiamento_falso adiamento;
  bool tratada = false;
  bool janela_dada = false;
  // The runtime has acted on the request.
  bool resolvida = false;
  ICoreWebView2* dada = nullptr;
  // The opener's check of a view given to it; refusals that were not about the view.
  std::function<HRESULT(ICoreWebView2*)> aceitar;
  std::vector<std::string> recusas;
};

struct esquema_externo_falso : falso<base_falsaICoreWebView2LaunchingExternalUriSchemeEventArgs> {
  esquema_externo_falso()
      : falso({&IID_IUnknown, &IID_ICoreWebView2LaunchingExternalUriSchemeEventArgs}) {}
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL valor) override {
    cancelado = valor != FALSE;
    return S_OK;
  }
  bool cancelado = false;
};

// Reference of ICoreWebView2PermissionRequestedEventArgs: State starts at DEFAULT, and what it
// holds when the handlers return is what the runtime does. Reference of
// ICoreWebView2PermissionRequestedEventArgs3: SavesInProfile starts TRUE, so that a state set
// in the handler is kept in the profile and answers later requests of that origin and kind.
struct permissao_falsa : falso<base_falsaICoreWebView2PermissionRequestedEventArgs3> {
  permissao_falsa(std::string u, COREWEBVIEW2_PERMISSION_KIND k)
      : falso({&IID_IUnknown, &IID_ICoreWebView2PermissionRequestedEventArgs,
               &IID_ICoreWebView2PermissionRequestedEventArgs2,
               &IID_ICoreWebView2PermissionRequestedEventArgs3}),
        uri(std::move(u)),
        tipo(k) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* saida) override {
    *saida = texto_do_runtime(uri);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_PermissionKind(COREWEBVIEW2_PERMISSION_KIND* saida) override {
    *saida = tipo;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_State(COREWEBVIEW2_PERMISSION_STATE* saida) override {
    *saida = estado;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_State(COREWEBVIEW2_PERMISSION_STATE valor) override {
    if (valor != COREWEBVIEW2_PERMISSION_STATE_DEFAULT &&
        valor != COREWEBVIEW2_PERMISSION_STATE_ALLOW &&
        valor != COREWEBVIEW2_PERMISSION_STATE_DENY) {
      return E_INVALIDARG;
    }
    estado = valor;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_SavesInProfile(BOOL* saida) override {
    *saida = guarda_no_perfil ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_SavesInProfile(BOOL valor) override {
    guarda_no_perfil = valor != FALSE;
    return S_OK;
  }
  std::string uri;
  COREWEBVIEW2_PERMISSION_KIND tipo;
  COREWEBVIEW2_PERMISSION_STATE estado = COREWEBVIEW2_PERMISSION_STATE_DEFAULT;
  bool guarda_no_perfil = true;
};

struct operacao_de_download_falsa : falso<base_falsaICoreWebView2DownloadOperation> {
  explicit operacao_de_download_falsa(std::string u)
      : falso({&IID_IUnknown, &IID_ICoreWebView2DownloadOperation}), uri(std::move(u)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* saida) override {
    *saida = texto_do_runtime(uri);
    return S_OK;
  }
  std::string uri;
};

// Reference of ICoreWebView2DownloadStartingEventArgs: Cancel starts FALSE and Handled FALSE;
// a download still not cancelled when the handlers return goes on (with the runtime's own
// dialog unless handled); a cancelled one shows no dialog whatever Handled holds.
struct download_falso : falso<base_falsaICoreWebView2DownloadStartingEventArgs> {
  explicit download_falso(std::string u)
      : falso({&IID_IUnknown, &IID_ICoreWebView2DownloadStartingEventArgs}),
        operacao(std::move(u)) {}
  HRESULT STDMETHODCALLTYPE get_DownloadOperation(ICoreWebView2DownloadOperation** saida) override {
    operacao.AddRef();
    *saida = &operacao;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* saida) override {
    *saida = cancelado ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL valor) override {
    cancelado = valor != FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* saida) override {
    *saida = tratado ? TRUE : FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL valor) override {
    tratado = valor != FALSE;
    return S_OK;
  }
  operacao_de_download_falsa operacao;
  bool cancelado = false;
  bool tratado = false;
};

struct queda_falsa : falso<base_falsaICoreWebView2ProcessFailedEventArgs> {
  explicit queda_falsa(COREWEBVIEW2_PROCESS_FAILED_KIND k)
      : falso({&IID_IUnknown, &IID_ICoreWebView2ProcessFailedEventArgs}), tipo(k) {}
  HRESULT STDMETHODCALLTYPE
  get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* saida) override {
    *saida = tipo;
    return S_OK;
  }
  COREWEBVIEW2_PROCESS_FAILED_KIND tipo;
};

// A message as the runtime delivers it: a string, or (`texto` empty) something else.
struct mensagem_falsa : falso<base_falsaICoreWebView2WebMessageReceivedEventArgs> {
  mensagem_falsa(std::string f, std::optional<std::string> t)
      : falso({&IID_IUnknown, &IID_ICoreWebView2WebMessageReceivedEventArgs}),
        fonte(std::move(f)),
        texto(std::move(t)) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* saida) override {
    *saida = texto_do_runtime(fonte);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE TryGetWebMessageAsString(LPWSTR* saida) override {
    if (!texto) {
      *saida = nullptr;
      return E_INVALIDARG;
    }
    *saida = texto_do_runtime(*texto);
    return S_OK;
  }
  std::string fonte;
  std::optional<std::string> texto;
};

struct perfil_falso : falso<base_falsaICoreWebView2Profile2> {
  perfil_falso() : falso({&IID_IUnknown, &IID_ICoreWebView2Profile, &IID_ICoreWebView2Profile2}) {}
  HRESULT STDMETHODCALLTYPE
  ClearBrowsingDataAll(ICoreWebView2ClearBrowsingDataCompletedHandler* fim) override {
    ++limpezas;
    // The runtime answers later; nothing waits for it.
    return fim != nullptr ? S_OK : E_POINTER;
  }
  int limpezas = 0;
};

// A view's settings: what was set, and nothing for what was not.
struct ajustes_falsos : falso<base_falsaICoreWebView2Settings3> {
  ajustes_falsos()
      : falso({&IID_IUnknown, &IID_ICoreWebView2Settings, &IID_ICoreWebView2Settings2,
               &IID_ICoreWebView2Settings3}) {}
  HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL valor) override {
    barra_de_status = valor != FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AreDefaultContextMenusEnabled(BOOL valor) override {
    menus_de_contexto = valor != FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL valor) override {
    zoom = valor != FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AreBrowserAcceleratorKeysEnabled(BOOL valor) override {
    teclas_do_navegador = valor != FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_UserAgent(LPCWSTR valor) override {
    agente = utf16_para_utf8(valor).value_or("");
    return S_OK;
  }
  std::optional<bool> barra_de_status;
  std::optional<bool> menus_de_contexto;
  std::optional<bool> zoom;
  std::optional<bool> teclas_do_navegador;
  std::optional<std::string> agente;
};

struct pedido_falso : falso<base_falsaICoreWebView2WebResourceRequest> {
  explicit pedido_falso(std::string u)
      : falso({&IID_IUnknown, &IID_ICoreWebView2WebResourceRequest}), uri(std::move(u)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* saida) override {
    if (sem_uri) {
      *saida = nullptr;
      return E_FAIL;
    }
    *saida = texto_do_runtime(uri);
    return S_OK;
  }
  std::string uri;
  bool sem_uri = false;
};

struct resposta_falsa : falso<base_falsaICoreWebView2WebResourceResponse> {
  resposta_falsa() : falso({&IID_IUnknown, &IID_ICoreWebView2WebResourceResponse}) {}
  int status = 0;
  std::string razao;
  std::string cabecalhos;
  std::string corpo;
};

struct recurso_falso : falso<base_falsaICoreWebView2WebResourceRequestedEventArgs> {
  explicit recurso_falso(std::string uri)
      : falso({&IID_IUnknown, &IID_ICoreWebView2WebResourceRequestedEventArgs}),
        pedido(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** saida) override {
    if (sem_pedido) {
      *saida = nullptr;
      return E_FAIL;
    }
    pedido.AddRef();
    *saida = &pedido;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* r) override {
    resposta = static_cast<resposta_falsa*>(r);
    return S_OK;
  }
  pedido_falso pedido;
  bool sem_pedido = false;
  resposta_falsa* resposta = nullptr;
};

// A custom scheme as the environment was created with it.
struct esquema_registrado {
  std::string nome;
  bool seguro = false;
  std::vector<std::string> origens_permitidas;
  bool com_autoridade = false;
};

// Reference of ICoreWebView2CustomSchemeRegistration: the registrations are read when the
// environment is created and are immutable for the life of its browser process; what the
// options hold later changes nothing. Reference of ICoreWebView2EnvironmentOptions4: the array
// and each registration in it are the caller's to free and release.
inline std::vector<esquema_registrado> registros_do_ambiente(ICoreWebView2EnvironmentOptions* o) {
  std::vector<esquema_registrado> lidos;
  ICoreWebView2EnvironmentOptions4* o4 = nullptr;
  if (o == nullptr ||
      FAILED(
          o->QueryInterface(IID_ICoreWebView2EnvironmentOptions4, reinterpret_cast<void**>(&o4))) ||
      o4 == nullptr) {
    return lidos;
  }
  UINT32 quantos = 0;
  ICoreWebView2CustomSchemeRegistration** registros = nullptr;
  if (SUCCEEDED(o4->GetCustomSchemeRegistrations(&quantos, &registros))) {
    for (UINT32 i = 0; i < quantos; ++i) {
      auto* r = registros[i];
      esquema_registrado e;
      LPWSTR nome = nullptr;
      if (SUCCEEDED(r->get_SchemeName(&nome)) && nome != nullptr) {
        e.nome = utf16_para_utf8(nome).value_or("");
        ::CoTaskMemFree(nome);
      }
      BOOL valor = FALSE;
      e.seguro = SUCCEEDED(r->get_TreatAsSecure(&valor)) && valor != FALSE;
      valor = FALSE;
      e.com_autoridade = SUCCEEDED(r->get_HasAuthorityComponent(&valor)) && valor != FALSE;
      UINT32 quantas = 0;
      LPWSTR* origens = nullptr;
      if (SUCCEEDED(r->GetAllowedOrigins(&quantas, &origens))) {
        for (UINT32 j = 0; j < quantas; ++j) {
          e.origens_permitidas.push_back(utf16_para_utf8(origens[j]).value_or(""));
          ::CoTaskMemFree(origens[j]);
        }
        ::CoTaskMemFree(origens);
      }
      r->Release();
      lidos.push_back(std::move(e));
    }
    ::CoTaskMemFree(registros);
  }
  o4->Release();
  return lidos;
}

// Reference of ICoreWebView2CustomSchemeRegistration: the registrations are checked when the
// environment is created, and a list that names a scheme twice fails the creation
// (E_INVALIDARG, as the API's own review gives it).
inline HRESULT conferir_registros(const std::vector<esquema_registrado>& registros) {
  for (std::size_t i = 0; i < registros.size(); ++i) {
    if (registros[i].nome.empty()) {
      return E_INVALIDARG;
    }
    for (std::size_t j = i + 1; j < registros.size(); ++j) {
      if (registros[i].nome == registros[j].nome) {
        return E_INVALIDARG;
      }
    }
  }
  return S_OK;
}

// Reference of AddWebResourceRequestedFilter (and of AllowedOrigins, which matches the same
// way): `*` stands for any run of characters, `?` for one character or none.
inline bool casa_com_curinga(std::string_view padrao, std::string_view texto) {
  if (padrao.empty()) {
    return texto.empty();
  }
  if (padrao.front() == '*') {
    for (std::size_t i = 0; i <= texto.size(); ++i) {
      if (casa_com_curinga(padrao.substr(1), texto.substr(i))) {
        return true;
      }
    }
    return false;
  }
  if (padrao.front() == '?') {
    return casa_com_curinga(padrao.substr(1), texto) ||
           (!texto.empty() && casa_com_curinga(padrao.substr(1), texto.substr(1)));
  }
  return !texto.empty() && padrao.front() == texto.front() &&
         casa_com_curinga(padrao.substr(1), texto.substr(1));
}

// Who asks for a resource, as COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS tells them apart.
enum class fonte_do_pedido {
  documento,
  quadro_de_outra_origem,
  worker_compartilhado,
  service_worker
};

// A DevTools method as the view was asked it.
struct chamada_do_devtools {
  std::string metodo;
  std::string parametros;
};

// A view: its source, and what it was asked to post, run and load. DevTools methods answer
// later, as the runtime's do: each waits until the test gives its answer.
struct visao_falsa : falso<base_falsaICoreWebView2_22> {
  explicit visao_falsa(std::string f = "")
      : falso({&IID_IUnknown, &IID_ICoreWebView2, &IID_ICoreWebView2_4, &IID_ICoreWebView2_13,
               &IID_ICoreWebView2_22}),
        fonte(std::move(f)) {}
  // A runtime older than ICoreWebView2_22 (reference of ICoreWebView2_22: WebView2 Win32
  // 1.0.2365.46) does not answer for it.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID pedido, void** saida) override {
    if (sem_interface_22 && IsEqualIID(pedido, IID_ICoreWebView2_22)) {
      *saida = nullptr;
      return E_NOINTERFACE;
    }
    return falso::QueryInterface(pedido, saida);
  }
  bool sem_interface_22 = false;
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* saida) override {
    if (const HRESULT r = conferir("get_Source"); FAILED(r)) {
      return r;
    }
    *saida = texto_do_runtime(fonte);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) override {
    if (const HRESULT r = conferir("PostWebMessageAsJson"); FAILED(r)) {
      return r;
    }
    postadas.push_back(utf16_para_utf8(json).value_or(""));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script,
                                          ICoreWebView2ExecuteScriptCompletedHandler*) override {
    if (const HRESULT r = conferir("ExecuteScript"); FAILED(r)) {
      return r;
    }
    scripts.push_back(utf16_para_utf8(script).value_or(""));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE CallDevToolsProtocolMethod(
      LPCWSTR metodo, LPCWSTR parametros,
      ICoreWebView2CallDevToolsProtocolMethodCompletedHandler* fim) override {
    if (const HRESULT r = conferir("CallDevToolsProtocolMethod"); FAILED(r)) {
      return r;
    }
    devtools.push_back(
        {utf16_para_utf8(metodo).value_or(""), utf16_para_utf8(parametros).value_or("")});
    if (FAILED(recusa_do_devtools)) {
      return recusa_do_devtools;
    }
    if (fim == nullptr) {
      return E_POINTER;
    }
    fim->AddRef();
    sem_resposta.push_back(fim);
    return S_OK;
  }
  // Reference of ICoreWebView2::GetDevToolsProtocolEventReceiver: one receiver for an event
  // name; its handlers are added with a token and taken off with it
  // (add_/remove_DevToolsProtocolEventReceived), and each event reaches them on the UI thread.
  struct receptor_falso : falso<base_falsaICoreWebView2DevToolsProtocolEventReceiver> {
    explicit receptor_falso(visao_falsa* d)
        : falso({&IID_IUnknown, &IID_ICoreWebView2DevToolsProtocolEventReceiver}), dono(d) {}
    HRESULT STDMETHODCALLTYPE
    add_DevToolsProtocolEventReceived(ICoreWebView2DevToolsProtocolEventReceivedEventHandler* h,
                                      EventRegistrationToken* marca) override {
      return dono->guardar("DevToolsProtocolEventReceived", dono->ao_chamar_vinculo, h, marca);
    }
    HRESULT STDMETHODCALLTYPE
    remove_DevToolsProtocolEventReceived(EventRegistrationToken marca) override {
      return dono->tirar("DevToolsProtocolEventReceived", marca);
    }
    visao_falsa* dono;
  };
  HRESULT STDMETHODCALLTYPE GetDevToolsProtocolEventReceiver(
      LPCWSTR evento, ICoreWebView2DevToolsProtocolEventReceiver** saida) override {
    if (const HRESULT r = conferir("GetDevToolsProtocolEventReceiver"); FAILED(r)) {
      return r;
    }
    if (utf16_para_utf8(evento).value_or("") != "Runtime.bindingCalled") {
      *saida = nullptr;
      return E_NOTIMPL;
    }
    vinculos.AddRef();
    *saida = &vinculos;
    return S_OK;
  }
  // A script called a binding (Chrome DevTools Protocol, Runtime.bindingCalled: name, payload
  // and the caller's executionContextId): the event comes later through the message loop, as
  // every WebView2 event does.
  void chamar_vinculo(const std::string& parametros) {
    entregar([this, parametros] {
      evento_do_devtools_falso args{parametros};
      invocar(ao_chamar_vinculo, &args);
    });
    bombear();
  }
  // The page's own navigation (a script, a link, a server redirect follows as configured),
  // with the runtime's IsUserInitiated.
  void navegar_pela_pagina(const std::string& endereco, bool gesto) {
    const UINT64 id = ++ultima_navegacao;
    entregar([this, endereco, id, gesto] { iniciar(endereco, id, false, gesto); });
    bombear();
  }
  // Answers the oldest DevTools method still waiting (`resposta` absent: a null text), as the
  // runtime does, and lets its handler go. False when none was waiting.
  bool responder(HRESULT erro, const std::optional<std::string>& resposta) {
    if (sem_resposta.empty()) {
      return false;
    }
    ICoreWebView2CallDevToolsProtocolMethodCompletedHandler* fim = sem_resposta.front();
    sem_resposta.pop_front();
    const std::wstring texto = resposta ? utf8_para_utf16(*resposta) : std::wstring{};
    fim->Invoke(erro, resposta ? texto.c_str() : nullptr);
    fim->Release();
    return true;
  }
  ~visao_falsa() override { fechar(); }
  visao_falsa(const visao_falsa&) = delete;
  visao_falsa& operator=(const visao_falsa&) = delete;
  // Reference of ICoreWebView2Controller::Close: event handlers stop running and the view
  // releases them; what never got an answer is let go too.
  void fechar() {
    if (!fechada) {
      manipuladores_.emplace_back("Close");
    }
    fechada = true;
    remocoes_.clear();
    for (auto* fim : sem_resposta) {
      fim->Release();
    }
    sem_resposta.clear();
    for (auto* fim : scripts_sem_resposta) {
      fim->Release();
    }
    scripts_sem_resposta.clear();
    soltar(ao_iniciar);
    soltar(ao_carregar);
    soltar(ao_mudar);
    soltar(ao_completar);
    soltar(ao_receber);
    soltar(ao_falhar);
    soltar(ao_pedir_janela);
    soltar(ao_pedir_recurso);
    soltar(ao_pedir_permissao);
    soltar(ao_iniciar_download);
    soltar(ao_pedir_fechar);
    soltar(ao_mudar_titulo);
    soltar(ao_chamar_vinculo);
  }
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override {
    if (const HRESULT r = conferir("Navigate"); FAILED(r)) {
      return r;
    }
    navegacoes.push_back(utf16_para_utf8(uri).value_or(""));
    ordem.push_back("navegar " + navegacoes.back());
    if (runtime_falso::atual() != nullptr) {
      const UINT64 id = ++ultima_navegacao;
      depois([this, endereco = navegacoes.back(), id] { iniciar(endereco, id, false); });
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Profile(ICoreWebView2Profile** saida) override {
    if (const HRESULT r = conferir("get_Profile"); FAILED(r)) {
      return r;
    }
    if (!com_perfil) {
      *saida = nullptr;
      return E_NOTIMPL;
    }
    perfil.AddRef();
    *saida = &perfil;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** saida) override {
    if (const HRESULT r = conferir("get_Settings"); FAILED(r)) {
      return r;
    }
    ajustes.AddRef();
    *saida = &ajustes;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script,
      ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* fim) override {
    if (const HRESULT r = conferir("AddScriptToExecuteOnDocumentCreated"); FAILED(r)) {
      return r;
    }
    documento_criado.push_back(utf16_para_utf8(script).value_or(""));
    ordem.emplace_back("script");
    if (fim == nullptr) {
      return E_POINTER;
    }
    fim->AddRef();
    scripts_sem_resposta.push_back(fim);
    textos_sem_resposta.push_back(documento_criado.back());
    return S_OK;
  }
  // Answers every document-created script still waiting, as the runtime does later, each with
  // an id of its own. Reference of AddScriptToExecuteOnDocumentCreated: a script applies to the
  // documents created after its completion handler has run, until it is removed.
  void responder_scripts() {
    while (!scripts_sem_resposta.empty()) {
      auto* fim = scripts_sem_resposta.front();
      scripts_sem_resposta.pop_front();
      std::string texto = std::move(textos_sem_resposta.front());
      textos_sem_resposta.pop_front();
      entregar([this, fim, texto = std::move(texto)] {
        const std::wstring id = L"script-" + std::to_wstring(++ids_de_script_);
        em_vigor[utf16_para_utf8(id).value_or("")] = texto;
        fim->Invoke(S_OK, id.c_str());
        fim->Release();
      });
    }
    bombear();
  }
  // Reference of RemoveScriptToExecuteOnDocumentCreated: the script with that id runs in no
  // document created from then on.
  HRESULT STDMETHODCALLTYPE RemoveScriptToExecuteOnDocumentCreated(LPCWSTR id) override {
    if (const HRESULT r = conferir("RemoveScriptToExecuteOnDocumentCreated"); FAILED(r)) {
      return r;
    }
    em_vigor.erase(utf16_para_utf8(id).value_or(""));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(
      LPCWSTR filtro, COREWEBVIEW2_WEB_RESOURCE_CONTEXT contexto) override {
    if (const HRESULT r = conferir("AddWebResourceRequestedFilter"); FAILED(r)) {
      return r;
    }
    filtros.push_back(utf16_para_utf8(filtro).value_or("") +
                      (contexto == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL ? " todos" : " alguns"));
    // Reference of AddWebResourceRequestedFilter: it does not behave as expected for iframes;
    // reference of ICoreWebView2_22: frames of another origin and workers need source kinds.
    filtros_dados.push_back({utf16_para_utf8(filtro).value_or(""), contexto,
                             COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT, false});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilterWithRequestSourceKinds(
      LPCWSTR filtro, COREWEBVIEW2_WEB_RESOURCE_CONTEXT contexto,
      COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS fontes) override {
    if (const HRESULT r = conferir("AddWebResourceRequestedFilterWithRequestSourceKinds");
        FAILED(r)) {
      return r;
    }
    filtros.push_back(utf16_para_utf8(filtro).value_or("") +
                      (contexto == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL ? " todos" : " alguns") +
                      (fontes == COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL
                           ? " de todas as fontes"
                           : " de algumas fontes"));
    filtros_dados.push_back({utf16_para_utf8(filtro).value_or(""), contexto, fontes, true});
    return S_OK;
  }
  struct filtro_dado {
    std::string padrao;
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT contexto;
    COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS fontes;
    bool com_fontes;
  };
  std::vector<filtro_dado> filtros_dados;
  // The schemes that the view's environment was created with; null for a view outside any
  // environment of the fake's (the layer's event tests), whose navigations request nothing.
  const std::vector<esquema_registrado>* esquemas = nullptr;
  // What went on to the network.
  std::vector<std::string> rede;
  // Each top-level document asked for, as "<address> <what became of it>".
  std::vector<std::string> documentos_pedidos;

  // A resource asked for by `fonte`, with the Origin header `origem` when the request carries
  // one, as the runtime routes it; what became of it: the status it was answered with, "rede",
  // or why it failed. Through the message loop.
  std::string pedir(
      const std::string& endereco, fonte_do_pedido quem = fonte_do_pedido::documento,
      const std::optional<std::string>& origem = std::nullopt,
      COREWEBVIEW2_WEB_RESOURCE_CONTEXT contexto = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH) {
    std::string resultado = "nao entregue";
    entregar([this, endereco, quem, origem, contexto, &resultado] {
      resultado = encaminhar(endereco, quem, origem, contexto);
    });
    bombear();
    return resultado;
  }

  // Reference of ICoreWebView2CustomSchemeRegistration (and the contract's table): a request
  // of a registered scheme reaches WebResourceRequested and nothing else, never the network; a
  // scheme nobody registered is not one the runtime can load; a request of a registered scheme
  // that carries an Origin header goes ahead only when AllowedOrigins matches that origin (the
  // reference asks this of every origin, the scheme's own too, and so does the double).
  // Reference of AddWebResourceRequestedFilter and ICoreWebView2_22: only a filter that
  // matches the address, the resource context and the source raises the event.
  std::string encaminhar(const std::string& endereco, fonte_do_pedido quem,
                         const std::optional<std::string>& origem,
                         COREWEBVIEW2_WEB_RESOURCE_CONTEXT contexto) {
    const std::string esquema = esquema_de(endereco);
    const esquema_registrado* registrado = nullptr;
    if (esquemas != nullptr) {
      for (const auto& e : *esquemas) {
        if (e.nome == esquema) {
          registrado = &e;
        }
      }
    }
    const bool da_web = esquema == "http" || esquema == "https";
    if (registrado == nullptr && !da_web) {
      return "falhou: esquema sem registro";
    }
    if (registrado != nullptr && origem &&
        std::none_of(registrado->origens_permitidas.begin(), registrado->origens_permitidas.end(),
                     [&](const std::string& p) { return casa_com_curinga(p, *origem); })) {
      return "falhou: origem fora da lista";
    }
    const bool filtrado =
        std::any_of(filtros_dados.begin(), filtros_dados.end(), [&](const filtro_dado& f) {
          return casa_com_curinga(f.padrao, endereco) &&
                 (f.contexto == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL || f.contexto == contexto) &&
                 cobre(f, quem);
        });
    if (filtrado) {
      recurso_falso args{endereco};
      invocar(ao_pedir_recurso, &args);
      if (args.resposta != nullptr) {
        return std::to_string(args.resposta->status);
      }
    }
    if (registrado != nullptr) {
      return "falhou: sem resposta";
    }
    rede.push_back(endereco);
    return "rede";
  }
  static bool cobre(const filtro_dado& f, fonte_do_pedido quem) {
    if (!f.com_fontes) {
      return quem == fonte_do_pedido::documento;
    }
    switch (quem) {
      case fonte_do_pedido::documento:
      case fonte_do_pedido::quadro_de_outra_origem:
        return (f.fontes & COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT) != 0;
      case fonte_do_pedido::worker_compartilhado:
        return (f.fontes & COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SHARED_WORKER) != 0;
      case fonte_do_pedido::service_worker:
        return (f.fontes & COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SERVICE_WORKER) != 0;
    }
    return false;
  }
  static std::string esquema_de(const std::string& endereco) {
    std::string esquema = endereco.substr(0, endereco.find(':'));
    std::transform(esquema.begin(), esquema.end(), esquema.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return esquema;
  }
  HRESULT STDMETHODCALLTYPE add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* h,
                                                   EventRegistrationToken* marca) override {
    return guardar("NavigationStarting", ao_iniciar, h, marca);
  }
  HRESULT STDMETHODCALLTYPE add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* h,
                                               EventRegistrationToken* marca) override {
    return guardar("ContentLoading", ao_carregar, h, marca);
  }
  HRESULT STDMETHODCALLTYPE add_SourceChanged(ICoreWebView2SourceChangedEventHandler* h,
                                              EventRegistrationToken* marca) override {
    return guardar("SourceChanged", ao_mudar, h, marca);
  }
  HRESULT STDMETHODCALLTYPE add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* h,
                                                    EventRegistrationToken* marca) override {
    return guardar("NavigationCompleted", ao_completar, h, marca);
  }
  HRESULT STDMETHODCALLTYPE add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* h,
                                                   EventRegistrationToken* marca) override {
    return guardar("WebMessageReceived", ao_receber, h, marca);
  }
  HRESULT STDMETHODCALLTYPE add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* h,
                                              EventRegistrationToken* marca) override {
    return guardar("ProcessFailed", ao_falhar, h, marca);
  }
  HRESULT STDMETHODCALLTYPE add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* h,
                                                   EventRegistrationToken* marca) override {
    return guardar("NewWindowRequested", ao_pedir_janela, h, marca);
  }
  HRESULT STDMETHODCALLTYPE add_WebResourceRequested(
      ICoreWebView2WebResourceRequestedEventHandler* h, EventRegistrationToken* marca) override {
    return guardar("WebResourceRequested", ao_pedir_recurso, h, marca);
  }
  HRESULT STDMETHODCALLTYPE add_PermissionRequested(ICoreWebView2PermissionRequestedEventHandler* h,
                                                    EventRegistrationToken* marca) override {
    return guardar("PermissionRequested", ao_pedir_permissao, h, marca);
  }
  HRESULT STDMETHODCALLTYPE add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler* h,
                                                 EventRegistrationToken* marca) override {
    return guardar("DownloadStarting", ao_iniciar_download, h, marca);
  }
  HRESULT STDMETHODCALLTYPE add_WindowCloseRequested(
      ICoreWebView2WindowCloseRequestedEventHandler* h, EventRegistrationToken* marca) override {
    return guardar("WindowCloseRequested", ao_pedir_fechar, h, marca);
  }
  HRESULT STDMETHODCALLTYPE add_DocumentTitleChanged(
      ICoreWebView2DocumentTitleChangedEventHandler* h, EventRegistrationToken* marca) override {
    return guardar("DocumentTitleChanged", ao_mudar_titulo, h, marca);
  }
  HRESULT STDMETHODCALLTYPE get_DocumentTitle(LPWSTR* saida) override {
    if (const HRESULT r = conferir("get_DocumentTitle"); FAILED(r)) {
      return r;
    }
    *saida = texto_do_runtime(titulo);
    return S_OK;
  }
  // Reference of each remove_* of ICoreWebView2: the handler added with that token is taken off
  // and never called again; the view lets it go.
  HRESULT STDMETHODCALLTYPE remove_NavigationStarting(EventRegistrationToken marca) override {
    return tirar("NavigationStarting", marca);
  }
  HRESULT STDMETHODCALLTYPE remove_ContentLoading(EventRegistrationToken marca) override {
    return tirar("ContentLoading", marca);
  }
  HRESULT STDMETHODCALLTYPE remove_SourceChanged(EventRegistrationToken marca) override {
    return tirar("SourceChanged", marca);
  }
  HRESULT STDMETHODCALLTYPE remove_NavigationCompleted(EventRegistrationToken marca) override {
    return tirar("NavigationCompleted", marca);
  }
  HRESULT STDMETHODCALLTYPE remove_WebMessageReceived(EventRegistrationToken marca) override {
    return tirar("WebMessageReceived", marca);
  }
  HRESULT STDMETHODCALLTYPE remove_ProcessFailed(EventRegistrationToken marca) override {
    return tirar("ProcessFailed", marca);
  }
  HRESULT STDMETHODCALLTYPE remove_NewWindowRequested(EventRegistrationToken marca) override {
    return tirar("NewWindowRequested", marca);
  }
  HRESULT STDMETHODCALLTYPE remove_WebResourceRequested(EventRegistrationToken marca) override {
    return tirar("WebResourceRequested", marca);
  }
  HRESULT STDMETHODCALLTYPE remove_PermissionRequested(EventRegistrationToken marca) override {
    return tirar("PermissionRequested", marca);
  }
  HRESULT STDMETHODCALLTYPE remove_DownloadStarting(EventRegistrationToken marca) override {
    return tirar("DownloadStarting", marca);
  }
  HRESULT STDMETHODCALLTYPE remove_WindowCloseRequested(EventRegistrationToken marca) override {
    return tirar("WindowCloseRequested", marca);
  }
  HRESULT STDMETHODCALLTYPE remove_DocumentTitleChanged(EventRegistrationToken marca) override {
    return tirar("DocumentTitleChanged", marca);
  }
  // window.close() in the page (reference of ICoreWebView2::add_WindowCloseRequested): the
  // runtime asks the host, which closes the view itself.
  void pedir_fechar() {
    entregar([this] { invocar(ao_pedir_fechar, static_cast<IUnknown*>(nullptr)); });
    bombear();
  }
  // The page's title changed.
  void mudar_titulo(std::string novo) {
    entregar([this, novo = std::move(novo)] {
      titulo = novo;
      invocar(ao_mudar_titulo, static_cast<IUnknown*>(nullptr));
    });
    bombear();
  }
  // Raises an event for every handler of it, as the runtime does: with a runtime, through the
  // message loop, and never to a closed view.
  template <class H, class A>
  void disparar(const std::vector<H*>& manipuladores, A* args) {
    entregar([this, &manipuladores, args] {
      if (!fechada) {
        invocar(manipuladores, args);
      }
    });
    bombear();
  }

  // "Navigation events for WebView2 apps": NavigationStarting, then (unless cancelled)
  // SourceChanged, ContentLoading, HistoryChanged, DOMContentLoaded and NavigationCompleted; a
  // redirect raises NavigationStarting again, with IsRedirected, for the same navigation; a
  // cancelled one ends in NavigationCompleted with OPERATION_CANCELED. Each event is a
  // delivery of its own.
  void iniciar(const std::string& endereco, UINT64 id, bool redirecionada, bool gesto = false) {
    inicio_falso args{endereco, id, redirecionada};
    args.gesto = gesto;
    eventos.push_back("NavigationStarting " + endereco + (redirecionada ? " redirecionada" : ""));
    invocar(ao_iniciar, &args);
    if (args.cancelada) {
      depois(
          [this, id] { completar(id, false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED); });
      return;
    }
    if (const auto destino = redirecionamentos.find(endereco); destino != redirecionamentos.end()) {
      depois([this, d = destino->second, id] { iniciar(d, id, true); });
      return;
    }
    // The document itself is a request like any other, and one that fails commits nothing.
    if (esquemas != nullptr) {
      const std::string pedido = encaminhar(endereco, fonte_do_pedido::documento, std::nullopt,
                                            COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT);
      documentos_pedidos.push_back(endereco + " " + pedido);
      if (pedido.starts_with("falhou")) {
        depois([this, id] { completar(id, false, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN); });
        return;
      }
    }
    depois([this, endereco, id] {
      fonte = endereco;
      eventos.emplace_back("SourceChanged");
      mudanca_falsa mudanca{true};
      invocar(ao_mudar, &mudanca);
      depois([this, id] {
        eventos.emplace_back("ContentLoading");
        // The new document runs the scripts in place as it is created.
        documento novo{fonte, {}};
        for (const auto& [id_do_script, texto] : em_vigor) {
          novo.scripts.push_back(texto);
        }
        documentos.push_back(std::move(novo));
        conteudo_falso carregando{id, false};
        invocar(ao_carregar, &carregando);
        depois([this, id] {
          eventos.emplace_back("HistoryChanged");
          depois([this, id] {
            eventos.emplace_back("DOMContentLoaded");
            depois([this, id] { completar(id, true, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN); });
          });
        });
      });
    });
  }
  void completar(UINT64 id, bool sucesso, COREWEBVIEW2_WEB_ERROR_STATUS estado) {
    eventos.emplace_back(std::string{"NavigationCompleted "} + (sucesso ? "ok" : "cancelada"));
    fim_falso fim{id, sucesso, estado};
    invocar(ao_completar, &fim);
  }

  // A page asks for a window (reference of ICoreWebView2NewWindowRequestedEventArgs): with no
  // deferral the runtime acts once the handlers return; under a deferral, once it completes.
  // Left unhandled and with no window given, the runtime opens a popup of its own, which none
  // of the program's handlers hear; a view given to it loads the address then.
  void pedir_janela(const std::string& endereco, origem_da_janela origem = {}) {
    entregar([this, endereco, origem = std::move(origem)] {
      auto args = std::make_shared<nova_janela_falsa>(endereco, origem);
      args->aceitar = [this](ICoreWebView2* web) { return aceitar_janela(web); };
      pedidos_de_janela.push_back(args);
      invocar(ao_pedir_janela, args.get());
      if (args->adiada && !args->adiamento.completo) {
        args->adiamento.ao_completar = [this, a = args.get()] {
          depois([this, a] { resolver_janela(*a); });
        };
        return;
      }
      resolver_janela(*args);
    });
    bombear();
  }
  // A page of `origem` asks for a permission: through the message loop, and the runtime acts on
  // what the handlers left (see permissao_falsa). Kept: "<origin> <kind> padrao|concedida|negada
  // [guardada no perfil]".
  void pedir_permissao(const std::string& origem, COREWEBVIEW2_PERMISSION_KIND tipo) {
    entregar([this, origem, tipo] {
      permissao_falsa args{origem, tipo};
      invocar(ao_pedir_permissao, &args);
      const char* estado = args.estado == COREWEBVIEW2_PERMISSION_STATE_ALLOW  ? "concedida"
                           : args.estado == COREWEBVIEW2_PERMISSION_STATE_DENY ? "negada"
                                                                               : "padrao";
      permissoes.push_back(
          origem + " " + std::to_string(static_cast<int>(tipo)) + " " + estado +
          (args.guarda_no_perfil && args.estado != COREWEBVIEW2_PERMISSION_STATE_DEFAULT
               ? " guardada no perfil"
               : ""));
    });
    bombear();
  }
  // A download starts: "<address> cancelado|segue" once the handlers return.
  void baixar(const std::string& endereco) {
    entregar([this, endereco] {
      download_falso args{endereco};
      invocar(ao_iniciar_download, &args);
      downloads.push_back(endereco + (args.cancelado ? " cancelado" : " segue"));
    });
    bombear();
  }
  void resolver_janela(nova_janela_falsa& args) {
    args.resolvida = true;
    janelas.push_back(args.uri + (args.janela_dada ? " do programa"
                                  : args.tratada   ? " nenhuma"
                                                   : " do runtime"));
    if (args.janela_dada) {
      // The runtime's own hold on the view it was given ends here: the view lives on with
      // its controller.
      auto* nova = static_cast<visao_falsa*>(std::exchange(args.dada, nullptr));
      nova->Release();
      nova->entregar(
          [nova, uri = args.uri] { nova->iniciar(uri, ++nova->ultima_navegacao, false); });
    }
  }
  // put_NewWindow's rule for a view given to a request of this view. Its web contents are
  // replaced: a resource filter added before applies to them no more (the reference says to
  // add them after).
  HRESULT aceitar_janela(ICoreWebView2* web) const {
    auto* nova = static_cast<visao_falsa*>(web);
    if (nova == this || nova->ambiente != ambiente || !nova->navegacoes.empty() ||
        !nova->documentos.empty()) {
      return E_INVALIDARG;
    }
    nova->filtros.clear();
    return S_OK;
  }
  std::string fonte;
  bool fechada = false;
  // The environment that made the view.
  const void* ambiente = nullptr;
  std::string titulo;
  // The runtime follows these: a navigation to the key goes on to the value.
  std::map<std::string, std::string> redirecionamentos;
  // What the runtime raised, in order.
  std::vector<std::string> eventos;
  UINT64 ultima_navegacao = 100;
  // Each window asked for and what became of it: "<address> nenhuma|do programa|do runtime".
  std::vector<std::string> janelas;
  std::vector<std::shared_ptr<nova_janela_falsa>> pedidos_de_janela;
  bool com_perfil = true;
  perfil_falso perfil;
  ajustes_falsos ajustes;
  std::vector<std::string> documento_criado;
  // The document-created scripts in place now, by id.
  std::map<std::string, std::string> em_vigor;
  std::deque<std::string> textos_sem_resposta;
  // Each top-level document the view made, with the document-created scripts that ran in it.
  struct documento {
    std::string endereco;
    std::vector<std::string> scripts;
  };
  std::vector<documento> documentos;
  // "add <event> <token>", "remove <event> <token>" and "Close", in the order they came.
  [[nodiscard]] const std::vector<std::string>& manipuladores() const { return manipuladores_; }
  std::vector<std::string> filtros;
  // Scripts added ("script") and navigations ("navegar <uri>"), in the order asked.
  std::vector<std::string> ordem;
  std::deque<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler*>
      scripts_sem_resposta;
  std::vector<ICoreWebView2NavigationStartingEventHandler*> ao_iniciar;
  std::vector<ICoreWebView2ContentLoadingEventHandler*> ao_carregar;
  std::vector<ICoreWebView2SourceChangedEventHandler*> ao_mudar;
  std::vector<ICoreWebView2NavigationCompletedEventHandler*> ao_completar;
  std::vector<ICoreWebView2WebMessageReceivedEventHandler*> ao_receber;
  std::vector<ICoreWebView2ProcessFailedEventHandler*> ao_falhar;
  std::vector<ICoreWebView2NewWindowRequestedEventHandler*> ao_pedir_janela;
  std::vector<ICoreWebView2WebResourceRequestedEventHandler*> ao_pedir_recurso;
  std::vector<ICoreWebView2DevToolsProtocolEventReceivedEventHandler*> ao_chamar_vinculo;
  receptor_falso vinculos{this};
  std::vector<ICoreWebView2PermissionRequestedEventHandler*> ao_pedir_permissao;
  std::vector<ICoreWebView2DownloadStartingEventHandler*> ao_iniciar_download;
  std::vector<ICoreWebView2WindowCloseRequestedEventHandler*> ao_pedir_fechar;
  std::vector<ICoreWebView2DocumentTitleChangedEventHandler*> ao_mudar_titulo;
  std::vector<std::string> permissoes;
  std::vector<std::string> downloads;
  std::vector<std::string> postadas;
  std::vector<std::string> scripts;
  std::vector<std::string> navegacoes;
  std::vector<chamada_do_devtools> devtools;
  // What CallDevToolsProtocolMethod returns at once; a failure answers nothing later.
  HRESULT recusa_do_devtools = S_OK;
  std::deque<ICoreWebView2CallDevToolsProtocolMethodCompletedHandler*> sem_resposta;

 private:
  HRESULT conferir(const char* metodo) const { return conferir_chamada(metodo, fechada); }
  // A handler taken off while the event is being raised is not called after all.
  template <class H, class A>
  void invocar(const std::vector<H*>& manipuladores, A* args) {
    for (H* h : std::vector<H*>(manipuladores)) {
      if (std::find(manipuladores.begin(), manipuladores.end(), h) != manipuladores.end()) {
        h->Invoke(this, args);
      }
    }
  }
  // With a runtime, later through the message loop and never to a closed view; without one,
  // at once, as the layer's event tests call the translation directly.
  void entregar(std::function<void()> entrega) {
    if (auto* r = runtime_falso::atual()) {
      r->postar([this, entrega = std::move(entrega)] {
        if (!fechada) {
          entrega();
        }
      });
    } else {
      entrega();
    }
  }
  void depois(std::function<void()> passo) { entregar(std::move(passo)); }
  static void bombear() {
    if (auto* r = runtime_falso::atual()) {
      r->bombear();
    }
  }
  template <class H>
  HRESULT guardar(const char* evento, std::vector<H*>& manipuladores, H* h,
                  EventRegistrationToken* marca) {
    if (const HRESULT r = conferir("add_*"); FAILED(r)) {
      return r;
    }
    if (h == nullptr || marca == nullptr) {
      return E_POINTER;
    }
    h->AddRef();
    manipuladores.push_back(h);
    marca->value = ++marcas_;
    manipuladores_.push_back(std::string{"add "} + evento + " " + std::to_string(marca->value));
    remocoes_[marca->value] = [&manipuladores, h] {
      std::erase(manipuladores, h);
      h->Release();
    };
    return S_OK;
  }
  HRESULT tirar(const char* evento, EventRegistrationToken marca) {
    if (const HRESULT r = conferir("remove_*"); FAILED(r)) {
      return r;
    }
    manipuladores_.push_back(std::string{"remove "} + evento + " " + std::to_string(marca.value));
    if (const auto r = remocoes_.find(marca.value); r != remocoes_.end()) {
      auto remover = std::move(r->second);
      remocoes_.erase(r);
      remover();
    }
    return S_OK;
  }
  std::map<INT64, std::function<void()>> remocoes_;
  int ids_de_script_ = 0;
  template <class H>
  static void soltar(std::vector<H*>& manipuladores) {
    for (H* h : manipuladores) {
      h->Release();
    }
    manipuladores.clear();
  }
  INT64 marcas_ = 0;
  std::vector<std::string> manipuladores_;
};

// A controller and the view it hosts: where it was placed, and whether it was shown or closed.
struct controlador_falso : falso<base_falsaICoreWebView2Controller2> {
  controlador_falso()
      : falso({&IID_IUnknown, &IID_ICoreWebView2Controller, &IID_ICoreWebView2Controller2}) {}
  HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR cor) override {
    if (const HRESULT r = conferir("put_DefaultBackgroundColor"); FAILED(r)) {
      return r;
    }
    fundos.push_back((unsigned{cor.A} << 24) | (unsigned{cor.R} << 16) | (unsigned{cor.G} << 8) |
                     unsigned{cor.B});
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** saida) override {
    if (const HRESULT r = conferir("get_CoreWebView2"); FAILED(r)) {
      return r;
    }
    web.AddRef();
    *saida = &web;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT valor) override {
    if (const HRESULT r = conferir("put_Bounds"); FAILED(r)) {
      return r;
    }
    limites = valor;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL valor) override {
    if (const HRESULT r = conferir("put_IsVisible"); FAILED(r)) {
      return r;
    }
    visivel = valor != FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON) override {
    if (const HRESULT r = conferir("MoveFocus"); FAILED(r)) {
      return r;
    }
    ++focos;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override {
    if (const HRESULT r = conferir("NotifyParentWindowPositionChanged"); FAILED(r)) {
      return r;
    }
    ++posicoes_avisadas;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Close() override {
    if (const HRESULT r = conferir("Close"); FAILED(r)) {
      return r;
    }
    fechado = true;
    web.fechar();
    return S_OK;
  }
  visao_falsa web;
  std::optional<RECT> limites;
  // Each default background asked for, as 0xAARRGGBB.
  std::vector<unsigned> fundos;
  bool visivel = false;
  bool fechado = false;
  int focos = 0;
  int posicoes_avisadas = 0;

 private:
  HRESULT conferir(const char* metodo) const { return conferir_chamada(metodo, fechado); }
};

// Makes the controllers when the test says (the runtime answers later), and the responses,
// reading the stream it is given as the runtime would.
struct ambiente_falso : falso<base_falsaICoreWebView2Environment> {
  ambiente_falso() : falso({&IID_IUnknown, &IID_ICoreWebView2Environment}) {}
  ambiente_falso(const ambiente_falso&) = delete;
  ambiente_falso& operator=(const ambiente_falso&) = delete;
  ~ambiente_falso() override {
    for (auto* fim : controladores_pedidos) {
      fim->Release();
    }
  }
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* fim) override {
    if (const HRESULT r = conferir_chamada("CreateCoreWebView2Controller", false); FAILED(r)) {
      return r;
    }
    if (fim == nullptr) {
      return E_POINTER;
    }
    fim->AddRef();
    controladores_pedidos.push_back(fim);
    return S_OK;
  }
  // Answers every controller asked for, in order, with a new one of `controladores`: with a
  // runtime, through the message loop.
  void criar_controladores() {
    auto* r = runtime_falso::atual();
    while (!controladores_pedidos.empty()) {
      auto* fim = controladores_pedidos.front();
      controladores_pedidos.pop_front();
      auto* novo = FAILED(falha_dos_controladores) ? nullptr : &controladores.emplace_back();
      if (novo != nullptr) {
        novo->web.esquemas = &esquemas;
        novo->web.sem_interface_22 = sem_interface_22;
        novo->web.ambiente = this;
        if (ao_criar) {
          ao_criar(*novo);
        }
      }
      auto entrega = [fim, novo, falha = falha_dos_controladores] {
        fim->Invoke(falha, novo);
        fim->Release();
      };
      if (r != nullptr) {
        r->postar(entrega);
      } else {
        entrega();
      }
    }
    if (r != nullptr) {
      r->bombear();
    }
  }
  std::deque<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler*> controladores_pedidos;
  // What the controllers' creation completes with; a failure gives none.
  HRESULT falha_dos_controladores = S_OK;
  // Run on each controller as it is made, before the program has it.
  std::function<void(controlador_falso&)> ao_criar;
  // Stable addresses: each is handed out by pointer.
  std::deque<controlador_falso> controladores;
  HRESULT STDMETHODCALLTYPE
  CreateWebResourceResponse(IStream* fluxo, int status, LPCWSTR razao, LPCWSTR cabecalhos,
                            ICoreWebView2WebResourceResponse** saida) override {
    if (const HRESULT conferida = conferir_chamada("CreateWebResourceResponse", false);
        FAILED(conferida)) {
      return conferida;
    }
    auto& r = respostas.emplace_back();
    r.status = status;
    r.razao = utf16_para_utf8(razao).value_or("");
    r.cabecalhos = utf16_para_utf8(cabecalhos).value_or("");
    char bloco[4096];
    ULONG lidos = 0;
    for (HRESULT lido = S_OK; lido == S_OK;) {
      lido = fluxo->Read(bloco, sizeof bloco, &lidos);
      if (FAILED(lido)) {
        break;
      }
      r.corpo.append(bloco, lidos);
    }
    // An out parameter is a reference of the caller's.
    r.AddRef();
    *saida = &r;
    return S_OK;
  }
  // Stable addresses: a response is handed out by pointer.
  std::deque<resposta_falsa> respostas;
  // What the environment was created with (registros_do_ambiente), for every view it makes.
  std::vector<esquema_registrado> esquemas;
  // Its views are those of a runtime without ICoreWebView2_22.
  bool sem_interface_22 = false;
};

}  // namespace norva::windows::teste
