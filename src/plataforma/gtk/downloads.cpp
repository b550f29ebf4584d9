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
#include <utility>

#include "nucleo.h"
#include "plataforma/gtk/procedencia_do_arquivo.h"
#include "plataforma/gtk/sinais.h"

namespace norva::gtk {

namespace {

constexpr const char* acao_abrir_pasta = "abrir-pasta-de-download";
// The progress line is redrawn at most this often (microseconds).
constexpr std::int64_t intervalo_do_progresso = 100'000;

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
  return nome_para_salvar(decodificado != nullptr ? decodificado : texto);
}

// The file's own address, after any redirect.
std::string endereco_do_download(WebKitDownload* download) {
  WebKitURIResponse* resposta = webkit_download_get_response(download);
  const char* uri = resposta != nullptr ? webkit_uri_response_get_uri(resposta) : nullptr;
  if (uri == nullptr) {
    WebKitURIRequest* pedido = webkit_download_get_request(download);
    uri = pedido != nullptr ? webkit_uri_request_get_uri(pedido) : nullptr;
  }
  return uri != nullptr ? uri : "";
}

// The request's referrer, else the page that the content view had committed when the download
// began (a popup's pages are not followed).
std::string pagina_de(const programa& p, WebKitDownload* download) {
  WebKitURIRequest* pedido = webkit_download_get_request(download);
  SoupMessageHeaders* cabecalhos =
      pedido != nullptr ? webkit_uri_request_get_http_headers(pedido) : nullptr;
  if (const char* referencia =
          cabecalhos != nullptr ? soup_message_headers_get_one(cabecalhos, "Referer") : nullptr) {
    return referencia;
  }
  if (webkit_download_get_web_view(download) == p.conteudo.visao) {
    return endereco_atual(*p.regras, visao::conteudo).value_or("");
  }
  return {};
}

void transmitir_progresso(programa& p, bool forcar) {
  auto& e = p.downloads;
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
  sistema_de(*p.regras).transmitir("norva-download", carga.dump());
}

void avisar_fim(programa& p, const download_em_curso& d) {
  GNotification* aviso = g_notification_new(
      std::string{d.falhou ? textos::download_falhou : textos::download_concluido}.c_str());
  g_notification_set_body(aviso, d.nome.c_str());
  if (!d.falhou) {
    const std::string acao = std::string{"app."} + acao_abrir_pasta;
    g_notification_set_default_action_and_target(aviso, acao.c_str(), "s", d.caminho.c_str());
    g_notification_add_button_with_target(aviso, std::string{textos::abrir_pasta}.c_str(),
                                          acao.c_str(), "s", d.caminho.c_str());
  }
  const std::string id = "download-" + std::to_string(++p.downloads.numero_de_avisos);
  g_application_send_notification(G_APPLICATION(p.aplicacao), id.c_str(), aviso);
  g_object_unref(aviso);
}

// Creates the file under a free name first, so that no other download or program takes it.
bool escolher_destino(programa& p, WebKitDownload* download, const gchar* sugerido) {
  auto& d = p.downloads.em_curso[download];
  d.nome = nome_para_salvar(sugerido != nullptr ? sugerido : "");
  const std::string pasta = pasta_de_downloads();
  g_mkdir_with_parents(pasta.c_str(), 0755);
  const auto nome = criar_arquivo_livre(d.nome, [&pasta](const std::string& candidato) {
    g_autofree char* caminho = g_build_filename(pasta.c_str(), candidato.c_str(), nullptr);
    return criar_exclusivo(caminho);
  });
  if (!nome) {
    return false;
  }
  g_autofree char* caminho = g_build_filename(pasta.c_str(), nome->c_str(), nullptr);
  d.nome = *nome;
  d.caminho = caminho;
  // The empty file made above holds the name; the engine writes over it.
  webkit_download_set_allow_overwrite(download, TRUE);
  webkit_download_set_destination(download, caminho);
  return true;
}

gboolean ao_decidir_destino(WebKitDownload* download, const gchar* sugerido,
                            gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  if (!protegido("decide-destination", false,
                 [&p, download, sugerido] { return escolher_destino(p, download, sugerido); })) {
    webkit_download_cancel(download);
  }
  return TRUE;
}

void ao_receber_dados(WebKitDownload*, guint64, gpointer dados) noexcept {
  protegido("received-data",
            [dados] { transmitir_progresso(*static_cast<programa*>(dados), false); });
}

void ao_falhar_download(WebKitDownload* download, GError*, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  protegido("failed", [&p, download] {
    auto& d = p.downloads.em_curso[download];
    d.falhou = true;
    if (!d.caminho.empty()) {
      // Neither the empty placeholder nor a partial file is left behind.
      g_unlink(d.caminho.c_str());
    }
  });
}

void ao_terminar_download(WebKitDownload* download, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  protegido("finished", [&p, download] {
    auto no = p.downloads.em_curso.extract(download);
    download_em_curso d = no.empty() ? download_em_curso{} : std::move(no.mapped());
    if (d.nome.empty()) {
      d.nome = nome_pelo_endereco(download);
    }
    if (d.caminho.empty()) {
      d.falhou = true;
    }
    if (!d.falhou) {
      p.downloads.concluidos.insert(d.caminho);
      marcar_procedencia(d.caminho, endereco_do_download(download), d.pagina);
    }
    transmitir_progresso(p, true);
    avisar_fim(p, d);
  });
  g_signal_handlers_disconnect_by_data(download, dados);
  g_object_unref(download);
}

void ao_iniciar_download(WebKitWebContext*, WebKitDownload* download, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  if (p.conteudo.visao == nullptr) {
    return;
  }
  // The title bar shows only its own page; nothing of it is ever saved.
  if (webkit_download_get_web_view(download) == p.barra.visao) {
    webkit_download_cancel(download);
    return;
  }
  if (!protegido("download-started", false, [&p, download] {
        download_em_curso d;
        d.pagina = pagina_de(p, download);
        p.downloads.em_curso.emplace(download, std::move(d));
        return true;
      })) {
    webkit_download_cancel(download);
    return;
  }
  g_object_ref(download);
  ligar(download, "decide-destination", &ao_decidir_destino, &p);
  ligar(download, "received-data", &ao_receber_dados, &p);
  ligar(download, "failed", &ao_falhar_download, &p);
  ligar(download, "finished", &ao_terminar_download, &p);
  protegido("download-started", [&p] { transmitir_progresso(p, true); });
}

int status_http(WebKitURIResponse* resposta) {
  return static_cast<int>(webkit_uri_response_get_status_code(resposta));
}

void ao_abrir_pasta(GSimpleAction*, GVariant* parametro, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  protegido("abrir-pasta-de-download", [&p, parametro] {
    const std::string arquivo = g_variant_get_string(parametro, nullptr);
    if (!p.downloads.concluidos.contains(arquivo)) {
      return;
    }
    g_autofree char* pasta = g_path_get_dirname(arquivo.c_str());
    g_autofree char* endereco = g_filename_to_uri(pasta, nullptr, nullptr);
    if (endereco != nullptr) {
      static_cast<void>(sistema_de(*p.regras).abrir_no_sistema(endereco));
    }
  });
}

}  // namespace

bool decidir_download(WebKitPolicyDecision* decisao) {
  auto* decisao_de_resposta = WEBKIT_RESPONSE_POLICY_DECISION(decisao);
  WebKitURIResponse* resposta = webkit_response_policy_decision_get_response(decisao_de_resposta);
  SoupMessageHeaders* cabecalhos = webkit_uri_response_get_http_headers(resposta);
  const char* disposicao = cabecalhos != nullptr
                               ? soup_message_headers_get_one(cabecalhos, "Content-Disposition")
                               : nullptr;
  const bool exibivel =
      webkit_response_policy_decision_is_mime_type_supported(decisao_de_resposta) != FALSE;
  if (!deve_salvar(resposta_do_motor{cabecalhos != nullptr ? status_http(resposta) : 0, exibivel,
                                     disposicao != nullptr ? disposicao : ""})) {
    return false;
  }
  webkit_policy_decision_download(decisao);
  return true;
}

void ligar_downloads(programa& p) {
  ligar(p.contexto, "download-started", &ao_iniciar_download, &p);
  GSimpleAction* acao = g_simple_action_new(acao_abrir_pasta, G_VARIANT_TYPE_STRING);
  ligar(acao, "activate", &ao_abrir_pasta, &p);
  g_action_map_add_action(G_ACTION_MAP(p.aplicacao), G_ACTION(acao));
  g_object_unref(acao);
}

void desligar_downloads(programa& p) {
  g_action_map_remove_action(G_ACTION_MAP(p.aplicacao), acao_abrir_pasta);
  if (p.contexto != nullptr) {
    g_signal_handlers_disconnect_by_data(p.contexto, &p);
  }
  for (const auto& [download, _] : p.downloads.em_curso) {
    g_signal_handlers_disconnect_by_data(download, &p);
  }
}

}  // namespace norva::gtk
