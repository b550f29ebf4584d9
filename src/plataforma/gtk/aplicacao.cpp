// Runs the GtkApplication: a second start hands its command line over and ends; the first
// resolves the hub, sets the window up and runs until quit.
#include "plataforma/gtk/aplicacao.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "nucleo.h"
#include "plataforma/gtk/desenho.h"
#include "plataforma/gtk/diagnostico_gtk.h"
#include "plataforma/gtk/etapas.h"
#include "plataforma/gtk/janela_principal.h"
#include "plataforma/gtk/paginas_embutidas.h"
#include "plataforma/gtk/permissoes.h"
#include "plataforma/gtk/ponte_gtk.h"
#include "plataforma/gtk/programa.h"
#include "plataforma/gtk/programas.h"
#include "plataforma/gtk/rede.h"
#include "plataforma/gtk/registro_de_esquema.h"
#include "plataforma/gtk/sinais.h"
#include "plataforma/gtk/sistema.h"
#include "plataforma/gtk/visoes.h"

namespace norva::gtk {

namespace {

[[noreturn]] void falhar(std::string_view contexto, std::string_view descricao) {
  relatar_falha_no_diagnostico(contexto, descricao);
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(contexto.size()), contexto.data(),
               static_cast<int>(descricao.size()), descricao.data());
  std::abort();
}

std::vector<std::string> argumentos_de(GApplicationCommandLine* linha) {
  int quantos = 0;
  gchar** argv = g_application_command_line_get_arguments(linha, &quantos);
  std::vector<std::string> argumentos;
  argumentos.reserve(static_cast<std::size_t>(quantos));
  for (int i = 0; i < quantos; ++i) {
    argumentos.emplace_back(argv[i]);
  }
  g_strfreev(argv);
  return argumentos;
}

// An uninstalled build has no themed icon: draw the window's from the compiled-in brand tile,
// the same picture as the tray's.
void definir_icone_embutido() {
  GList* icones = nullptr;
  for (const int lado : {16, 32, 48, 64, 128}) {
    if (GdkPixbuf* icone =
            gdk_pixbuf_new_from_resource_at_scale(recurso_da_marca, lado, lado, TRUE, nullptr)) {
      icones = g_list_append(icones, icone);
    }
  }
  gtk_window_set_default_icon_list(icones);
  g_list_free_full(icones, g_object_unref);
}

gboolean registrar_esquema_depois(gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  protegido("registrar_esquema", [&p] { registrar_esquema_do_usuario(p.lancador); });
  marcar_etapa("esquema registrado");
  return G_SOURCE_REMOVE;
}

// Loading the icon theme, or drawing the tiles, costs milliseconds that the window need not
// wait for: GTK gives a default icon set later to the windows already on screen.
gboolean definir_icones_depois(gpointer) noexcept {
  protegido("definir_icones", [] {
    // The installed hicolor icons carry the identifier's name, like the desktop entry.
    const std::string nome_do_icone{identidade::identificador};
    if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), nome_do_icone.c_str())) {
      gtk_window_set_default_icon_name(nome_do_icone.c_str());
    } else {
      definir_icone_embutido();
    }
  });
  marcar_etapa("ícones");
  return G_SOURCE_REMOVE;
}

void configurar(programa& p, const std::vector<std::string>& argumentos) {
  g_idle_add(&definir_icones_depois, nullptr);
  // GTK's start-up capitalises the window class ("Br.com.norva.app"); the desktop entry's
  // StartupWMClass names the identifier itself. Windows take the class when they are realised.
  gdk_set_program_class(std::string{identidade::identificador}.c_str());
  passos_de_inicio passos;
  // Waits until nothing else is pending: the window and the start page's web process go first.
  passos.registrar_esquema = [&p] {
    g_idle_add_full(G_PRIORITY_LOW, &registrar_esquema_depois, &p, nullptr);
  };
  // The content view and its start page are already on their way (iniciar_pagina_inicial).
  passos.criar_janela = [&p] { return criar_janela_principal(p); };
  passos.criar_bandeja = [&p]() -> feito {
    GError* erro = nullptr;
    p.icone = criar_bandeja(*p.regras, &erro);
    if (p.icone == nullptr) {
      return falha{erro != nullptr ? erro->message : std::string{textos::sem_bandeja}};
    }
    marcar_etapa("bandeja");
    return sucesso();
  };
  if (const feito configurado = ao_iniciar(*p.regras, passos, argumentos); !configurado.ok()) {
    falhar(identidade::erro_ao_configurar, configurado.erro().mensagem);
  }
  p.configurado = true;
  acompanhar_diagnostico(p);
}

int ao_receber_linha_de_comando(GApplication*, GApplicationCommandLine* linha,
                                gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  try {
    const auto argumentos = argumentos_de(linha);
    if (g_application_command_line_get_is_remote(linha)) {
      if (p.configurado) {
        ao_receber_segunda_partida(*p.regras, argumentos);
      }
    } else if (!p.configurado) {
      configurar(p, argumentos);
    }
  } catch (const std::exception& e) {
    if (!p.configurado) {
      falhar(identidade::erro_ao_configurar, e.what());
    }
  } catch (...) {
    if (!p.configurado) {
      falhar(textos::erro_ao_configurar, textos::erro_desconhecido);
    }
  }
  return 0;
}

void ao_sair(GSimpleAction*, GVariant*, gpointer dados) noexcept {
  auto& p = *static_cast<programa*>(dados);
  if (!protegido("quit", false, [&p] {
        norva::ao_sair(*p.regras);
        return true;
      })) {
    g_application_quit(G_APPLICATION(p.aplicacao));
  }
}

void preparar_estado(programa& p) {
  p.lancador = caminho_do_lancador();
  p.regras = criar_nucleo(fontes_do_sistema(p.lancador), &gerar_token,
                          partida_das_visoes::barra_depois_do_conteudo);
  if (!p.regras) {
    falhar(textos::erro_ao_iniciar, textos::sem_aleatorios);
  }
  anotar_nucleo_no_diagnostico(p);
  ligar_plataforma(*p.regras, criar_plataforma(p));
}

// The start page's web process is the slowest part of start-up: it starts before anything
// that it does not need, the session bus's answer to the registration included.
void iniciar_pagina_inicial(programa& p) {
  criar_contexto_web(p);
  marcar_etapa("contexto web");
  // Each web process asks for the hub's permissions as it starts, the first one too.
  ligar_permissoes_do_contexto(p);
  criar_visao_de_conteudo(p);
}

void ao_abrir_tela(GdkDisplayManager*, GdkDisplay*, gpointer) noexcept {
  marcar_etapa("tela aberta");
}

}  // namespace

int executar(int argc, char** argv) {
  marcar_etapa("main");
  escolher_desenho_do_motor();
  auto recebidos = receber_argumentos(argc, argv);
  if (pedido_de_diagnostico(recebidos)) {
    ativar_diagnostico();
  }
  argumentos_protegidos argumentos{std::move(recebidos)};
  const std::string identificador{identidade::identificador};
  g_set_prgname(identificador.c_str());
  // X11 first (XWayland on a Wayland desktop): only there can a window be put back where it
  // was. Set before GTK starts.
  gdk_set_allowed_backends("x11,*");
  if (etapas_ativas()) {
    ligar(gdk_display_manager_get(), "display-opened", &ao_abrir_tela, nullptr);
  }
  programa p;
  p.aplicacao = gtk_application_new(identificador.c_str(), G_APPLICATION_HANDLES_COMMAND_LINE);
  GApplication* aplicacao = G_APPLICATION(p.aplicacao);
  // The launcher hands a second start over before it starts this program, so this process is
  // the first one but in a race of two starts: the web work goes ahead of the registration's
  // round trip on the session bus, and a loser of that race hands over as before, having
  // shown nothing.
  if (gtk_init_check(nullptr, nullptr) == FALSE) {
    falhar(identidade::erro_ao_iniciar, "não foi possível abrir a tela");
  }
  preparar_estado(p);
  marcar_etapa("hub resolvido");
  iniciar_pagina_inicial(p);
  GError* erro = nullptr;
  if (!g_application_register(aplicacao, nullptr, &erro)) {
    falhar(identidade::erro_ao_iniciar, erro != nullptr ? erro->message : "registro recusado");
  }
  marcar_etapa("registrado");
  if (g_application_get_is_remote(aplicacao) && diagnostico_ativo()) {
    g_object_unref(p.aplicacao);
    return recusar_diagnostico_com_instancia_aberta();
  }
  if (g_application_get_is_remote(aplicacao)) {
    // Hands the command line and working directory to the running instance; nothing of this
    // process is shown.
    g_application_run(aplicacao, argumentos.argc(), argumentos.argv());
    g_object_unref(p.aplicacao);
    return 0;
  }
  static const GActionEntry acoes[] = {{"quit", ao_sair, nullptr, nullptr, nullptr, {0, 0, 0}}};
  g_action_map_add_action_entries(G_ACTION_MAP(aplicacao), acoes, 1, &p);
  ligar(aplicacao, "command-line", &ao_receber_linha_de_comando, &p);
  g_application_run(aplicacao, argumentos.argc(), argumentos.argv());
  desligar_sinais_da_janela(p);
  if (p.icone != nullptr) {
    destruir_bandeja(p.icone);
  }
  // Quit before the self-check was done: it did not finish, and says so.
  relatar_falha_no_diagnostico("fim do diagnóstico", "o Norva foi encerrado antes do fim");
  return p.codigo_de_saida;
}

}  // namespace norva::gtk
