// The WebView2 environment and the two controllers as one view pair: creation, settings,
// document-created scripts, the embedded pages, and every event handler, registered in one place
// and taken off in one place, each event handed to its translation in eventos_webview2.cpp and
// what the core answers applied here.
#include "plataforma/windows/visoes_webview2.h"

#include <WebView2.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "nucleo.h"
#include "plataforma/windows/adiamento.h"
#include "plataforma/windows/com.h"
#include "plataforma/windows/etapas.h"
#include "plataforma/windows/eventos_webview2.h"
#include "plataforma/windows/janela_avulsa.h"
#include "plataforma/windows/opcoes_do_ambiente.h"
#include "plataforma/windows/paginas.h"
#include "plataforma/windows/utf16.h"
#include "plataforma/windows/webview2.h"

namespace norva::windows {

namespace {

// The Windows user agent of the runtime this shell was made for; the core adds the suffix that
// hub pages look for.
const std::string agente_do_windows{
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
    "Gecko) Chrome/134.0.0.0 Safari/537.36"};

// Everything the layer keeps of one view.
struct visao_webview2 {
  com_ptr<ICoreWebView2Controller> controlador;
  com_ptr<ICoreWebView2> web;
  // How to take off each handler registered on the view, in the order they were registered.
  std::vector<std::function<void()>> remocoes;
  navegacao_da_visao navegacao;
  // The runtime runs a document-created script in every document of the view, whatever its
  // origin: the bridge's script, which holds the view's token, is in place (its id here) only
  // while the view shows the embedded pages or is on its way to one, so that no process that
  // renders another page ever holds the token.
  std::string token;
  std::optional<std::wstring> ponte;
  bool ponte_pedida = false;
  // The token that the script in place, or on its way, carries.
  std::string token_da_ponte;
  bool quer_ponte = true;
  // The script could not be added: embedded pages load without it rather than not at all.
  bool ponte_impossivel = false;
  // An embedded page that waits for the bridge's script to be in place.
  std::optional<std::string> retida;
  // What the core asked before the view was ready.
  std::optional<std::string> endereco_pendente;
  std::optional<RECT> limites;
  int scripts_pendentes = 0;
  bool pronta = false;
  // Counts the view's remakings: what the runtime answers for an earlier view is dropped.
  unsigned geracao = 0;
  // Remade after the browser process died: the core recovers it once it is ready, since until
  // then it has no view to load.
  bool recuperar = false;
};

template <class Args>
std::string endereco_pedido(Args* args) {
  LPWSTR uri = nullptr;
  if (FAILED(args->get_Uri(&uri)) || uri == nullptr) {
    return {};
  }
  auto texto = utf16_para_utf8(uri).value_or(std::string{});
  ::CoTaskMemFree(uri);
  return texto;
}

// ponte-webview2.js with the origin, the token and pages/ponte.js put in.
std::optional<std::string> montar_ponte(const leitor_de_paginas& ler, const std::string& token) {
  const auto molde = ler("/ponte-webview2.js");
  const auto ponte = ler("/ponte.js");
  if (!molde || !ponte) {
    return std::nullopt;
  }
  auto script = script_da_ponte(*molde, token, origem_das_paginas);
  if (!script) {
    return std::nullopt;
  }
  // The bridge object's code goes in last, as code, so nothing in it is taken for a marker.
  constexpr std::string_view marca_da_ponte = "/* __NORVA_PONTE__ */";
  if (const auto pos = script->find(marca_da_ponte); pos != std::string::npos) {
    script->replace(pos, marca_da_ponte.size(), *ponte);
  }
  return script;
}

// The runtime runs a document-created script in every document of the view, frames included:
// the start page's configuration goes on only in the top-level document of the embedded origin.
std::string script_da_configuracao(const nucleo& n) {
  return "if(window===window.top&&window.location.origin===" +
         nlohmann::json(origem_das_paginas.origem()).dump() + "){" +
         script_de_configuracao_da_pagina(n, sistema_da_casca::windows) + "}";
}

// The core's settings of the view; what the engine does by default is left as it is. The
// runtime sends every window a script opens to the new-window hook already.
void ajustar(ICoreWebView2* web, visao v) {
  com_ptr<ICoreWebView2Settings> ajustes;
  if (FAILED(web->get_Settings(ajustes.receber())) || !ajustes) {
    return;
  }
  const auto a = ajustes_de(v);
  ajustes->put_IsStatusBarEnabled(FALSE);
  if (!a.menu_de_contexto) {
    ajustes->put_AreDefaultContextMenusEnabled(FALSE);
  }
  if (!a.zoom_do_motor) {
    ajustes->put_IsZoomControlEnabled(FALSE);
  }
  if (!a.teclas_do_navegador) {
    if (auto a3 = ajustes.como<ICoreWebView2Settings3>(IID_ICoreWebView2Settings3)) {
      a3->put_AreBrowserAcceleratorKeysEnabled(FALSE);
    }
  }
  if (!a.sufixo_do_agente.empty()) {
    if (auto a2 = ajustes.como<ICoreWebView2Settings2>(IID_ICoreWebView2Settings2)) {
      a2->put_UserAgent(
          utf8_para_utf16(agente_do_windows + std::string{a.sufixo_do_agente}).c_str());
    }
  }
}

// What the view shows where its page paints nothing (0xRRGGBB, opaque). The runtime has no
// per-view choice of GPU compositing: the look's other half has nothing to switch here.
void pintar_fundo(const visao_webview2& vw, const aparencia_da_pagina& aparencia) {
  const unsigned cor = aparencia.fundo;
  if (auto c2 = vw.controlador.como<ICoreWebView2Controller2>(IID_ICoreWebView2Controller2)) {
    c2->put_DefaultBackgroundColor(COREWEBVIEW2_COLOR{
        255, static_cast<BYTE>(cor >> 16), static_cast<BYTE>(cor >> 8), static_cast<BYTE>(cor)});
  }
}

template <class Handler, const IID& iid, class F>
com_ptr<Handler> ao(F funcao) {
  return manipular<Handler, iid>(std::move(funcao));
}

// Registers `funcao` through `adicionar` on `alvo` and keeps the token that takes it off again
// through `remover` ("remove_*" of each event in the reference of ICoreWebView2).
template <class Handler, const IID& iid, class Alvo, class Adicionar, class Remover, class F>
void registrar(visao_webview2& vw, const com_ptr<Alvo>& alvo, Adicionar adicionar, Remover remover,
               F funcao) {
  EventRegistrationToken marca{};
  if (!alvo ||
      FAILED((alvo.get()->*adicionar)(ao<Handler, iid>(std::move(funcao)).get(), &marca))) {
    return;
  }
  vw.remocoes.emplace_back([alvo, remover, marca] { (alvo.get()->*remover)(marca); });
}

class visoes_webview2 final : public par_de_visoes {
 public:
  visoes_webview2(criacao_do_ambiente criacao, std::optional<std::wstring> pasta_de_dados,
                  leitor_de_paginas ler)
      : criacao_(std::move(criacao)),
        pasta_de_dados_(std::move(pasta_de_dados)),
        ler_(std::move(ler)) {}
  visoes_webview2(const visoes_webview2&) = delete;
  visoes_webview2& operator=(const visoes_webview2&) = delete;
  ~visoes_webview2() override { destruir(); }

  feito criar(HWND janela, nucleo& n, avisos_da_janela avisos) override {
    janela_ = janela;
    n_ = &n;
    avisos_ = std::move(avisos);
    avulsas_ = std::make_unique<janelas_avulsas>(
        n, janela, ler_, [](ICoreWebView2* web) { ajustar(web, visao::conteudo); });
    for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
      de(v).token = token_da_visao(n, v);
    }
    if (feito criado = criar_ambiente(); !criado.ok()) {
      return criado;
    }
    // Both pages wait for their views; one browser process serves the two.
    const auto cargas = ao_criar_visoes(n);
    static_cast<void>(navegar(visao::conteudo, cargas.conteudo));
    if (cargas.barra) {
      static_cast<void>(navegar(visao::barra_de_titulo, *cargas.barra));
    }
    return sucesso();
  }

  [[nodiscard]] bool existe(visao v) const override { return de(v).pronta; }

  feito navegar(visao v, std::string_view endereco) override {
    auto& vw = de(v);
    if (vw.pronta) {
      return windows::navegar(vw.web.get(), endereco);
    }
    if (falhou_) {
      return falha{std::string{textos::webview_ausente}};
    }
    vw.endereco_pendente = std::string{endereco};
    return sucesso();
  }

  feito executar_script(visao v, std::string_view script) override {
    if (!de(v).pronta) {
      return falha{std::string{textos::webview_ausente}};
    }
    return windows::executar_script(de(v).web.get(), script);
  }

  feito executar_script_isolado(visao v, std::string_view script) override {
    if (!de(v).pronta) {
      return falha{std::string{textos::webview_ausente}};
    }
    return windows::executar_script_isolado(de(v).web.get(), script);
  }

  void entregar_evento(visao v, std::string_view evento, std::string_view carga) override {
    if (de(v).pronta) {
      de(v).web->PostWebMessageAsJson(utf8_para_utf16(mensagem_de_evento(evento, carga)).c_str());
    }
  }

  void posicionar(visao v, const RECT& limites) override {
    auto& vw = de(v);
    vw.limites = limites;
    if (vw.controlador) {
      vw.controlador->put_Bounds(limites);
    }
  }

  // Reference of ICoreWebView2Controller: focus goes into a view only through MoveFocus, and
  // the host calls NotifyParentWindowPositionChanged when its window moves.
  void focar(visao v) override {
    if (de(v).pronta) {
      de(v).controlador->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    }
  }

  void avisar_movimento() override {
    for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
      if (de(v).controlador) {
        de(v).controlador->NotifyParentWindowPositionChanged();
      }
    }
  }

  void limpar_dados_de_navegacao(visao v) override {
    if (de(v).pronta) {
      windows::limpar_dados_de_navegacao(de(v).web.get());
    }
  }

  void destruir() override {
    desligar();
    fechar_visoes();
  }

 private:
  visao_webview2& de(visao v) { return v == visao::barra_de_titulo ? barra_ : conteudo_; }
  [[nodiscard]] const visao_webview2& de(visao v) const {
    return v == visao::barra_de_titulo ? barra_ : conteudo_;
  }

  // The runtime was found before the views were asked for: whatever fails now is a runtime that
  // would not start, told with its code.
  void falhar(HRESULT codigo) {
    if (std::exchange(falhou_, true)) {
      return;
    }
    if (avisos_.ao_falhar) {
      avisos_.ao_falhar(texto_runtime_falhou(codigo));
    }
  }

  feito criar_ambiente() {
    if (!criacao_) {
      return falha{std::string{textos::carregador_invalido}};
    }
    if (!pasta_de_dados_) {
      return falha{"não foi possível achar a pasta de dados locais do usuário"};
    }
    marcar_etapa("contexto web");
    const HRESULT r = criacao_(nullptr, pasta_de_dados_->c_str(), criar_opcoes_do_ambiente().get(),
                               ao<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                                  IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
                                   [this](HRESULT resultado, ICoreWebView2Environment* ambiente) {
                                     ao_criar_ambiente(resultado, ambiente);
                                     return S_OK;
                                   })
                                   .get());
    if (FAILED(r)) {
      return falha{texto_runtime_falhou(r)};
    }
    return sucesso();
  }

  void ao_criar_ambiente(HRESULT r, ICoreWebView2Environment* ambiente) {
    if (FAILED(r) || ambiente == nullptr) {
      falhar(FAILED(r) ? r : E_POINTER);
      return;
    }
    ambiente_ = com_ptr<ICoreWebView2Environment>::copiar(ambiente);
    marcar_etapa("ambiente criado");
    // The content view's first: its start page is the slowest part of start-up.
    for (const visao v : {visao::conteudo, visao::barra_de_titulo}) {
      const HRESULT pedido = ambiente->CreateCoreWebView2Controller(
          janela_, ao<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                      IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                       [this, v](HRESULT resultado, ICoreWebView2Controller* controlador) {
                         ao_criar_controlador(v, resultado, controlador);
                         return S_OK;
                       })
                       .get());
      if (FAILED(pedido)) {
        falhar(pedido);
        return;
      }
    }
  }

  void ao_criar_controlador(visao v, HRESULT r, ICoreWebView2Controller* controlador) {
    auto& vw = de(v);
    if (FAILED(r) || controlador == nullptr) {
      falhar(FAILED(r) ? r : E_POINTER);
      return;
    }
    vw.controlador = com_ptr<ICoreWebView2Controller>::copiar(controlador);
    marcar_etapa(v == visao::conteudo ? "controlador conteudo" : "controlador barra");
    if (const HRESULT web = controlador->get_CoreWebView2(vw.web.receber());
        FAILED(web) || !vw.web) {
      falhar(FAILED(web) ? web : E_POINTER);
      return;
    }
    ajustar(vw.web.get(), v);
    pintar_fundo(vw, aparencia_inicial(v));
    if (!barra_.web || !conteudo_.web) {
      return;
    }
    ligar();
    for (const visao cada : {visao::conteudo, visao::barra_de_titulo}) {
      auto& c = de(cada);
      if (c.limites) {
        c.controlador->put_Bounds(*c.limites);
      }
      c.controlador->put_IsVisible(TRUE);
      adicionar_scripts(cada);
    }
  }

  // Every handler of both views, each token kept for desligar().
  void ligar() {
    for (const visao v : {visao::conteudo, visao::barra_de_titulo}) {
      ligar(v);
    }
  }

  void ligar(visao v) {
    auto& vw = de(v);
    const com_ptr<ICoreWebView2>& web = vw.web;
    filtrar_as_paginas(web.get());
    registrar<ICoreWebView2WebResourceRequestedEventHandler,
              IID_ICoreWebView2WebResourceRequestedEventHandler>(
        vw, web, &ICoreWebView2::add_WebResourceRequested,
        &ICoreWebView2::remove_WebResourceRequested,
        [this](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
          ao_pedir_recurso(ambiente_.get(), args, ler_);
          return S_OK;
        });
    registrar<ICoreWebView2WebMessageReceivedEventHandler,
              IID_ICoreWebView2WebMessageReceivedEventHandler>(
        vw, web, &ICoreWebView2::add_WebMessageReceived, &ICoreWebView2::remove_WebMessageReceived,
        [this, v](ICoreWebView2* remetente, ICoreWebView2WebMessageReceivedEventArgs* args) {
          ao_receber_mensagem(remetente, args, [this, v](const nlohmann::json& chamada) {
            auto r = norva::ao_receber_mensagem(*n_, mensagem_da_ponte{v, chamada});
            if (avisos_.ao_atender_ponte) {
              avisos_.ao_atender_ponte(v, chamada, r.ok());
            }
            return r;
          });
          return S_OK;
        });
    registrar<ICoreWebView2NavigationStartingEventHandler,
              IID_ICoreWebView2NavigationStartingEventHandler>(
        vw, web, &ICoreWebView2::add_NavigationStarting, &ICoreWebView2::remove_NavigationStarting,
        [this, v](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
          ao_iniciar(v, args);
          return S_OK;
        });
    registrar<ICoreWebView2ContentLoadingEventHandler, IID_ICoreWebView2ContentLoadingEventHandler>(
        vw, web, &ICoreWebView2::add_ContentLoading, &ICoreWebView2::remove_ContentLoading,
        [this, v](ICoreWebView2* remetente, ICoreWebView2ContentLoadingEventArgs* args) {
          aplicar(v, ao_carregar_conteudo(*n_, v, de(v).navegacao, remetente, args));
          return S_OK;
        });
    registrar<ICoreWebView2SourceChangedEventHandler, IID_ICoreWebView2SourceChangedEventHandler>(
        vw, web, &ICoreWebView2::add_SourceChanged, &ICoreWebView2::remove_SourceChanged,
        [this, v](ICoreWebView2* remetente, ICoreWebView2SourceChangedEventArgs* args) {
          ao_mudar_endereco(*n_, v, remetente, args);
          return S_OK;
        });
    registrar<ICoreWebView2NavigationCompletedEventHandler,
              IID_ICoreWebView2NavigationCompletedEventHandler>(
        vw, web, &ICoreWebView2::add_NavigationCompleted,
        &ICoreWebView2::remove_NavigationCompleted,
        [this, v](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) {
          aplicar(v, ao_completar_navegacao(*n_, v, de(v).navegacao, args));
          return S_OK;
        });
    registrar<ICoreWebView2ProcessFailedEventHandler, IID_ICoreWebView2ProcessFailedEventHandler>(
        vw, web, &ICoreWebView2::add_ProcessFailed, &ICoreWebView2::remove_ProcessFailed,
        [this, v](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
          // Closing the views takes their handlers off, this one too: after it has returned.
          if (ao_falhar_processo(*n_, v, args, std::chrono::steady_clock::now())) {
            adiar([this] { recriar(); });
          }
          return S_OK;
        });
    // Permissions and downloads on both views: the title bar's pages get neither.
    registrar<ICoreWebView2PermissionRequestedEventHandler,
              IID_ICoreWebView2PermissionRequestedEventHandler>(
        vw, web, &ICoreWebView2::add_PermissionRequested,
        &ICoreWebView2::remove_PermissionRequested,
        [this](ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs* args) {
          ao_pedir_permissao_da_pagina(*n_, args);
          return S_OK;
        });
    registrar<ICoreWebView2DownloadStartingEventHandler,
              IID_ICoreWebView2DownloadStartingEventHandler>(
        vw, web.como<ICoreWebView2_4>(IID_ICoreWebView2_4), &ICoreWebView2_4::add_DownloadStarting,
        &ICoreWebView2_4::remove_DownloadStarting,
        [this, v](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
          ao_iniciar_download(*n_, v, args);
          return S_OK;
        });
    if (v != visao::conteudo) {
      // The bar opens no window, not even one of the runtime's own.
      registrar<ICoreWebView2NewWindowRequestedEventHandler,
                IID_ICoreWebView2NewWindowRequestedEventHandler>(
          vw, web, &ICoreWebView2::add_NewWindowRequested,
          &ICoreWebView2::remove_NewWindowRequested,
          [](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
            args->put_Handled(TRUE);
            return S_OK;
          });
      return;
    }
    com_ptr<ICoreWebView2DevToolsProtocolEventReceiver> receptor;
    if (SUCCEEDED(
            web->GetDevToolsProtocolEventReceiver(L"Runtime.bindingCalled", receptor.receber()))) {
      registrar<ICoreWebView2DevToolsProtocolEventReceivedEventHandler,
                IID_ICoreWebView2DevToolsProtocolEventReceivedEventHandler>(
          vw, receptor,
          &ICoreWebView2DevToolsProtocolEventReceiver::add_DevToolsProtocolEventReceived,
          &ICoreWebView2DevToolsProtocolEventReceiver::remove_DevToolsProtocolEventReceived,
          [this](ICoreWebView2*, ICoreWebView2DevToolsProtocolEventReceivedEventArgs* args) {
            ao_chamar_vinculo(*n_, args, std::chrono::steady_clock::now());
            return S_OK;
          });
    }
    registrar<ICoreWebView2NewWindowRequestedEventHandler,
              IID_ICoreWebView2NewWindowRequestedEventHandler>(
        vw, web, &ICoreWebView2::add_NewWindowRequested, &ICoreWebView2::remove_NewWindowRequested,
        [this](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
          if (avulsas_) {
            avulsas_->ao_pedir(ambiente_.get(), args);
          } else {
            args->put_Handled(TRUE);
          }
          return S_OK;
        });
    registrar<ICoreWebView2LaunchingExternalUriSchemeEventHandler,
              IID_ICoreWebView2LaunchingExternalUriSchemeEventHandler>(
        vw, web.como<ICoreWebView2_18>(IID_ICoreWebView2_18),
        &ICoreWebView2_18::add_LaunchingExternalUriScheme,
        &ICoreWebView2_18::remove_LaunchingExternalUriScheme,
        [](ICoreWebView2*, ICoreWebView2LaunchingExternalUriSchemeEventArgs* args) {
          ao_lancar_esquema_externo(args);
          return S_OK;
        });
  }

  // Every handler off, the last registered first, while the views are still open; the popups
  // first, which the content view opened.
  void desligar() {
    if (avulsas_) {
      avulsas_->fechar_todas();
    }
    for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
      auto& remocoes = de(v).remocoes;
      std::for_each(remocoes.rbegin(), remocoes.rend(), [](const auto& remover) { remover(); });
      remocoes.clear();
    }
  }

  void fechar_visoes() {
    for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
      auto& vw = de(v);
      vw.pronta = false;
      if (vw.controlador) {
        vw.controlador->Close();
      }
      vw.web.liberar();
      vw.controlador.liberar();
      vw.navegacao = {};
      vw.ponte.reset();
      vw.ponte_pedida = false;
      vw.quer_ponte = true;
      vw.ponte_impossivel = false;
      vw.retida.reset();
      ++vw.geracao;
    }
    ambiente_.liberar();
  }

  // The browser process is gone and every view with it (both views report it): a new
  // environment and two new controllers, to which the core's recovery sends their pages as
  // each is ready.
  void recriar() {
    if (!barra_.pronta && !conteudo_.pronta) {
      return;
    }
    desligar();
    fechar_visoes();
    barra_.recuperar = true;
    conteudo_.recuperar = true;
    if (const feito refeito = criar_ambiente(); !refeito.ok()) {
      falhou_ = true;
      if (avisos_.ao_falhar) {
        avisos_.ao_falhar(refeito.erro().mensagem);
      }
    }
  }

  void ficar_pronta(visao v) {
    auto& vw = de(v);
    vw.pronta = true;
    marcar_etapa(v == visao::conteudo ? "conteudo pronto" : "barra pronta");
    if (vw.endereco_pendente) {
      static_cast<void>(windows::navegar(vw.web.get(), *vw.endereco_pendente));
      vw.endereco_pendente.reset();
    }
    if (std::exchange(vw.recuperar, false)) {
      ao_cair_processo(*n_, evento_de_queda{v, std::chrono::steady_clock::now()});
    }
    if (v == visao::conteudo) {
      // The content view's keys (F5, Alt+arrows) work from the start.
      vw.controlador->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    }
    if (avisos_.ao_ficar_pronta) {
      avisos_.ao_ficar_pronta(v);
    }
  }

  // A script added; `quando_posto` runs once the runtime has put it in place (with its id) or
  // could not (nothing).
  bool adicionar_script(visao v, const std::string& script,
                        const std::function<void(std::optional<std::wstring> id)>& quando_posto) {
    const auto fim = ao<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
                        IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
        [quando_posto](HRESULT erro, LPCWSTR id) {
          quando_posto(SUCCEEDED(erro) && id != nullptr ? std::optional<std::wstring>{id}
                                                        : std::nullopt);
          return S_OK;
        });
    return SUCCEEDED(
        de(v).web->AddScriptToExecuteOnDocumentCreated(utf8_para_utf16(script).c_str(), fim.get()));
  }

  // The view's first page loads once its document-created scripts are in place.
  void adicionar_scripts(visao v) {
    auto& vw = de(v);
    std::vector<std::string> scripts;
    if (v == visao::conteudo) {
      if (const auto inicio = ler_("/init-conteudo.js")) {
        scripts.emplace_back(*inicio);
      }
      scripts.push_back(script_da_configuracao(*n_));
      if (const auto anuncios = ler_("/anuncios-dos-quadros.js")) {
        static_cast<void>(instalar_anuncios_dos_quadros(vw.web.get(), *anuncios));
      }
    }
    vw.scripts_pendentes = static_cast<int>(scripts.size()) + 1;
    const auto um_a_menos = [this, v, geracao = vw.geracao] {
      if (de(v).geracao == geracao && --de(v).scripts_pendentes == 0) {
        ficar_pronta(v);
      }
    };
    for (const auto& script : scripts) {
      if (!adicionar_script(v, script, [um_a_menos](auto) { um_a_menos(); })) {
        um_a_menos();
      }
    }
    pedir_ponte(v, um_a_menos);
  }

  // The bridge's script with the view's current token; `depois` once it is in place or cannot
  // be.
  void pedir_ponte(visao v, const std::function<void()>& depois = {}) {
    auto& vw = de(v);
    const auto script = montar_ponte(ler_, vw.token);
    vw.ponte_pedida = script.has_value();
    vw.token_da_ponte = vw.token;
    const bool pedido =
        script &&
        adicionar_script(v, *script,
                         [this, v, depois, geracao = vw.geracao](std::optional<std::wstring> id) {
                           if (de(v).geracao == geracao) {
                             ao_por_ponte(v, std::move(id));
                           }
                           if (depois) {
                             depois();
                           }
                         });
    if (!pedido) {
      vw.ponte_pedida = false;
      vw.ponte_impossivel = true;
      if (depois) {
        depois();
      }
      soltar_retida(v);
    }
  }

  void ao_por_ponte(visao v, std::optional<std::wstring> id) {
    auto& vw = de(v);
    vw.ponte_pedida = false;
    if (!id) {
      vw.ponte_impossivel = true;
    } else if (!vw.quer_ponte || vw.token_da_ponte != vw.token) {
      // The view went elsewhere meanwhile, or its token changed: this one's is dead.
      vw.web->RemoveScriptToExecuteOnDocumentCreated(id->c_str());
      if (vw.quer_ponte) {
        pedir_ponte(v);
      }
      return;
    } else {
      vw.ponte = std::move(id);
    }
    soltar_retida(v);
  }

  void soltar_retida(visao v) {
    auto& vw = de(v);
    if (auto endereco = std::exchange(vw.retida, std::nullopt); endereco && vw.web) {
      static_cast<void>(windows::navegar(vw.web.get(), *endereco));
    }
  }

  void tirar_ponte(visao v) {
    auto& vw = de(v);
    vw.quer_ponte = false;
    vw.retida.reset();
    if (auto id = std::exchange(vw.ponte, std::nullopt)) {
      vw.web->RemoveScriptToExecuteOnDocumentCreated(id->c_str());
    }
  }

  // NavigationStarting: an embedded page waits, cancelled, until the bridge's script is in
  // place, and is asked for again then; any other page that goes on loads without it.
  void ao_iniciar(visao v, ICoreWebView2NavigationStartingEventArgs* args) {
    auto& vw = de(v);
    const std::string endereco = endereco_pedido(args);
    const bool embutida = origem_das_paginas.contem(endereco);
    if (embutida && !vw.ponte && !vw.ponte_impossivel) {
      args->put_Cancel(TRUE);
      vw.quer_ponte = true;
      vw.retida = endereco;
      if (!vw.ponte_pedida) {
        pedir_ponte(v);
      }
      return;
    }
    aplicar(v, ao_iniciar_navegacao(*n_, v, vw.navegacao, args));
    BOOL cancelada = FALSE;
    args->get_Cancel(&cancelada);
    if (cancelada != FALSE) {
      return;
    }
    if (embutida) {
      vw.quer_ponte = true;
    } else {
      tirar_ponte(v);
    }
  }

  // What the core answered about a load phase. The views start together here
  // (`partida_das_visoes::juntas`), so the core never asks for the bar's wait; the runtime keeps
  // each host's zoom itself.
  void aplicar(visao v, const efeitos_da_carga& efeitos) {
    if (efeitos.carregar_barra) {
      static_cast<void>(navegar(visao::barra_de_titulo, *efeitos.carregar_barra));
    }
    if (efeitos.aparencia) {
      pintar_fundo(de(v), *efeitos.aparencia);
    }
    if (efeitos.novo_token) {
      // The old token is dead: its script goes; one with the new token comes with the next
      // embedded page, or in place of one on its way.
      auto& vw = de(v);
      vw.token = *efeitos.novo_token;
      if (auto id = std::exchange(vw.ponte, std::nullopt)) {
        vw.web->RemoveScriptToExecuteOnDocumentCreated(id->c_str());
      }
    }
  }

  criacao_do_ambiente criacao_;
  std::optional<std::wstring> pasta_de_dados_;
  leitor_de_paginas ler_;
  HWND janela_ = nullptr;
  nucleo* n_ = nullptr;
  avisos_da_janela avisos_;
  com_ptr<ICoreWebView2Environment> ambiente_;
  visao_webview2 barra_;
  visao_webview2 conteudo_;
  std::unique_ptr<janelas_avulsas> avulsas_;
  bool falhou_ = false;
};

}  // namespace

std::unique_ptr<par_de_visoes> criar_visoes_webview2(criacao_do_ambiente criacao,
                                                     std::optional<std::wstring> pasta_de_dados,
                                                     leitor_de_paginas ler) {
  return std::make_unique<visoes_webview2>(std::move(criacao), std::move(pasta_de_dados),
                                           std::move(ler));
}

}  // namespace norva::windows
