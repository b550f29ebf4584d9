// The two views' WebView2 events turned into the rules' calls, one function an event.
#include "plataforma/windows/eventos_webview2.h"

#include <shlwapi.h>

#include <array>
#include <cwchar>

#include "manifesto.h"
#include "navegacao/carga.h"
#include "navegacao/eventos_do_conteudo.h"
#include "plataforma/windows/com.h"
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

}  // namespace

void ao_iniciar_navegacao(const gancho_de_conteudo& gancho, carga_do_conteudo& c,
                          ICoreWebView2NavigationStartingEventArgs* args) {
  const std::string endereco = endereco_de(args);
  BOOL redirecionamento = FALSE;
  args->get_IsRedirected(&redirecionamento);
  UINT64 id = 0;
  args->get_NavigationId(&id);
  if (!ao_navegar(gancho, endereco)) {
    args->put_Cancel(TRUE);
    return;
  }
  // A redirect is the same load, already started.
  if (redirecionamento != FALSE && c.navegacao == id) {
    return;
  }
  c.navegacao = id;
  c.confirmada = false;
  c.pagina_de_erro = false;
  liberar_navegacao(c.carga, endereco);
  ao_iniciar_carga(gancho, c.carga, endereco);
}

void ao_carregar_conteudo(carga_do_conteudo* c, documento_da_visao& d, ICoreWebView2* visao,
                          ICoreWebView2ContentLoadingEventArgs* args) {
  BOOL erro = FALSE;
  args->get_IsErrorPage(&erro);
  UINT64 id = 0;
  args->get_NavigationId(&id);
  if (erro != FALSE) {
    // The runtime keeps the failed address as the view's source; the rules name the page.
    d.endereco_confirmado = std::string{endereco_da_pagina_de_erro};
  } else if (auto fonte = fonte_da_visao(visao)) {
    d.endereco_confirmado = *fonte;
  }
  if (c != nullptr && c->navegacao == id) {
    c->confirmada = true;
    c->pagina_de_erro = erro != FALSE;
    ao_confirmar_carga(c->carga);
  }
}

void ao_mudar_endereco(documento_da_visao& d, ICoreWebView2* visao,
                       ICoreWebView2SourceChangedEventArgs* args) {
  BOOL novo_documento = TRUE;
  args->get_IsNewDocument(&novo_documento);
  if (novo_documento != FALSE) {
    return;
  }
  if (auto fonte = fonte_da_visao(visao)) {
    d.endereco_confirmado = *fonte;
  }
}

void ao_completar_navegacao(const gancho_de_conteudo& gancho, carga_do_conteudo& c,
                            const documento_da_visao& d,
                            ICoreWebView2NavigationCompletedEventArgs* args) {
  UINT64 id = 0;
  args->get_NavigationId(&id);
  // A navigation that was cancelled, or that a later one replaced, ends no load of the rules.
  if (c.navegacao != id) {
    return;
  }
  c.navegacao.reset();
  BOOL sucesso = FALSE;
  args->get_IsSuccess(&sucesso);
  auto estado = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
  args->get_WebErrorStatus(&estado);
  const std::string confirmado = d.endereco_confirmado.value_or(std::string{});
  if (c.pagina_de_erro || (sucesso == FALSE && !c.confirmada && eh_erro_de_rede(estado))) {
    ao_falhar_carga(gancho, c.carga, tipo_de_falha::rede, confirmado);
  } else if (sucesso == FALSE && !c.confirmada) {
    ao_falhar_carga(gancho, c.carga, tipo_de_falha::parada, confirmado);
  }
  ao_terminar_carga(gancho, c.carga, confirmado);
}

void ao_pedir_nova_janela(const gancho_de_conteudo& gancho,
                          ICoreWebView2NewWindowRequestedEventArgs* args) {
  if (ao_pedir_janela(gancho, endereco_de(args)) == decisao_de_janela::negar) {
    args->put_Handled(TRUE);
  }
}

void ao_lancar_esquema_externo(ICoreWebView2LaunchingExternalUriSchemeEventArgs* args) {
  args->put_Cancel(TRUE);
}

bool ao_falhar_processo(const aplicativo& app, recuperacao_das_visoes& r, visao v,
                        ICoreWebView2ProcessFailedEventArgs* args, instante agora) {
  auto tipo = COREWEBVIEW2_PROCESS_FAILED_KIND_UNKNOWN_PROCESS_EXITED;
  if (FAILED(args->get_ProcessFailedKind(&tipo))) {
    return false;
  }
  switch (tipo) {
    // The page's process is gone or stuck: the view shows nothing it can use until it loads
    // again, which a new page process does.
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED:
    case COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE:
      ao_cair_processo(app, r, v, agora);
      return false;
    case COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED:
      return true;
    default:
      return false;
  }
}

void ao_pedir_recurso(ICoreWebView2Environment* ambiente,
                      ICoreWebView2WebResourceRequestedEventArgs* args,
                      const leitor_de_paginas& ler) {
  // A request left without an answer would go on to the network, and Chromium takes every
  // *.localhost name for the loopback, where any local program could answer as this origin:
  // one that cannot be read gets the 404 too.
  com_ptr<ICoreWebView2WebResourceRequest> pedido;
  const bool legivel = SUCCEEDED(args->get_Request(pedido.receber())) && pedido;
  const auto arquivo = legivel
                           ? manifesto::arquivo_para(endereco_de(pedido.get()), origem_das_paginas)
                           : std::nullopt;
  const auto corpo = arquivo ? ler(arquivo->caminho) : std::nullopt;
  static constexpr std::string_view nao_encontrado = "Não encontrado";
  const std::string_view bytes = corpo ? *corpo : nao_encontrado;
  std::string cabecalhos =
      "Content-Type: " + std::string{corpo ? arquivo->tipo : "text/plain; charset=utf-8"};
  if (corpo && manifesto::eh_pagina(*arquivo)) {
    cabecalhos += "\r\nContent-Security-Policy: " + std::string{manifesto::politica_de_conteudo};
  }
  // The stream holds a copy of the bytes.
  auto fluxo = com_ptr<IStream>::tomar(::SHCreateMemStream(
      reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size())));
  if (!fluxo) {
    return;
  }
  com_ptr<ICoreWebView2WebResourceResponse> resposta;
  if (SUCCEEDED(ambiente->CreateWebResourceResponse(
          fluxo.get(), corpo ? 200 : 404, corpo ? L"OK" : L"Not Found",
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
  const auto r = atender(envelope["chamada"].dump());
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
