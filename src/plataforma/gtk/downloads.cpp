// Saves the content view's downloads under free names and reports them to the user.
#include "plataforma/gtk/downloads.h"

#include <fcntl.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "navegacao/download.h"
#include "navegacao/nome_livre.h"

namespace norva::gtk {

namespace {

constexpr const char* chave_do_estado = "norva-downloads";
constexpr const char* acao_abrir_pasta = "abrir-pasta-de-download";
// The progress line is redrawn at most this often (microseconds).
constexpr std::int64_t intervalo_do_progresso = 100'000;

struct download_em_curso {
  std::string nome;     // as shown to the user
  std::string caminho;  // empty until a file was created for it
  bool falhou = false;
};

struct estado_de_downloads {
  programa* p = nullptr;
  std::map<WebKitDownload*, download_em_curso> em_curso;
  // Only files that this run saved can have their folder opened through the action, which
  // any program on the session bus can activate.
  std::set<std::string> concluidos;
  std::int64_t ultimo_aviso = 0;
  unsigned numero_de_avisos = 0;
};

template <class F>
void conectar(gpointer objeto, const char* sinal, F* manipulador, gpointer dados) {
  g_signal_connect(objeto, sinal, reinterpret_cast<GCallback>(manipulador), dados);
}

estado_de_downloads* estado_de(programa& p) {
  return p.conteudo.visao == nullptr ? nullptr
                                     : static_cast<estado_de_downloads*>(g_object_get_data(
                                           G_OBJECT(p.conteudo.visao), chave_do_estado));
}

std::string pasta_de_downloads() {
  if (const char* pasta = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) {
    return pasta;
  }
  g_autofree char* padrao = g_build_filename(g_get_home_dir(), "Downloads", nullptr);
  return padrao;
}

tentativa_de_criar criar_exclusivo(const std::string& caminho) {
  const int arquivo = open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                           S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
  if (arquivo >= 0) {
    close(arquivo);
    return tentativa_de_criar::criado;
  }
  return errno == EEXIST ? tentativa_de_criar::ja_existe : tentativa_de_criar::falhou;
}

// The last segment of the request's path, for a download that failed before it had a name.
std::string nome_pelo_endereco(WebKitDownload* download) {
  WebKitURIRequest* pedido = webkit_download_get_request(download);
  const char* uri = pedido != nullptr ? webkit_uri_request_get_uri(pedido) : nullptr;
  std::string texto = uri != nullptr ? uri : "";
  texto = texto.substr(0, texto.find_first_of("?#"));
  g_autofree char* decodificado = g_uri_unescape_string(texto.c_str(), nullptr);
  return nome_seguro(decodificado != nullptr ? decodificado : texto);
}

void transmitir_progresso(estado_de_downloads& e, bool forcar) {
  const std::int64_t agora = g_get_monotonic_time();
  if (!forcar && agora - e.ultimo_aviso < intervalo_do_progresso) {
    return;
  }
  e.ultimo_aviso = agora;
  nlohmann::json carga = {{"ativo", !e.em_curso.empty()}, {"progresso", nullptr}};
  std::uint64_t recebidos = 0;
  std::uint64_t esperados = 0;
  bool tamanho_conhecido = !e.em_curso.empty();
  for (const auto& [download, _] : e.em_curso) {
    WebKitURIResponse* resposta = webkit_download_get_response(download);
    const std::uint64_t tamanho =
        resposta != nullptr ? webkit_uri_response_get_content_length(resposta) : 0;
    tamanho_conhecido = tamanho_conhecido && tamanho > 0;
    esperados += tamanho;
    recebidos += webkit_download_get_received_data_length(download);
  }
  if (tamanho_conhecido) {
    const double fracao = static_cast<double>(recebidos) / static_cast<double>(esperados);
    carga["progresso"] = fracao > 1.0 ? 1.0 : fracao;
  }
  e.p->sistema.transmitir("norva-download", carga.dump());
}

void avisar_fim(estado_de_downloads& e, const download_em_curso& d) {
  GNotification* aviso = g_notification_new(d.falhou ? "Falha no download" : "Download concluído");
  g_notification_set_body(aviso, d.nome.c_str());
  if (!d.falhou) {
    const std::string acao = std::string{"app."} + acao_abrir_pasta;
    g_notification_set_default_action_and_target(aviso, acao.c_str(), "s", d.caminho.c_str());
    g_notification_add_button_with_target(aviso, "Abrir pasta", acao.c_str(), "s",
                                          d.caminho.c_str());
  }
  const std::string id = "download-" + std::to_string(++e.numero_de_avisos);
  g_application_send_notification(G_APPLICATION(e.p->aplicacao), id.c_str(), aviso);
  g_object_unref(aviso);
}

gboolean ao_decidir_destino(WebKitDownload* download, const gchar* sugerido,
                            gpointer dados) noexcept {
  auto& e = *static_cast<estado_de_downloads*>(dados);
  try {
    auto& d = e.em_curso[download];
    d.nome = nome_seguro(sugerido != nullptr ? sugerido : "");
    const std::string pasta = pasta_de_downloads();
    g_mkdir_with_parents(pasta.c_str(), 0755);
    const auto nome = criar_com_nome_livre(d.nome, [&pasta](const std::string& candidato) {
      g_autofree char* caminho = g_build_filename(pasta.c_str(), candidato.c_str(), nullptr);
      return criar_exclusivo(caminho);
    });
    if (!nome) {
      webkit_download_cancel(download);
      return TRUE;
    }
    g_autofree char* caminho = g_build_filename(pasta.c_str(), nome->c_str(), nullptr);
    d.nome = *nome;
    d.caminho = caminho;
    // The empty file made above holds the name; the engine writes over it.
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, caminho);
  } catch (...) {
    webkit_download_cancel(download);
  }
  return TRUE;
}

void ao_receber_dados(WebKitDownload*, guint64, gpointer dados) noexcept {
  try {
    transmitir_progresso(*static_cast<estado_de_downloads*>(dados), false);
  } catch (...) {
  }
}

void ao_falhar_download(WebKitDownload* download, GError*, gpointer dados) noexcept {
  auto& e = *static_cast<estado_de_downloads*>(dados);
  try {
    auto& d = e.em_curso[download];
    d.falhou = true;
    if (!d.caminho.empty()) {
      // Neither the empty placeholder nor a partial file is left behind.
      g_unlink(d.caminho.c_str());
    }
  } catch (...) {
  }
}

void ao_terminar_download(WebKitDownload* download, gpointer dados) noexcept {
  auto& e = *static_cast<estado_de_downloads*>(dados);
  try {
    auto no = e.em_curso.extract(download);
    download_em_curso d = no.empty() ? download_em_curso{} : std::move(no.mapped());
    if (d.nome.empty()) {
      d.nome = nome_pelo_endereco(download);
    }
    if (d.caminho.empty()) {
      d.falhou = true;
    }
    if (!d.falhou) {
      e.concluidos.insert(d.caminho);
    }
    transmitir_progresso(e, true);
    avisar_fim(e, d);
  } catch (...) {
  }
  g_signal_handlers_disconnect_by_data(download, dados);
  g_object_unref(download);
}

void ao_iniciar_download(WebKitWebContext*, WebKitDownload* download, gpointer dados) noexcept {
  estado_de_downloads* estado = estado_de(*static_cast<programa*>(dados));
  if (estado == nullptr) {
    return;
  }
  auto& e = *estado;
  // The title bar shows only its own page; nothing of it is ever saved.
  if (webkit_download_get_web_view(download) == e.p->barra.visao) {
    webkit_download_cancel(download);
    return;
  }
  try {
    e.em_curso.emplace(download, download_em_curso{});
  } catch (...) {
    webkit_download_cancel(download);
    return;
  }
  g_object_ref(download);
  conectar(download, "decide-destination", &ao_decidir_destino, estado);
  conectar(download, "received-data", &ao_receber_dados, estado);
  conectar(download, "failed", &ao_falhar_download, estado);
  conectar(download, "finished", &ao_terminar_download, estado);
  try {
    transmitir_progresso(e, true);
  } catch (...) {
  }
}

int status_http(WebKitURIResponse* resposta) {
  return static_cast<int>(webkit_uri_response_get_status_code(resposta));
}

// Runs after the navigation policy's handler, which stops the emission for every response
// it decides itself: an address it sends out of the view is never downloaded.
gboolean ao_decidir_resposta(WebKitWebView*, WebKitPolicyDecision* decisao,
                             WebKitPolicyDecisionType tipo, gpointer) noexcept {
  if (tipo != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
    return FALSE;  // navigation actions and new windows belong to the navigation policy
  }
  try {
    auto* decisao_de_resposta = WEBKIT_RESPONSE_POLICY_DECISION(decisao);
    WebKitURIResponse* resposta = webkit_response_policy_decision_get_response(decisao_de_resposta);
    SoupMessageHeaders* cabecalhos = webkit_uri_response_get_http_headers(resposta);
    const char* disposicao = cabecalhos != nullptr
                                 ? soup_message_headers_get_one(cabecalhos, "Content-Disposition")
                                 : nullptr;
    const bool exibivel =
        webkit_response_policy_decision_is_mime_type_supported(decisao_de_resposta) != FALSE;
    if (!deve_baixar(cabecalhos != nullptr ? status_http(resposta) : 0, exibivel,
                     disposicao != nullptr ? disposicao : "")) {
      return FALSE;
    }
  } catch (...) {
    return FALSE;
  }
  webkit_policy_decision_download(decisao);
  return TRUE;
}

void ao_abrir_pasta(GSimpleAction*, GVariant* parametro, gpointer dados) noexcept {
  auto& e = *static_cast<estado_de_downloads*>(dados);
  try {
    const std::string arquivo = g_variant_get_string(parametro, nullptr);
    if (!e.concluidos.contains(arquivo)) {
      return;
    }
    g_autofree char* pasta = g_path_get_dirname(arquivo.c_str());
    g_autofree char* endereco = g_filename_to_uri(pasta, nullptr, nullptr);
    if (endereco != nullptr) {
      e.p->sistema.abrir_no_sistema(endereco);
    }
  } catch (...) {
  }
}

}  // namespace

void ligar_downloads(programa& p) {
  auto* e = new estado_de_downloads{};
  e->p = &p;
  g_object_set_data_full(G_OBJECT(p.conteudo.visao), chave_do_estado, e,
                         [](gpointer dados) { delete static_cast<estado_de_downloads*>(dados); });
  conectar(p.conteudo.visao, "decide-policy", &ao_decidir_resposta, &p);
  conectar(p.contexto, "download-started", &ao_iniciar_download, &p);
  GSimpleAction* acao = g_simple_action_new(acao_abrir_pasta, G_VARIANT_TYPE_STRING);
  conectar(acao, "activate", &ao_abrir_pasta, e);
  g_action_map_add_action(G_ACTION_MAP(p.aplicacao), G_ACTION(acao));
  g_object_unref(acao);
}

void desligar_downloads(programa& p) {
  estado_de_downloads* e = estado_de(p);
  if (e == nullptr) {
    return;
  }
  g_action_map_remove_action(G_ACTION_MAP(p.aplicacao), acao_abrir_pasta);
  if (p.contexto != nullptr) {
    g_signal_handlers_disconnect_by_data(p.contexto, &p);
  }
  for (const auto& [download, _] : e->em_curso) {
    g_signal_handlers_disconnect_by_data(download, e);
  }
}

}  // namespace norva::gtk
