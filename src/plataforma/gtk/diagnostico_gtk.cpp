// The self-check's GTK side: start-up marks become steps, the core's views are handed to the
// run on a short timer, and the machine's facts are read once at the end. Everything runs on
// the UI thread.
#include "plataforma/gtk/diagnostico_gtk.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

#include "nucleo.h"
#include "plataforma/gtk/arquivos.h"
#include "plataforma/gtk/associacoes.h"
#include "plataforma/gtk/etapas.h"
#include "plataforma/gtk/manipulador_de_esquema.h"
#include "plataforma/gtk/paginas_embutidas.h"
#include "plataforma/gtk/programa.h"
#include "plataforma/gtk/programas.h"
#include "plataforma/gtk/sinais.h"

namespace norva::gtk {

namespace {

// Often enough that a page's commit is seen within a frame or so; the views' state is only read.
constexpr auto intervalo_ms = static_cast<guint>(intervalo_do_diagnostico.count());

// The steps this layer reports, by the mark that reports each.
struct etapa_da_marca {
  std::string_view marca;
  std::string_view etapa;
};
constexpr etapa_da_marca etapas_das_marcas[] = {
    {"registrado", "instância única: esta é a primeira"},
    {"hub resolvido", "endereço do hub escolhido"},
    {"contexto web", "contexto web criado"},
    {"processo web lançado", "primeiro processo web lançado"},
    {"janela mostrada", "janela principal mostrada"},
    {"bandeja", "ícone da bandeja criado"},
    {"esquema registrado", "esquema norva registrado"},
};
constexpr std::string_view marca_da_visao = "visão criada";

struct em_curso {
  ponteiro_de_diagnostico execucao;
  programa* p = nullptr;
  bool terminado = false;
};

std::optional<em_curso>& atual() {
  static std::optional<em_curso> diagnostico;
  return diagnostico;
}

std::vector<std::string> etapas_esperadas() {
  std::vector<std::string> nomes;
  for (const auto& e : etapas_das_marcas) {
    // The web process's launch is shown when it comes; WebKit may start it before the signal.
    if (e.marca != "processo web lançado") {
      nomes.emplace_back(e.etapa);
    }
  }
  nomes.push_back(etapa_da_visao(visao::conteudo));
  nomes.push_back(etapa_da_visao(visao::barra_de_titulo));
  return nomes;
}

void ao_marcar(std::string_view nome, std::string_view detalhe) noexcept {
  protegido("diagnostico", [nome, detalhe] {
    auto& d = *atual();
    if (nome == marca_da_visao) {
      for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
        if (detalhe == rotulo_da_visao(v)) {
          diagnostico_ao_passar_etapa(*d.execucao, etapa_da_visao(v));
        }
      }
      return;
    }
    for (const auto& e : etapas_das_marcas) {
      if (e.marca == nome) {
        const bool com_fonte = nome == "hub resolvido" && d.p != nullptr && d.p->regras;
        diagnostico_ao_passar_etapa(*d.execucao, e.etapa,
                                    com_fonte ? fonte_do_hub(*d.p->regras) : std::string{});
      }
    }
  });
}

std::string versao_do_sistema() {
  std::string texto;
  if (g_autofree char* nome = g_get_os_info(G_OS_INFO_KEY_PRETTY_NAME)) {
    texto = nome;
  }
  utsname u{};
  if (::uname(&u) == 0) {
    texto +=
        (texto.empty() ? "" : ", ") + std::string{u.sysname} + " " + u.release + " " + u.machine;
  }
  return texto.empty() ? "desconhecido" : texto;
}

std::string versao_do_motor() {
  char texto[96];
  std::snprintf(texto, sizeof texto, "WebKitGTK %u.%u.%u, GTK %u.%u.%u", webkit_get_major_version(),
                webkit_get_minor_version(), webkit_get_micro_version(), gtk_get_major_version(),
                gtk_get_minor_version(), gtk_get_micro_version());
  return texto;
}

std::string em_pasta(const char* pasta, std::string_view nome) {
  g_autofree char* caminho = g_build_filename(pasta, std::string{nome}.c_str(), nullptr);
  return caminho;
}

// Both files as they are now, after this start wrote them: the handler entry must be the one
// for this launcher, and mimeapps.list must name it as the default.
std::vector<verificacao_da_plataforma> verificar_registro(const programa& p) {
  constexpr std::size_t limite = std::size_t{1024} * 1024;
  std::vector<verificacao_da_plataforma> itens;
  const std::string entrada =
      em_pasta(em_pasta(g_get_user_data_dir(), "applications").c_str(), arquivo_do_manipulador);
  const auto texto = ler_arquivo_regular(entrada, limite);
  const std::string esperado = texto_do_manipulador(p.lancador);
  verificacao_da_plataforma e{"esquema norva: entrada " + entrada, false, ""};
  if (!texto) {
    e.detalhe = "não pôde ser lida";
  } else if (*texto != esperado || esperado.empty()) {
    e.detalhe = "difere da que este programa escreve (Exec deveria ser \"" + p.lancador + "\")";
  } else {
    e.passou = true;
    e.detalhe = "Exec=\"" + p.lancador + "\" %u";
  }
  itens.push_back(std::move(e));

  const std::string lista = em_pasta(g_get_user_config_dir(), "mimeapps.list");
  const auto mime = ler_arquivo_regular(lista, limite);
  verificacao_da_plataforma m{"esquema norva: padrão em " + lista, false, ""};
  const auto padrao =
      mime ? definir_padrao(*mime, tipo_do_esquema, arquivo_do_manipulador) : padrao_no_mimeapps{};
  m.passou = padrao.situacao == situacao_do_padrao::ja_e_o_padrao;
  m.detalhe = std::string{tipo_do_esquema} + (m.passou ? "=" : " não é ") +
              std::string{arquivo_do_manipulador};
  // What GIO itself answers, which is what a browser that hands the address over asks.
  if (g_autoptr(GAppInfo) gio =
          g_app_info_get_default_for_type(std::string{tipo_do_esquema}.c_str(), FALSE)) {
    m.detalhe += std::string{"; o GIO escolhe "} + g_app_info_get_id(gio);
  } else {
    m.detalhe += "; o GIO não escolhe nenhum";
  }
  itens.push_back(std::move(m));
  return itens;
}

verificacao_da_plataforma verificar_monitor(const programa& p) {
  verificacao_da_plataforma i{"monitor", false, ""};
  GdkDisplay* tela = gdk_display_get_default();
  GdkWindow* nativa = p.janela != nullptr ? gtk_widget_get_window(GTK_WIDGET(p.janela)) : nullptr;
  GdkMonitor* monitor = tela == nullptr     ? nullptr
                        : nativa != nullptr ? gdk_display_get_monitor_at_window(tela, nativa)
                                            : gdk_display_get_primary_monitor(tela);
  if (monitor == nullptr) {
    i.detalhe = "nenhum monitor encontrado para a janela";
    return i;
  }
  const int escala = gdk_monitor_get_scale_factor(monitor);
  // The fonts' resolution (Xft.dpi) times the window's scale is what the pages are laid out at.
  const double resolucao = gdk_screen_get_resolution(gdk_screen_get_default());
  const double dpi = (resolucao > 0 ? resolucao : 96.0) * escala;
  GdkRectangle area{};
  gdk_monitor_get_geometry(monitor, &area);
  char texto[160];
  std::snprintf(texto, sizeof texto, "%.0f dpi (escala %d), %d×%d pixels lógicos, %d×%d mm", dpi,
                escala, area.width, area.height, gdk_monitor_get_width_mm(monitor),
                gdk_monitor_get_height_mm(monitor));
  i.passou = true;
  i.detalhe = texto;
  return i;
}

// A new file of the user's own in the temporary folder, never one that is there already (a
// link another user left in /tmp).
std::string caminho_do_relatorio() {
  char data[32];
  const std::time_t agora = std::time(nullptr);
  std::tm local{};
  localtime_r(&agora, &local);
  std::strftime(data, sizeof data, "%Y%m%d-%H%M%S", &local);
  return em_pasta(g_get_tmp_dir(), std::string{"norva-diagnostico-"} + data + "-" +
                                       std::to_string(::getpid()) + ".txt");
}

feito gravar(const std::string& caminho, std::string_view texto) {
  const int arquivo =
      ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (arquivo < 0) {
    return falha{std::strerror(errno)};
  }
  std::size_t escrito = 0;
  while (escrito < texto.size()) {
    const ssize_t n = ::write(arquivo, texto.data() + escrito, texto.size() - escrito);
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      const int erro = errno;
      ::close(arquivo);
      return falha{std::strerror(erro)};
    }
    escrito += static_cast<std::size_t>(n);
  }
  if (::close(arquivo) != 0) {
    return falha{std::strerror(errno)};
  }
  return sucesso();
}

// The machine's facts, with the checks that need the program once its core exists.
fatos_da_plataforma fatos_da_maquina(const programa* p) {
  fatos_da_plataforma f;
  f.caminho_do_programa = caminho_do_proprio_programa();
  f.sistema = versao_do_sistema();
  f.motor = versao_do_motor();
  f.pasta_de_dados = em_pasta(g_get_user_data_dir(), identidade::identificador);
  if (p != nullptr && p->regras) {
    f.verificacoes = verificar_registro(*p);
    f.verificacoes.push_back(verificar_monitor(*p));
  }
  f.arquivo = caminho_do_relatorio();
  f.gravar = gravar;
  return f;
}

int mostrar(const saida_do_diagnostico& s) {
  std::fwrite(s.texto.data(), 1, s.texto.size(), stdout);
  std::fflush(stdout);
  return s.codigo;
}

int escrever_relatorio(em_curso& d) {
  d.terminado = true;
  observar_etapas(nullptr);
  return mostrar(concluir_diagnostico(*d.execucao, fatos_da_maquina(d.p)));
}

void terminar(em_curso& d) {
  const int codigo = escrever_relatorio(d);
  if (!d.p->regras || !sistema_de(*d.p->regras).encerrar_laco ||
      !sistema_de(*d.p->regras).encerrar_laco(codigo)) {
    std::exit(codigo);
  }
}
gboolean ao_passar_o_intervalo(gpointer) noexcept {
  return protegido("diagnostico", G_SOURCE_REMOVE, []() -> gboolean {
    auto& d = *atual();
    if (d.terminado) {
      return G_SOURCE_REMOVE;
    }
    if (diagnostico_ao_passar_intervalo(*d.execucao)) {
      terminar(d);
      return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
  });
}

}  // namespace

void ativar_diagnostico() noexcept {
  protegido("diagnostico", [] {
    atual().emplace(
        em_curso{iniciar_diagnostico(origem_das_paginas, etapas_esperadas()), nullptr, false});
    observar_etapas(&ao_marcar);
  });
}

bool diagnostico_ativo() noexcept { return atual().has_value() && !atual()->terminado; }

void anotar_nucleo_no_diagnostico(programa& p) noexcept {
  if (diagnostico_ativo()) {
    protegido("diagnostico", [&p] {
      auto& d = *atual();
      d.p = &p;
      if (p.regras) {
        diagnostico_ao_criar_nucleo(*d.execucao, *p.regras);
      }
    });
  }
}

void acompanhar_diagnostico(programa& p) noexcept {
  if (!diagnostico_ativo()) {
    return;
  }
  protegido("diagnostico", [&p] {
    auto& d = *atual();
    d.p = &p;
    if (p.regras) {
      diagnostico_ao_criar_nucleo(*d.execucao, *p.regras);
    }
    g_timeout_add(intervalo_ms, &ao_passar_o_intervalo, nullptr);
  });
}

void relatar_falha_no_diagnostico(std::string_view contexto, std::string_view descricao) noexcept {
  if (!diagnostico_ativo()) {
    return;
  }
  protegido("diagnostico", [contexto, descricao] {
    auto& d = *atual();
    diagnostico_ao_interromper(*d.execucao, contexto, descricao);
    std::exit(escrever_relatorio(d));
  });
}

void anotar_chamada_da_ponte(visao v, std::string_view comando, bool respondida) noexcept {
  if (!diagnostico_ativo() || atual()->p == nullptr || !atual()->p->configurado) {
    return;
  }
  protegido("diagnostico", [v, comando, respondida] {
    auto& d = *atual();
    diagnostico_ao_atender_ponte(*d.execucao, v, comando, respondida);
  });
}

int recusar_diagnostico_com_instancia_aberta() noexcept {
  return protegido("diagnostico", 1,
                   [] { return mostrar(recusar_diagnostico(fatos_da_maquina(nullptr))); });
}

}  // namespace norva::gtk
