// What each WebView2 event of the two views comes to, in the core's event records. Every function
// takes the SDK's own interfaces, so that tests raise the events with fake runtime objects; the
// wiring in visoes_webview2.cpp only registers them.
#pragma once

#include <WebView2.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "nucleo.h"
#include "plataforma.h"

namespace norva::windows {

// What the layer keeps of a view's top-level navigation between the runtime's events: the
// runtime's own ids, which say which of its events belong to the load the core was told of.
struct navegacao_da_visao {
  // The top-level navigation that the core let through last, and what became of it so far.
  std::optional<std::uint64_t> id;
  bool confirmada = false;
  bool pagina_de_erro = false;
};

// NavigationStarting (top level only): the core decides; a cancelled navigation is handed on
// before the runtime is told. Started is reported once for a load, not for its redirects.
// The title bar's view keeps its own page.
efeitos_da_carga ao_iniciar_navegacao(nucleo& n, visao v, navegacao_da_visao& nav,
                                      ICoreWebView2NavigationStartingEventArgs* args);

// ContentLoading: the top level committed a document (or the runtime's error page, which the
// rules name `endereco_da_pagina_de_erro`, while the runtime keeps the failed address).
efeitos_da_carga ao_carregar_conteudo(nucleo& n, visao v, navegacao_da_visao& nav,
                                      ICoreWebView2* web,
                                      ICoreWebView2ContentLoadingEventArgs* args);

// SourceChanged within the same document (history.pushState, a fragment).
void ao_mudar_endereco(nucleo& n, visao v, ICoreWebView2* web,
                       ICoreWebView2SourceChangedEventArgs* args);

// NavigationCompleted: Finished of the load let through last, the rules' failure when it ended
// on the runtime's error page or on a network error, and the label back when it stopped
// without a document (a download, a stop).
efeitos_da_carga ao_completar_navegacao(nucleo& n, visao v, navegacao_da_visao& nav,
                                        ICoreWebView2NavigationCompletedEventArgs* args);

// What NewWindowRequested tells of who asked: IsUserInitiated, and the frame the request came
// from (ICoreWebView2NewWindowRequestedEventArgs3's OriginalSourceFrameInfo: its kind through
// ICoreWebView2FrameInfo2, or its parent, and its address). A request whose frame cannot be
// read counts as a frame's.
pedido_de_janela pedido_de_nova_janela(ICoreWebView2NewWindowRequestedEventArgs* args);

// NewWindowRequested of the content view or of a popup: Deny is handled with no window. True
// for Allow: the caller gives the request a view of ours under its deferral, since a popup the
// runtime opens by itself has none of our handlers.
bool ao_pedir_nova_janela(nucleo& n, ICoreWebView2NewWindowRequestedEventArgs* args,
                          std::chrono::steady_clock::time_point agora);

// NavigationStarting of a popup (top level only): web addresses stay in it; mail, telephone
// and sign-in addresses go where the content view would send them, and the popup stays.
void ao_iniciar_navegacao_avulsa(nucleo& n, ICoreWebView2NavigationStartingEventArgs* args);

// DownloadStarting of a popup: only the content view's hub pages download.
void ao_iniciar_download_avulso(ICoreWebView2DownloadStartingEventArgs* args);

// LaunchingExternalUriScheme: the runtime never launches anything itself. A top-level address
// of another scheme was handed on at NavigationStarting; a frame's goes nowhere.
void ao_lancar_esquema_externo(ICoreWebView2LaunchingExternalUriSchemeEventArgs* args);

// PermissionRequested: the core's answer for the origin that asks (the runtime names it),
// granted or denied outright; the answer is never kept in the profile, so that every later
// request comes to the rule again.
void ao_pedir_permissao_da_pagina(nucleo& n, ICoreWebView2PermissionRequestedEventArgs* args);

// DownloadStarting: cancelled unless the core lets the view's download go on.
void ao_iniciar_download(nucleo& n, visao v, ICoreWebView2DownloadStartingEventArgs* args);

// ProcessFailed: the view's page process died or hangs; the core recovers the view. The
// failures that the runtime recovers from itself, or that touch a frame alone, change nothing.
// True when the browser process itself is gone, with every view of the environment: only a new
// environment brings them back, which is the caller's to make.
bool ao_falhar_processo(nucleo& n, visao v, ICoreWebView2ProcessFailedEventArgs* args,
                        std::chrono::steady_clock::time_point agora);

// Routes every request of the embedded pages' scheme, from whichever source, to
// WebResourceRequested; before the view's first navigation.
void filtrar_as_paginas(ICoreWebView2* web);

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

// The frames' announcements: a world of their own in every frame of the content view, named as
// on the other platform, and the binding through which its script posts.
inline constexpr std::string_view mundo_dos_anuncios = "norva-quadros";
inline constexpr std::string_view vinculo_dos_anuncios = "norvaQuadros";

// Before the view's first navigation: the binding in that world (Runtime.addBinding with
// executionContextName), then, once it has answered, the script in that world of every new
// document of every frame (Page.addScriptToEvaluateOnNewDocument with worldName). Only a
// refused first step is reported.
feito instalar_anuncios_dos_quadros(ICoreWebView2* visao, std::string_view script);

// The event receiver's Runtime.bindingCalled: a call of our binding goes to the core as the
// frame's announcement; any other name, or anything that is not one, is ignored.
void ao_chamar_vinculo(nucleo& n, ICoreWebView2DevToolsProtocolEventReceivedEventArgs* args,
                       std::chrono::steady_clock::time_point agora);

}  // namespace norva::windows
