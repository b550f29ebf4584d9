// The two views' WebView2 events turned into the rules' calls, one function an event.
#include "plataforma/windows/eventos_webview2.h"

#include <shlwapi.h>

#include <algorithm>
#include <array>
#include <cwchar>

#include "nucleo.h"
#include "plataforma/windows/com.h"
#include "plataforma/windows/etapas.h"
#include "plataforma/windows/paginas.h"
#include "plataforma/windows/utf16.h"

namespace norva::windows {

namespace {

// A text that the runtime allocated, in UTF-8; it is freed here.
std::optional<std::string> texto_do_runtime(LPWSTR texto) {
  if (texto == nullptr) {
    return std::nullopt;
  }
  auto em_utf8 = utf16_para_utf8(texto);
  ::CoTaskMemFree(texto);
  return em_utf8;
}

template <class Args>
std::string endereco_de(Args* args) {
  LPWSTR uri = nullptr;
  if (FAILED(args->get_Uri(&uri))) {
    return {};
  }
  return texto_do_runtime(uri).value_or(std::string{});
}

std::string_view rotulo_de(visao v) { return v == visao::conteudo ? "conteudo" : "barra"; }

std::optional<std::string> fonte_da_visao(ICoreWebView2* visao) {
  LPWSTR uri = nullptr;
  if (visao == nullptr || FAILED(visao->get_Source(&uri))) {
    return std::nullopt;
  }
  return texto_do_runtime(uri);
}

// The statuses of a load that the network or the server failed, as opposed to one stopped,
// cancelled or turned into a download (CONNECTION_ABORTED), which leaves the page on screen.
constexpr std::array erros_de_rede = {
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_COMMON_NAME_IS_INCORRECT,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_EXPIRED,
    COREWEBVIEW2_WEB_ERROR_STATUS_CLIENT_CERTIFICATE_CONTAINS_ERRORS,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_REVOKED,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_IS_INVALID,
    COREWEBVIEW2_WEB_ERROR_STATUS_SERVER_UNREACHABLE,
    COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT,
    COREWEBVIEW2_WEB_ERROR_STATUS_ERROR_HTTP_INVALID_SERVER_RESPONSE,
    COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_RESET,
    COREWEBVIEW2_WEB_ERROR_STATUS_DISCONNECTED,
    COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT,
    COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED,
    COREWEBVIEW2_WEB_ERROR_STATUS_REDIRECT_FAILED,
};

bool eh_erro_de_rede(COREWEBVIEW2_WEB_ERROR_STATUS estado) {
  return std::find(erros_de_rede.begin(), erros_de_rede.end(), estado) != erros_de_rede.end();
}

std::string texto_json(const nlohmann::json& valor) {
  return valor.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

com_ptr<ICoreWebView2ExecuteScriptCompletedHandler> sem_resultado() {
  return manipular<ICoreWebView2ExecuteScriptCompletedHandler,
                   IID_ICoreWebView2ExecuteScriptCompletedHandler>(
      [](HRESULT, LPCWSTR) { return S_OK; });
}

// A DevTools method's answer goes on only when the call succeeded and the answer is a JSON
// object; anything else ends what would have followed it.
using resposta_do_devtools = std::function<void(const nlohmann::json& resposta)>;

HRESULT chamar_devtools(const com_ptr<ICoreWebView2>& visao, std::string_view metodo,
                        const nlohmann::json& parametros, resposta_do_devtools depois) {
  return visao->CallDevToolsProtocolMethod(
      utf8_para_utf16(metodo).c_str(), utf8_para_utf16(parametros.dump()).c_str(),
      manipular<ICoreWebView2CallDevToolsProtocolMethodCompletedHandler,
                IID_ICoreWebView2CallDevToolsProtocolMethodCompletedHandler>(
          [depois = std::move(depois)](HRESULT erro, LPCWSTR resposta) {
            if (FAILED(erro) || resposta == nullptr) {
              return S_OK;
            }
            const auto texto = utf16_para_utf8(resposta);
            if (!texto) {
              return S_OK;
            }
            const auto json = nlohmann::json::parse(*texto, nullptr, false);
            if (json.is_object()) {
              depois(json);
            }
            return S_OK;
          })
          .get());
}

// The member `nome` of an object, or nothing.
const nlohmann::json* membro(const nlohmann::json& objeto, const char* nome) {
  if (!objeto.is_object()) {
    return nullptr;
  }
  const auto item = objeto.find(nome);
  return item != objeto.end() ? &*item : nullptr;
}

// frameTree.frame.id of Page.getFrameTree's answer: a frame's id is a string.
const nlohmann::json* quadro_principal(const nlohmann::json& resposta) {
  const nlohmann::json* arvore = membro(resposta, "frameTree");
  const nlohmann::json* quadro = arvore != nullptr ? membro(*arvore, "frame") : nullptr;
  const nlohmann::json* id = quadro != nullptr ? membro(*quadro, "id") : nullptr;
  if (id == nullptr || !id->is_string() || id->get_ref<const std::string&>().empty()) {
    return nullptr;
  }
  return id;
}

// The last two steps of executar_script_isolado. A call refused at once answers nothing, and
// the chain ends there.
void avaliar_no_mundo(const com_ptr<ICoreWebView2>& web, nlohmann::json avaliacao,
                      const nlohmann::json& criado) {
  const nlohmann::json* contexto = membro(criado, "executionContextId");
  if (contexto == nullptr || !contexto->is_number_integer()) {
    return;
  }
  avaliacao["contextId"] = *contexto;
  static_cast<void>(
      chamar_devtools(web, "Runtime.evaluate", avaliacao, [](const nlohmann::json&) {}));
}

void criar_mundo(const com_ptr<ICoreWebView2>& web, const nlohmann::json& avaliacao,
                 const nlohmann::json& arvore) {
  const nlohmann::json* quadro = quadro_principal(arvore);
  if (quadro == nullptr) {
    return;
  }
  // The world is made in whatever document the frame holds now: the session script checks the
  // page's origin itself before it sends anything.
  const nlohmann::json mundo = {{"frameId", *quadro},
                                {"worldName", std::string{nome_do_mundo_isolado}}};
  static_cast<void>(chamar_devtools(web, "Page.createIsolatedWorld", mundo,
                                    [web, avaliacao](const nlohmann::json& criado) {
                                      avaliar_no_mundo(web, avaliacao, criado);
                                    }));
}

bool gesto_de(ICoreWebView2NavigationStartingEventArgs* args) {
  BOOL gesto = FALSE;
  return SUCCEEDED(args->get_IsUserInitiated(&gesto)) && gesto != FALSE;
}

}  // namespace

feito instalar_anuncios_dos_quadros(ICoreWebView2* visao, std::string_view script) {
  const auto web = com_ptr<ICoreWebView2>::copiar(visao);
  // The binding exists only in the contexts of our world; its calls come as
  // Runtime.bindingCalled. The page's half posts through the channel the other platform gives.
  const nlohmann::json vinculo = {{"name", std::string{vinculo_dos_anuncios}},
                                  {"executionContextName", std::string{mundo_dos_anuncios}}};
  const std::string canal = "globalThis.webkit={messageHandlers:{norvaQuadros:{postMessage:(t)=>" +
                            std::string{vinculo_dos_anuncios} + "(t)}}};\n";
  const nlohmann::json novo_documento = {{"source", canal + std::string{script}},
                                         {"worldName", std::string{mundo_dos_anuncios}}};
  const HRESULT r = chamar_devtools(
      web, "Runtime.addBinding", vinculo, [web, novo_documento](const nlohmann::json&) {
        static_cast<void>(chamar_devtools(web, "Page.addScriptToEvaluateOnNewDocument",
                                          novo_documento, [](const nlohmann::json&) {}));
      });
  if (FAILED(r)) {
    return falha{"Não foi possível executar o script"};
  }
  return sucesso();
}

void ao_chamar_vinculo(nucleo& n, ICoreWebView2DevToolsProtocolEventReceivedEventArgs* args,
                       std::chrono::steady_clock::time_point agora) {
  LPWSTR parametros = nullptr;
  if (FAILED(args->get_ParameterObjectAsJson(&parametros))) {
    return;
  }
  const auto texto = texto_do_runtime(parametros);
  if (!texto || texto->size() > maximo_de_bytes_da_mensagem) {
    return;
  }
  const auto json = nlohmann::json::parse(*texto, nullptr, false);
  const nlohmann::json* nome = membro(json, "name");
  const nlohmann::json* carga = membro(json, "payload");
  if (nome == nullptr || !nome->is_string() || *nome != vinculo_dos_anuncios || carga == nullptr ||
      !carga->is_string()) {
    return;
  }
  ao_anunciar_quadro(n, carga->get_ref<const std::string&>(), agora);
}

efeitos_da_carga ao_iniciar_navegacao(nucleo& n, visao v, navegacao_da_visao& nav,
                                      ICoreWebView2NavigationStartingEventArgs* args) {
  const std::string endereco = endereco_de(args);
  BOOL redirecionada = FALSE;
  args->get_IsRedirected(&redirecionada);
  UINT64 id = 0;
  args->get_NavigationId(&id);
  // A redirect is the same load, already started.
  const bool mesma_carga = redirecionada != FALSE && nav.id == id;
  const bool segue =
      v == visao::barra_de_titulo
          ? barra_aceita_navegacao(n, endereco)
          : ao_pedir_navegacao(n,
                               pedido_de_navegacao{.endereco = endereco,
                                                   .redirecionamento = mesma_carga,
                                                   .definitiva = true,
                                                   .gesto_do_usuario = gesto_de(args),
                                                   .quando = std::chrono::steady_clock::now()}) ==
                veredito::usar;
  if (!segue) {
    args->put_Cancel(TRUE);
    return {};
  }
  if (mesma_carga) {
    return ao_mudar_carga(n, evento_de_carga{v, fase_da_carga::redirecionada, endereco});
  }
  nav = navegacao_da_visao{id, false, false};
  marcar_etapa(std::string{rotulo_de(v)} + " started", endereco);
  return ao_mudar_carga(n, evento_de_carga{v, fase_da_carga::iniciada, endereco});
}

efeitos_da_carga ao_carregar_conteudo(nucleo& n, visao v, navegacao_da_visao& nav,
                                      ICoreWebView2* web,
                                      ICoreWebView2ContentLoadingEventArgs* args) {
  BOOL erro = FALSE;
  args->get_IsErrorPage(&erro);
  UINT64 id = 0;
  args->get_NavigationId(&id);
  // The runtime keeps the failed address as the view's source; the rules name the page.
  auto endereco =
      erro != FALSE ? std::optional<std::string>{endereco_da_pagina_de_erro} : fonte_da_visao(web);
  if (!endereco) {
    return {};
  }
  if (nav.id == id) {
    nav.confirmada = true;
    nav.pagina_de_erro = erro != FALSE;
  }
  marcar_etapa(std::string{rotulo_de(v)} + " committed", *endereco);
  return ao_mudar_carga(n, evento_de_carga{v, fase_da_carga::confirmada, std::move(*endereco)});
}

void ao_mudar_endereco(nucleo& n, visao v, ICoreWebView2* web,
                       ICoreWebView2SourceChangedEventArgs* args) {
  BOOL novo_documento = TRUE;
  args->get_IsNewDocument(&novo_documento);
  if (novo_documento != FALSE) {
    return;
  }
  if (auto fonte = fonte_da_visao(web)) {
    ao_mudar_endereco(n, v, std::move(*fonte));
  }
}

efeitos_da_carga ao_completar_navegacao(nucleo& n, visao v, navegacao_da_visao& nav,
                                        ICoreWebView2NavigationCompletedEventArgs* args) {
  UINT64 id = 0;
  args->get_NavigationId(&id);
  // A navigation that was cancelled, or that a later one replaced, ends no load of the core.
  if (nav.id != id) {
    return {};
  }
  const navegacao_da_visao terminada = nav;
  nav.id.reset();
  BOOL sucesso = FALSE;
  args->get_IsSuccess(&sucesso);
  auto estado = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
  args->get_WebErrorStatus(&estado);
  const std::string confirmado = endereco_atual(n, v).value_or(std::string{});
  marcar_etapa(std::string{rotulo_de(v)} + " finished", confirmado);
  if (v == visao::conteudo) {
    if (terminada.pagina_de_erro ||
        (sucesso == FALSE && !terminada.confirmada && eh_erro_de_rede(estado))) {
      ao_falhar_carga(n, evento_de_falha{.tipo = tipo_de_falha::rede,
                                         .endereco = confirmado,
                                         .pedido_principal = std::nullopt,
                                         .quando = std::chrono::steady_clock::now()});
    } else if (sucesso == FALSE && !terminada.confirmada) {
      ao_falhar_carga(n, evento_de_falha{.tipo = tipo_de_falha::parada,
                                         .endereco = confirmado,
                                         .pedido_principal = std::nullopt,
                                         .quando = std::chrono::steady_clock::now()});
    }
  }
  return ao_mudar_carga(n, evento_de_carga{v, fase_da_carga::terminada, confirmado});
}

namespace {

// The main frame has no parent; a frame that names neither its kind nor its parent is no main
// frame the layer can vouch for.
iniciador quem_pediu(ICoreWebView2FrameInfo* quadro) {
  const auto quadro2 =
      com_ptr<ICoreWebView2FrameInfo>::copiar(quadro).como<ICoreWebView2FrameInfo2>(
          IID_ICoreWebView2FrameInfo2);
  if (!quadro2) {
    return iniciador::subquadro;
  }
  auto tipo = COREWEBVIEW2_FRAME_KIND_UNKNOWN;
  if (SUCCEEDED(quadro2->get_FrameKind(&tipo)) && tipo != COREWEBVIEW2_FRAME_KIND_UNKNOWN) {
    return tipo == COREWEBVIEW2_FRAME_KIND_MAIN_FRAME ? iniciador::quadro_principal
                                                      : iniciador::subquadro;
  }
  com_ptr<ICoreWebView2FrameInfo> pai;
  return SUCCEEDED(quadro2->get_ParentFrameInfo(pai.receber())) && !pai
             ? iniciador::quadro_principal
             : iniciador::subquadro;
}

}  // namespace

pedido_de_janela pedido_de_nova_janela(ICoreWebView2NewWindowRequestedEventArgs* args) {
  pedido_de_janela pedido;
  pedido.endereco = endereco_de(args);
  BOOL do_usuario = FALSE;
  if (FAILED(args->get_IsUserInitiated(&do_usuario))) {
    do_usuario = FALSE;
  }
  // The runtime says whether a gesture of the user started the request, nothing finer: which
  // element was clicked and whether the click was trusted stay inside the page.
  pedido.quem.gesto_do_usuario = do_usuario != FALSE;
  pedido.quem.clique_confiavel_no_elemento = do_usuario != FALSE;
  pedido.gesto_sem_clique = true;
  com_ptr<ICoreWebView2FrameInfo> quadro;
  const auto args3 = com_ptr<ICoreWebView2NewWindowRequestedEventArgs>::copiar(args)
                         .como<ICoreWebView2NewWindowRequestedEventArgs3>(
                             IID_ICoreWebView2NewWindowRequestedEventArgs3);
  if (!args3 || FAILED(args3->get_OriginalSourceFrameInfo(quadro.receber())) || !quadro) {
    pedido.documento = std::string{};
    return pedido;
  }
  pedido.quem.quem = quem_pediu(quadro.get());
  LPWSTR fonte = nullptr;
  pedido.documento = SUCCEEDED(quadro->get_Source(&fonte))
                         ? texto_do_runtime(fonte).value_or(std::string{})
                         : std::string{};
  return pedido;
}

bool ao_pedir_nova_janela(nucleo& n, ICoreWebView2NewWindowRequestedEventArgs* args,
                          std::chrono::steady_clock::time_point agora) {
  if (ao_pedir_janela(n, pedido_de_nova_janela(args), agora) == decisao_de_janela::negar) {
    args->put_Handled(TRUE);
    return false;
  }
  return true;
}

void ao_iniciar_navegacao_avulsa(nucleo& n, ICoreWebView2NavigationStartingEventArgs* args) {
  if (!ao_navegar_na_janela_avulsa(n, endereco_de(args))) {
    args->put_Cancel(TRUE);
  }
}

void ao_iniciar_download_avulso(ICoreWebView2DownloadStartingEventArgs* args) {
  args->put_Cancel(TRUE);
}

void ao_lancar_esquema_externo(ICoreWebView2LaunchingExternalUriSchemeEventArgs* args) {
  args->put_Cancel(TRUE);
}

namespace {

tipo_de_permissao tipo_no_runtime(COREWEBVIEW2_PERMISSION_KIND tipo) {
  switch (tipo) {
    case COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS:
      return tipo_de_permissao::notificacoes;
    case COREWEBVIEW2_PERMISSION_KIND_GEOLOCATION:
      return tipo_de_permissao::localizacao;
    case COREWEBVIEW2_PERMISSION_KIND_MICROPHONE:
    case COREWEBVIEW2_PERMISSION_KIND_CAMERA:
      return tipo_de_permissao::camera_ou_microfone;
    case COREWEBVIEW2_PERMISSION_KIND_CLIPBOARD_READ:
      return tipo_de_permissao::leitura_da_area_de_transferencia;
    default:
      return tipo_de_permissao::outra;
  }
}

}  // namespace

void ao_pedir_permissao_da_pagina(nucleo& n, ICoreWebView2PermissionRequestedEventArgs* args) {
  // Not kept: a decision saved in the profile would answer later requests without the rule.
  com_ptr<ICoreWebView2PermissionRequestedEventArgs3> args3;
  if (SUCCEEDED(args->QueryInterface(IID_ICoreWebView2PermissionRequestedEventArgs3,
                                     reinterpret_cast<void**>(args3.receber()))) &&
      args3) {
    args3->put_SavesInProfile(FALSE);
  }
  auto tipo = COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION;
  if (FAILED(args->get_PermissionKind(&tipo))) {
    tipo = COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION;
  }
  // The page that asks is always named: an unreadable one is no page of the hub.
  const bool concedida =
      ao_pedir_permissao(n, pedido_de_permissao{tipo_no_runtime(tipo), endereco_de(args)}) ==
      decisao_de_permissao::conceder;
  args->put_State(concedida ? COREWEBVIEW2_PERMISSION_STATE_ALLOW
                            : COREWEBVIEW2_PERMISSION_STATE_DENY);
}

void ao_iniciar_download(nucleo& n, visao v, ICoreWebView2DownloadStartingEventArgs* args) {
  if (!aceita_download(n, v)) {
    args->put_Cancel(TRUE);
  }
}

bool ao_falhar_processo(nucleo& n, visao v, ICoreWebView2ProcessFailedEventArgs* args,
                        std::chrono::steady_clock::time_point agora) {
  auto tipo = COREWEBVIEW2_PROCESS_FAILED_KIND_UNKNOWN_PROCESS_EXITED;
  if (FAILED(args->get_ProcessFailedKind(&tipo))) {
    return false;
  }
  switch (tipo) {
    // The page's process is gone or stuck: the view shows nothing it can use until it loads
    // again, which a new page process does.
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED:
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE:
      ao_cair_processo(n, evento_de_queda{v, agora});
      return false;
    case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED:
      return true;
    default:
      return false;
  }
}

void filtrar_as_paginas(ICoreWebView2* web) {
  // Reference of ICoreWebView2_22 and of AddWebResourceRequestedFilter: the filter without
  // source kinds misses what frames of another origin and workers ask for, and a filter
  // counts only for the navigations that start after it.
  if (auto web22 =
          com_ptr<ICoreWebView2>::copiar(web).como<ICoreWebView2_22>(IID_ICoreWebView2_22)) {
    web22->AddWebResourceRequestedFilterWithRequestSourceKinds(
        filtro_das_paginas, COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL,
        COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL);
  } else {
    web->AddWebResourceRequestedFilter(filtro_das_paginas, COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  }
}

void ao_pedir_recurso(ICoreWebView2Environment* ambiente,
                      ICoreWebView2WebResourceRequestedEventArgs* args,
                      const leitor_de_paginas& ler) {
  // Every request of the pages' scheme comes here and nowhere else: one that names no file of
  // the origin, or that cannot be read, gets the 404 rather than the runtime's failure.
  com_ptr<ICoreWebView2WebResourceRequest> pedido;
  const bool legivel = SUCCEEDED(args->get_Request(pedido.receber())) && pedido;
  auto r = legivel ? resposta_da_origem_embutida(endereco_de(pedido.get()), origem_das_paginas)
                   : resposta_nao_encontrada();
  const auto corpo = r.arquivo ? ler(*r.arquivo) : std::nullopt;
  if (!corpo) {
    r = resposta_nao_encontrada();
  }
  const std::string_view bytes = corpo ? std::string_view{*corpo} : r.corpo;
  std::string cabecalhos = "Content-Type: " + std::string{r.tipo};
  if (r.politica_de_conteudo) {
    cabecalhos += "\r\nContent-Security-Policy: " + std::string{*r.politica_de_conteudo};
  }
  // The stream holds a copy of the bytes.
  auto fluxo = com_ptr<IStream>::tomar(::SHCreateMemStream(
      reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())));
  if (!fluxo) {
    return;
  }
  com_ptr<ICoreWebView2WebResourceResponse> resposta;
  if (SUCCEEDED(ambiente->CreateWebResourceResponse(
          fluxo.get(), r.status, r.status == 200 ? L"OK" : L"Not Found",
          utf8_para_utf16(cabecalhos).c_str(), resposta.receber())) &&
      resposta) {
    args->put_Response(resposta.get());
  }
}

void ao_receber_mensagem(ICoreWebView2* visao, ICoreWebView2WebMessageReceivedEventArgs* args,
                         const atendente_da_ponte& atender) {
  LPWSTR fonte = nullptr;
  if (FAILED(args->get_Source(&fonte))) {
    return;
  }
  if (const auto de = texto_do_runtime(fonte); !de || !eh_pagina_embutida_no_runtime(*de)) {
    return;
  }
  LPWSTR texto = nullptr;
  // Anything but a string (an object, a number) is refused unread.
  if (FAILED(args->TryGetWebMessageAsString(&texto)) || texto == nullptr) {
    return;
  }
  const std::size_t unidades = std::wcslen(texto);
  std::optional<std::string> mensagem;
  if (unidades <= maximo_de_bytes_da_mensagem / 3) {
    mensagem = texto_do_runtime(texto);
  } else {
    ::CoTaskMemFree(texto);
  }
  if (!mensagem) {
    return;
  }
  const auto envelope = nlohmann::json::parse(*mensagem, nullptr, false);
  if (!envelope.is_object() || !envelope.contains("id") || !envelope["id"].is_number_integer() ||
      !envelope.contains("chamada")) {
    return;
  }
  if (etapas_ativas()) {
    const auto& chamada = envelope["chamada"];
    const auto nome = chamada.is_object() ? chamada.find("nome") : chamada.end();
    marcar_etapa("ponte", nome != chamada.end() && nome->is_string()
                              ? nome->get_ref<const std::string&>()
                              : std::string{});
  }
  const auto r = atender(envelope["chamada"]);
  nlohmann::json resposta = {{"norva", "resposta"}, {"id", envelope["id"]}, {"ok", r.ok()}};
  if (r.ok()) {
    resposta["valor"] = r.valor();
  } else {
    resposta["erro"] = r.erro().mensagem;
  }
  visao->PostWebMessageAsJson(utf8_para_utf16(texto_json(resposta)).c_str());
}

std::string mensagem_de_evento(std::string_view evento, std::string_view carga_json) {
  return R"({"norva":"evento","evento":)" + texto_json(std::string{evento}) + R"(,"carga":)" +
         std::string{carga_json} + "}";
}

feito executar_script(ICoreWebView2* visao, std::string_view script) {
  if (FAILED(visao->ExecuteScript(utf8_para_utf16(script).c_str(), sem_resultado().get()))) {
    return falha{"Não foi possível executar o script"};
  }
  return sucesso();
}

feito executar_script_isolado(ICoreWebView2* visao, std::string_view script) {
  // The script goes as a JSON string, never spliced into the parameters.
  nlohmann::json avaliacao = {{"expression", std::string{script}}};
  try {
    static_cast<void>(avaliacao.dump());
  } catch (const nlohmann::json::exception&) {
    // Not UTF-8: it cannot be encoded.
    return falha{"Não foi possível executar o script"};
  }
  const auto web = com_ptr<ICoreWebView2>::copiar(visao);
  const HRESULT r = chamar_devtools(
      web, "Page.getFrameTree", nlohmann::json::object(),
      [web, avaliacao](const nlohmann::json& arvore) { criar_mundo(web, avaliacao, arvore); });
  if (FAILED(r)) {
    return falha{"Não foi possível executar o script"};
  }
  return sucesso();
}

feito navegar(ICoreWebView2* visao, std::string_view endereco) {
  if (FAILED(visao->Navigate(utf8_para_utf16(endereco).c_str()))) {
    return falha{"Não foi possível abrir o endereço"};
  }
  return sucesso();
}

void limpar_dados_de_navegacao(ICoreWebView2* visao) {
  auto com_perfil =
      com_ptr<ICoreWebView2>::copiar(visao).como<ICoreWebView2_13>(IID_ICoreWebView2_13);
  com_ptr<ICoreWebView2Profile> perfil;
  if (!com_perfil || FAILED(com_perfil->get_Profile(perfil.receber())) || !perfil) {
    return;
  }
  auto perfil2 = perfil.como<ICoreWebView2Profile2>(IID_ICoreWebView2Profile2);
  if (!perfil2) {
    return;
  }
  perfil2->ClearBrowsingDataAll(
      manipular<ICoreWebView2ClearBrowsingDataCompletedHandler,
                IID_ICoreWebView2ClearBrowsingDataCompletedHandler>([](HRESULT) {
        return S_OK;
      }).get());
}

}  // namespace norva::windows
