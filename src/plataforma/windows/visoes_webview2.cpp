// Wires the WebView2 environment and the two controllers: creation, settings, scripts, the
// embedded pages and every event, each handed to its translation in eventos_webview2.cpp.
#include "plataforma/windows/visoes_webview2.h"

#include <WebView2.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "comandos/configuracao_da_pagina.h"
#include "identidade.h"
#include "manifesto.h"
#include "modelo_de_script.h"
#include "nucleo.h"
#include "plataforma/windows/com.h"
#include "plataforma/windows/etapas.h"
#include "plataforma/windows/eventos_webview2.h"
#include "plataforma/windows/opcoes_do_ambiente.h"
#include "plataforma/windows/paginas.h"
#include "plataforma/windows/utf16.h"
#include "plataforma/windows/webview2.h"
#include "textos.h"

namespace norva::windows {

namespace {

// The Windows user agent of the runtime this shell was made for; the core adds the suffix that
// hub pages look for.
const std::string agente_do_windows{
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
    "Gecko) Chrome/134.0.0.0 Safari/537.36"};

struct visao_webview2 {
  com_ptr<ICoreWebView2Controller> controlador;
  com_ptr<ICoreWebView2> web;
  documento_da_visao documento;
  // What the rules asked before the view was ready.
  std::optional<std::string> endereco_pendente;
  std::optional<RECT> limites;
  int scripts_pendentes = 0;
  bool pronta = false;
  // Remade after the browser process died: the rules recover it once it is ready, since until
  // then they see no view.
  bool recuperar = false;
};

struct estado_webview2 {
  criacao_do_ambiente criacao;
  std::optional<std::wstring> pasta_de_dados;
  leitor_de_paginas ler;
  HWND janela = nullptr;
  token_de_cada_visao tokens;
  ouvintes_das_visoes ouvintes;
  com_ptr<ICoreWebView2Environment> ambiente;
  visao_webview2 barra;
  visao_webview2 conteudo;
  std::optional<gancho_de_conteudo> gancho;
  carga_do_conteudo carga;
  recuperacao_das_visoes recuperacao;
  bool falhou = false;

  visao_webview2& de(visao v) { return v == visao::barra_de_titulo ? barra : conteudo; }
};

// The runtime was found before the views were asked for: whatever fails now is a runtime that
// would not start, told with its code.
void falhar(estado_webview2& e, HRESULT codigo) {
  if (e.falhou) {
    return;
  }
  e.falhou = true;
  if (e.ouvintes.ao_falhar) {
    e.ouvintes.ao_falhar(texto_runtime_falhou(codigo));
  }
}

// ponte-webview2.js with the origin, the token and pages/ponte.js put in.
std::optional<std::string> script_da_ponte(const leitor_de_paginas& ler, const std::string& token) {
  const auto molde = ler("/ponte-webview2.js");
  const auto ponte = ler("/ponte.js");
  if (!molde || !ponte) {
    return std::nullopt;
  }
  auto script =
      preencher_modelo(*molde, {lacuna{"__NORVA_ORIGEM_DAS_PAGINAS__", origem_das_paginas.origem()},
                                lacuna{"__NORVA_TOKEN__", token}});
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
std::string script_da_configuracao(const EstadoApp& estado) {
  return "if(window===window.top&&window.location.origin===" +
         nlohmann::json(origem_das_paginas.origem()).dump() + "){" +
         script_de_configuracao(estado, sistema_da_casca::windows) + "}";
}

void ficar_pronta(estado_webview2& e, visao v) {
  auto& vw = e.de(v);
  vw.pronta = true;
  marcar_etapa(v == visao::conteudo ? "conteudo pronto" : "barra pronta");
  if (vw.endereco_pendente) {
    static_cast<void>(navegar(vw.web.get(), *vw.endereco_pendente));
    vw.endereco_pendente.reset();
  }
  if (std::exchange(vw.recuperar, false) && e.ouvintes.app != nullptr) {
    ao_cair_processo(*e.ouvintes.app, e.recuperacao, v, std::chrono::steady_clock::now());
  }
  if (v == visao::conteudo) {
    // The content view's keys (F5, Alt+arrows) work from the start.
    vw.controlador->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
  }
  if (e.ouvintes.ao_ficar_pronta) {
    e.ouvintes.ao_ficar_pronta(v);
  }
}

// The view's first page loads once its document-created scripts are in place.
void adicionar_scripts(estado_webview2& e, visao v) {
  auto& vw = e.de(v);
  std::vector<std::string> scripts;
  if (v == visao::conteudo) {
    if (const auto inicio = e.ler("/init-conteudo.js")) {
      scripts.emplace_back(*inicio);
    }
    if (e.ouvintes.app != nullptr) {
      scripts.push_back(script_da_configuracao(e.ouvintes.app->estado));
    }
  }
  if (auto ponte = script_da_ponte(e.ler, e.tokens(v))) {
    scripts.push_back(std::move(*ponte));
  }
  vw.scripts_pendentes = static_cast<int>(scripts.size());
  if (scripts.empty()) {
    ficar_pronta(e, v);
    return;
  }
  for (const auto& script : scripts) {
    const HRESULT r = vw.web->AddScriptToExecuteOnDocumentCreated(
        utf8_para_utf16(script).c_str(),
        manipular<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
                  IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
            [&e, v](HRESULT, LPCWSTR) {
              if (--e.de(v).scripts_pendentes == 0) {
                ficar_pronta(e, v);
              }
              return S_OK;
            })
            .get());
    if (FAILED(r) && --vw.scripts_pendentes == 0) {
      ficar_pronta(e, v);
    }
  }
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

// What the view shows before its page paints (0xRRGGBB, opaque): the page's own colour, so that a
// start never flashes the engine's white.
void pintar_fundo(const visao_webview2& vw, unsigned cor) {
  if (auto c2 = vw.controlador.como<ICoreWebView2Controller2>(IID_ICoreWebView2Controller2)) {
    c2->put_DefaultBackgroundColor(COREWEBVIEW2_COLOR{
        255, static_cast<BYTE>(cor >> 16), static_cast<BYTE>(cor >> 8), static_cast<BYTE>(cor)});
  }
}

// The content view under a page that is not embedded is the engine's white again, which a page
// without a background of its own expects.
void pintar_fundo_do_conteudo(const visao_webview2& vw) {
  const bool embutida = vw.documento.endereco_confirmado &&
                        origem_das_paginas.contem(*vw.documento.endereco_confirmado);
  pintar_fundo(vw, embutida ? manifesto::cor_de_fundo_da_pagina_inicial : 0xffffffU);
}

template <class Handler, const IID& iid, class F>
com_ptr<Handler> ao(F funcao) {
  return manipular<Handler, iid>(std::move(funcao));
}

void recriar(estado_webview2& e);

void ligar_eventos_comuns(estado_webview2& e, visao v) {
  auto& vw = e.de(v);
  ICoreWebView2* web = vw.web.get();
  EventRegistrationToken marca{};
  web->AddWebResourceRequestedFilter(filtro_das_paginas, COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  web->add_WebResourceRequested(
      ao<ICoreWebView2WebResourceRequestedEventHandler,
         IID_ICoreWebView2WebResourceRequestedEventHandler>(
          [&e](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
            ao_pedir_recurso(e.ambiente.get(), args, e.ler);
            return S_OK;
          })
          .get(),
      &marca);
  web->add_WebMessageReceived(
      ao<ICoreWebView2WebMessageReceivedEventHandler,
         IID_ICoreWebView2WebMessageReceivedEventHandler>(
          [&e, v](ICoreWebView2* remetente, ICoreWebView2WebMessageReceivedEventArgs* args) {
            ao_receber_mensagem(remetente, args, [&e, v](const nlohmann::json& chamada) {
              return e.ouvintes.ao_chamar_ponte(v, chamada);
            });
            return S_OK;
          })
          .get(),
      &marca);
  web->add_ContentLoading(
      ao<ICoreWebView2ContentLoadingEventHandler, IID_ICoreWebView2ContentLoadingEventHandler>(
          [&e, v](ICoreWebView2* remetente, ICoreWebView2ContentLoadingEventArgs* args) {
            ao_carregar_conteudo(v == visao::conteudo ? &e.carga : nullptr, e.de(v).documento,
                                 remetente, args);
            if (v == visao::conteudo) {
              pintar_fundo_do_conteudo(e.conteudo);
            }
            return S_OK;
          })
          .get(),
      &marca);
  web->add_SourceChanged(
      ao<ICoreWebView2SourceChangedEventHandler, IID_ICoreWebView2SourceChangedEventHandler>(
          [&e, v](ICoreWebView2* remetente, ICoreWebView2SourceChangedEventArgs* args) {
            ao_mudar_endereco(e.de(v).documento, remetente, args);
            return S_OK;
          })
          .get(),
      &marca);
  web->add_ProcessFailed(
      ao<ICoreWebView2ProcessFailedEventHandler, IID_ICoreWebView2ProcessFailedEventHandler>(
          [&e, v](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
            if (e.ouvintes.app != nullptr &&
                ao_falhar_processo(*e.ouvintes.app, e.recuperacao, v, args,
                                   std::chrono::steady_clock::now())) {
              recriar(e);
            }
            return S_OK;
          })
          .get(),
      &marca);
}

void ligar_eventos_da_barra(estado_webview2& e) {
  EventRegistrationToken marca{};
  e.barra.web->add_NavigationCompleted(
      ao<ICoreWebView2NavigationCompletedEventHandler,
         IID_ICoreWebView2NavigationCompletedEventHandler>(
          [&e](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*) {
            if (e.ouvintes.app == nullptr) {
              return S_OK;
            }
            // The label comes back from the rules' record, not from the window's title.
            ao_terminar_carga_da_barra(*e.ouvintes.app, e.recuperacao);
            return S_OK;
          })
          .get(),
      &marca);
}

void ligar_eventos_do_conteudo(estado_webview2& e) {
  ICoreWebView2* web = e.conteudo.web.get();
  EventRegistrationToken marca{};
  web->add_NavigationStarting(
      ao<ICoreWebView2NavigationStartingEventHandler,
         IID_ICoreWebView2NavigationStartingEventHandler>(
          [&e](ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
            if (e.gancho) {
              ao_iniciar_navegacao(*e.gancho, e.carga, args);
            }
            return S_OK;
          })
          .get(),
      &marca);
  web->add_NavigationCompleted(
      ao<ICoreWebView2NavigationCompletedEventHandler,
         IID_ICoreWebView2NavigationCompletedEventHandler>(
          [&e](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) {
            if (e.gancho) {
              ao_completar_navegacao(*e.gancho, e.carga, e.conteudo.documento, args);
            }
            return S_OK;
          })
          .get(),
      &marca);
  web->add_NewWindowRequested(
      ao<ICoreWebView2NewWindowRequestedEventHandler,
         IID_ICoreWebView2NewWindowRequestedEventHandler>(
          [&e](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
            if (e.gancho) {
              ao_pedir_nova_janela(*e.gancho, args);
            } else {
              args->put_Handled(TRUE);
            }
            return S_OK;
          })
          .get(),
      &marca);
  if (auto web18 = e.conteudo.web.como<ICoreWebView2_18>(IID_ICoreWebView2_18)) {
    web18->add_LaunchingExternalUriScheme(
        ao<ICoreWebView2LaunchingExternalUriSchemeEventHandler,
           IID_ICoreWebView2LaunchingExternalUriSchemeEventHandler>(
            [](ICoreWebView2*, ICoreWebView2LaunchingExternalUriSchemeEventArgs* args) {
              ao_lancar_esquema_externo(args);
              return S_OK;
            })
            .get(),
        &marca);
  }
}

// Permissions and downloads, on both views: the title bar's pages get neither.
void ligar_permissoes_e_downloads(estado_webview2& e, visao v) {
  ICoreWebView2* web = e.de(v).web.get();
  EventRegistrationToken marca{};
  web->add_PermissionRequested(
      ao<ICoreWebView2PermissionRequestedEventHandler,
         IID_ICoreWebView2PermissionRequestedEventHandler>(
          [&e](ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs* args) {
            ao_pedir_permissao_da_pagina(
                e.gancho ? std::string_view{e.gancho->origem_do_hub} : std::string_view{}, args);
            return S_OK;
          })
          .get(),
      &marca);
  if (auto web4 = e.de(v).web.como<ICoreWebView2_4>(IID_ICoreWebView2_4)) {
    web4->add_DownloadStarting(
        ao<ICoreWebView2DownloadStartingEventHandler,
           IID_ICoreWebView2DownloadStartingEventHandler>(
            [&e, v](ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
              ao_iniciar_download(
                  e.gancho ? std::string_view{e.gancho->origem_do_hub} : std::string_view{},
                  v == visao::conteudo, e.de(v).documento, args);
              return S_OK;
            })
            .get(),
        &marca);
  }
}

void ao_criar_controlador(estado_webview2& e, visao v, HRESULT r,
                          ICoreWebView2Controller* controlador) {
  auto& vw = e.de(v);
  if (FAILED(r) || controlador == nullptr) {
    falhar(e, FAILED(r) ? r : E_POINTER);
    return;
  }
  vw.controlador = com_ptr<ICoreWebView2Controller>::copiar(controlador);
  marcar_etapa(v == visao::conteudo ? "controlador conteudo" : "controlador barra");
  if (const HRESULT web = controlador->get_CoreWebView2(vw.web.receber()); FAILED(web) || !vw.web) {
    falhar(e, FAILED(web) ? web : E_POINTER);
    return;
  }
  ajustar(vw.web.get(), v);
  pintar_fundo(vw, v == visao::barra_de_titulo ? manifesto::cor_de_fundo_da_barra
                                               : manifesto::cor_de_fundo_da_pagina_inicial);
  ligar_eventos_comuns(e, v);
  ligar_permissoes_e_downloads(e, v);
  if (v == visao::conteudo) {
    ligar_eventos_do_conteudo(e);
  } else {
    ligar_eventos_da_barra(e);
  }
  if (vw.limites) {
    controlador->put_Bounds(*vw.limites);
  }
  controlador->put_IsVisible(TRUE);
  adicionar_scripts(e, v);
}

void ao_criar_ambiente(estado_webview2& e, HRESULT r, ICoreWebView2Environment* ambiente) {
  if (FAILED(r) || ambiente == nullptr) {
    falhar(e, FAILED(r) ? r : E_POINTER);
    return;
  }
  e.ambiente = com_ptr<ICoreWebView2Environment>::copiar(ambiente);
  marcar_etapa("ambiente criado");
  // The content view's first: its start page is the slowest part of start-up.
  for (const visao v : {visao::conteudo, visao::barra_de_titulo}) {
    const HRESULT pedido = ambiente->CreateCoreWebView2Controller(
        e.janela, ao<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                     IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
                      [&e, v](HRESULT resultado, ICoreWebView2Controller* controlador) {
                        ao_criar_controlador(e, v, resultado, controlador);
                        return S_OK;
                      })
                      .get());
    if (FAILED(pedido)) {
      falhar(e, pedido);
      return;
    }
  }
}

feito criar(estado_webview2& e, HWND janela, token_de_cada_visao tokens,
            ouvintes_das_visoes ouvintes) {
  e.janela = janela;
  e.tokens = std::move(tokens);
  e.ouvintes = std::move(ouvintes);
  if (e.ouvintes.app != nullptr) {
    e.gancho.emplace(gancho_de_conteudo{*e.ouvintes.app, e.ouvintes.app->estado.origem_do_hub});
  }
  if (!e.criacao) {
    return falha{std::string{textos::carregador_invalido}};
  }
  if (!e.pasta_de_dados) {
    return falha{"não foi possível achar a pasta de dados locais do usuário"};
  }
  marcar_etapa("contexto web");
  const HRESULT r = e.criacao(nullptr, e.pasta_de_dados->c_str(), criar_opcoes_do_ambiente().get(),
                              ao<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                                 IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
                                  [&e](HRESULT resultado, ICoreWebView2Environment* ambiente) {
                                    ao_criar_ambiente(e, resultado, ambiente);
                                    return S_OK;
                                  })
                                  .get());
  if (FAILED(r)) {
    return falha{texto_runtime_falhou(r)};
  }
  return sucesso();
}

void fechar_visoes(estado_webview2& e) {
  for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
    auto& vw = e.de(v);
    vw.pronta = false;
    if (vw.controlador) {
      vw.controlador->Close();
    }
    vw.web.liberar();
    vw.controlador.liberar();
    vw.documento = {};
  }
  e.ambiente.liberar();
  e.carga = {};
}

// The browser process is gone and every view with it (both views report it): a new
// environment and two new controllers, to which the rules' recovery sends their pages as each
// is ready.
void recriar(estado_webview2& e) {
  if (!e.barra.pronta && !e.conteudo.pronta) {
    return;
  }
  fechar_visoes(e);
  e.barra.recuperar = true;
  e.conteudo.recuperar = true;
  if (const feito refeito = criar(e, e.janela, e.tokens, e.ouvintes); !refeito.ok()) {
    e.falhou = true;
    if (e.ouvintes.ao_falhar) {
      e.ouvintes.ao_falhar(refeito.erro().mensagem);
    }
  }
}

void ligar(const std::shared_ptr<estado_webview2>& e, visoes_da_janela& s) {
  s.criar = [e](HWND janela, const token_de_cada_visao& tokens, ouvintes_das_visoes ouvintes) {
    return criar(*e, janela, tokens, std::move(ouvintes));
  };
  s.existe = [e](visao v) { return e->de(v).pronta; };
  s.endereco_atual = [e](visao v) -> std::optional<std::string> {
    return e->de(v).pronta ? e->de(v).documento.endereco_confirmado : std::nullopt;
  };
  s.navegar = [e](visao v, std::string_view endereco) -> feito {
    auto& vw = e->de(v);
    if (vw.pronta) {
      return navegar(vw.web.get(), endereco);
    }
    if (e->falhou) {
      return falha{std::string{textos::webview_ausente}};
    }
    vw.endereco_pendente = std::string{endereco};
    return sucesso();
  };
  ligar_scripts(
      s, [e](visao v) -> ICoreWebView2* { return e->de(v).pronta ? e->de(v).web.get() : nullptr; });
  s.entregar_evento = [e](visao v, std::string_view evento, std::string_view carga) {
    if (e->de(v).pronta) {
      e->de(v).web->PostWebMessageAsJson(
          utf8_para_utf16(mensagem_de_evento(evento, carga)).c_str());
    }
  };
  s.posicionar = [e](visao v, const RECT& limites) {
    auto& vw = e->de(v);
    vw.limites = limites;
    if (vw.controlador) {
      vw.controlador->put_Bounds(limites);
    }
  };
  // Reference of ICoreWebView2Controller: focus goes into a view only through MoveFocus, and
  // the host calls NotifyParentWindowPositionChanged when its window moves.
  s.focar = [e](visao v) {
    if (e->de(v).pronta) {
      e->de(v).controlador->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
    }
  };
  s.avisar_movimento = [e] {
    for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
      if (e->de(v).controlador) {
        e->de(v).controlador->NotifyParentWindowPositionChanged();
      }
    }
  };
  s.limpar_dados_de_navegacao = [e](visao v) {
    if (e->de(v).pronta) {
      limpar_dados_de_navegacao(e->de(v).web.get());
    }
  };
  s.destruir = [e] { fechar_visoes(*e); };
}

}  // namespace

visoes_da_janela criar_visoes_webview2(criacao_do_ambiente criacao,
                                       std::optional<std::wstring> pasta_de_dados,
                                       leitor_de_paginas ler) {
  auto e = std::make_shared<estado_webview2>();
  e->criacao = std::move(criacao);
  e->pasta_de_dados = std::move(pasta_de_dados);
  e->ler = std::move(ler);
  visoes_da_janela s;
  ligar(e, s);
  return s;
}

}  // namespace norva::windows
