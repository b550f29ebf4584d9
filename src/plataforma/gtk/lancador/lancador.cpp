// `norva`: what users, the desktop entry and the norva: handler start. With an instance
// already on the session bus it hands the command line over and ends, having loaded GIO
// alone; otherwise it becomes the window program, which loads the toolkit and the web engine.
#include <gio/gio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "diagnostico/opcao.h"
#include "identidade.h"
#include "plataforma/gtk/etapas.h"
#include "plataforma/gtk/programas.h"

namespace {

using norva::gtk::achar_programa_irmao;
using norva::gtk::argumentos_protegidos;
using norva::gtk::caminho_do_proprio_programa;
using norva::gtk::guardar_argumentos_para_exec;

GApplicationClass* classe_mae = nullptr;

// As GtkApplication sends them: the instance brought up may then take the focus that the
// desktop granted to this start.
void acrescentar_dados_da_plataforma(GApplication* aplicacao, GVariantBuilder* dados) {
  classe_mae->add_platform_data(aplicacao, dados);
  struct variavel_e_chave {
    const char* variavel;
    const char* chave;
  };
  for (const auto [variavel, chave] :
       {variavel_e_chave{"DESKTOP_STARTUP_ID", "desktop-startup-id"},
        variavel_e_chave{"XDG_ACTIVATION_TOKEN", "activation-token"}}) {
    const char* valor = g_getenv(variavel);
    if (valor != nullptr && g_utf8_validate(valor, -1, nullptr)) {
      g_variant_builder_add(dados, "{sv}", chave, g_variant_new_string(valor));
    }
  }
}

void iniciar_classe(gpointer classe, gpointer) {
  classe_mae = G_APPLICATION_CLASS(g_type_class_peek_parent(classe));
  G_APPLICATION_CLASS(classe)->add_platform_data = acrescentar_dados_da_plataforma;
}

GType tipo_do_lancador() {
  static const GType tipo = g_type_register_static_simple(
      G_TYPE_APPLICATION, "NorvaLancador", sizeof(GApplicationClass), iniciar_classe,
      sizeof(GApplication), nullptr, static_cast<GTypeFlags>(0));
  return tipo;
}

bool ha_instancia(GDBusConnection* barramento, const std::string& identificador) {
  GVariant* resposta = g_dbus_connection_call_sync(
      barramento, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "NameHasOwner", g_variant_new("(s)", identificador.c_str()), G_VARIANT_TYPE("(b)"),
      G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr);
  if (resposta == nullptr) {
    return false;
  }
  gboolean tem_dono = FALSE;
  g_variant_get(resposta, "(b)", &tem_dono);
  g_variant_unref(resposta);
  return tem_dono != FALSE;
}

// The running instance's answer, or nothing when it ended before it took the command line.
std::optional<int> entregar(GDBusConnection* barramento, const std::string& identificador,
                            argumentos_protegidos& argumentos) {
  GApplication* aplicacao = G_APPLICATION(
      g_object_new(tipo_do_lancador(), "application-id", identificador.c_str(), "flags",
                   G_APPLICATION_HANDLES_COMMAND_LINE | G_APPLICATION_IS_LAUNCHER, nullptr));
  const int estado = g_application_run(aplicacao, argumentos.argc(), argumentos.argv());
  g_object_unref(aplicacao);
  if (estado != 0 && !ha_instancia(barramento, identificador)) {
    return std::nullopt;
  }
  return estado;
}

int abrir_janela(argumentos_protegidos& argumentos) {
  const std::string erro_ao_iniciar{norva::identidade::erro_ao_iniciar};
  const std::string proprio = caminho_do_proprio_programa();
  auto janela = achar_programa_irmao(proprio, norva::gtk::nome_da_janela,
                                     norva::gtk::pasta_da_janela_a_partir_do_lancador());
  if (!janela) {
    std::fprintf(stderr, "%s: %s não encontrado junto de %s\n", erro_ao_iniciar.c_str(),
                 std::string{norva::gtk::nome_da_janela}.c_str(), proprio.c_str());
    return 1;
  }
  // The window program's own name first, even when this start was given none (argc 0); the
  // arguments go in a memory file, not on its command line.
  std::vector<char*> argv{janela->data()};
  std::string herdados;
  if (argumentos.argc() > 1) {
    const auto descritor = guardar_argumentos_para_exec(
        std::vector<std::string>{argumentos.argv() + 1, argumentos.argv() + argumentos.argc()});
    if (!descritor) {
      std::fprintf(stderr, "%s: %s\n", erro_ao_iniciar.c_str(), std::strerror(errno));
      return 1;
    }
    herdados =
        std::string{norva::gtk::prefixo_dos_argumentos_herdados} + std::to_string(*descritor);
    argv.push_back(herdados.data());
  }
  argv.push_back(nullptr);
  execv(janela->c_str(), argv.data());
  std::fprintf(stderr, "%s: %s: %s\n", erro_ao_iniciar.c_str(), janela->c_str(),
               std::strerror(errno));
  return 1;
}

// The self-check must run in a shell of its own: handed over, the running instance would only
// bring its window forward.
bool pede_diagnostico(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] != nullptr && norva::diagnostico::opcao == argv[i]) {
      return true;
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  norva::gtk::marcar_etapa("lancador");
  const bool diagnostico = pede_diagnostico(argc, argv);
  argumentos_protegidos argumentos{argc, argv};
  const std::string identificador{norva::identidade::identificador};
  // Without a session bus there is nobody to hand over to; the window program says why it
  // cannot run either. The self-check never hands over: the window program itself finds a
  // running instance and says so.
  GDBusConnection* barramento =
      diagnostico ? nullptr : g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (barramento != nullptr) {
    std::optional<int> estado;
    if (ha_instancia(barramento, identificador)) {
      estado = entregar(barramento, identificador, argumentos);
    }
    g_object_unref(barramento);
    if (estado) {
      return *estado;
    }
  }
  return abrir_janela(argumentos);
}
