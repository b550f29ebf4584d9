// What each WebView2 event of the two views comes to, in the rules' terms. Every function takes
// the SDK's own interfaces, so that tests raise the events with fake runtime objects; the
// wiring in visoes_webview2.cpp only registers them.
#pragma once

#include <WebView2.h>

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "navegacao/politica.h"
#include "navegacao/recuperacao.h"
#include "navegacao/seguimento_de_carga.h"
#include "plataforma.h"
#include "plataforma/windows/visoes.h"
#include "resultado.h"

namespace norva::windows {

// What the layer knows of one view's top-level document, in the rules' terms.
struct documento_da_visao {
  // The address committed in the top-level frame; the runtime's error page is reported as
  // `endereco_da_pagina_de_erro`, as the rules name it.
  std::optional<std::string> endereco_confirmado;
};

// The content view's loads between two events.
struct carga_do_conteudo {
  seguimento_de_carga carga;
  // The top-level navigation that the policy let through last, and what became of it so far.
  std::optional<std::uint64_t> navegacao;
  bool confirmada = false;
  bool pagina_de_erro = false;
};

// NavigationStarting (top-level only): the policy decides; a cancelled navigation is handed on
// before the runtime is told. Started is reported once for a load, not for its redirects.
void ao_iniciar_navegacao(const gancho_de_conteudo& gancho, carga_do_conteudo& c,
                          ICoreWebView2NavigationStartingEventArgs* args);

// ContentLoading: the top level committed a document (or the runtime's error page).
void ao_carregar_conteudo(carga_do_conteudo* c, documento_da_visao& d, ICoreWebView2* visao,
                          ICoreWebView2ContentLoadingEventArgs* args);

// SourceChanged within the same document (history.pushState, a fragment).
void ao_mudar_endereco(documento_da_visao& d, ICoreWebView2* visao,
                       ICoreWebView2SourceChangedEventArgs* args);

// NavigationCompleted of the content view: Finished of the load let through last, the rules'
// failure when it ended on the runtime's error page or on a network error, and the label back
// when it stopped without a document (a download, a stop).
void ao_completar_navegacao(const gancho_de_conteudo& gancho, carga_do_conteudo& c,
                            const documento_da_visao& d,
                            ICoreWebView2NavigationCompletedEventArgs* args);

// NewWindowRequested of the content view: Deny is handled with no window; Allow leaves the
// runtime's own popup.
void ao_pedir_nova_janela(const gancho_de_conteudo& gancho,
                          ICoreWebView2NewWindowRequestedEventArgs* args);

// LaunchingExternalUriScheme: the runtime never launches anything itself. A top-level address
// of another scheme was handed on at NavigationStarting; a frame's goes nowhere.
void ao_lancar_esquema_externo(ICoreWebView2LaunchingExternalUriSchemeEventArgs* args);

// PermissionRequested of the content view: the rules' permission rule for the origin that asks
// (the runtime names it), granted or denied outright; the answer is never kept in the profile,
// so that every later request comes to the rule again.
void ao_pedir_permissao_da_pagina(std::string_view origem_do_hub,
                                  ICoreWebView2PermissionRequestedEventArgs* args);

// DownloadStarting: a download goes on only when it starts while the content view's top level
// shows a hub page; every other (the title bar's, another page's) is cancelled.
void ao_iniciar_download(std::string_view origem_do_hub, bool do_conteudo,
                         const documento_da_visao& d, ICoreWebView2DownloadStartingEventArgs* args);

// ProcessFailed: the view's page process died or hangs; the rules recover the view. The
// failures that the runtime recovers from itself, or that touch a frame alone, change nothing.
// True when the browser process itself is gone, with every view of the environment: only a new
// environment brings them back, which is the caller's to make.
bool ao_falhar_processo(const aplicativo& app, recuperacao_das_visoes& r, visao v,
                        ICoreWebView2ProcessFailedEventArgs* args, instante agora);

// WebResourceRequested on the embedded origin: a file of the manifest's table with its type
// (and the content policy for the two pages), 404 for anything else. `ler` gives a file's bytes
// by its path in the table.
using leitor_de_paginas = std::function<std::optional<std::string_view>(std::string_view caminho)>;
void ao_pedir_recurso(ICoreWebView2Environment* ambiente,
                      ICoreWebView2WebResourceRequestedEventArgs* args,
                      const leitor_de_paginas& ler);

// The longest bridge message that is read: ponte.js's limit and margin, three UTF-8 bytes a
// UTF-16 unit.
inline constexpr std::size_t maximo_de_bytes_da_mensagem = std::size_t{3} * (65536 + 256);

// WebMessageReceived: heard only from a document of the embedded origin, top level of this
// view (iframes never reach this event), as a string of at most the size above, in the
// envelope {"id": <number>, "chamada": <call>}; the call goes to `atender` and its answer back
// to that document as {"norva": "resposta", "id", "ok", "valor" | "erro"}.
using atendente_da_ponte = std::function<resultado<nlohmann::json>(const nlohmann::json& chamada)>;
void ao_receber_mensagem(ICoreWebView2* visao, ICoreWebView2WebMessageReceivedEventArgs* args,
                         const atendente_da_ponte& atender);

// A bridge event as the page's half receives it.
std::string mensagem_de_evento(std::string_view evento, std::string_view carga_json);

// Fire and forget.
feito executar_script(ICoreWebView2* visao, std::string_view script);
feito navegar(ICoreWebView2* visao, std::string_view endereco);
// Through the view's profile; started and not awaited.
void limpar_dados_de_navegacao(ICoreWebView2* visao);

// The world of the session script, named as on the other platform.
inline constexpr std::string_view nome_do_mundo_isolado = "norva-isolado";

// A script, fire and forget, in a world of its own that no script of the page can reach.
// ExecuteScript knows the page's world only, so this goes through the DevTools protocol, each
// step once the last has answered: the top-level frame's id (Page.getFrameTree), a world in the
// document that frame holds at that moment (Page.createIsolatedWorld, no universal access), the
// script evaluated there (Runtime.evaluate). A step that fails or answers anything but what it
// should ends the chain and the script does not run; only a refused first step is reported.
feito executar_script_isolado(ICoreWebView2* visao, std::string_view script);

// The views record's two script operations, over the view that `pronta` gives (none while it is
// not ready): `executar_script` in the page's own world, `executar_script_isolado` in one of its
// own.
using visao_pronta = std::function<ICoreWebView2*(visao)>;
void ligar_scripts(visoes_da_janela& s, const visao_pronta& pronta);

}  // namespace norva::windows
