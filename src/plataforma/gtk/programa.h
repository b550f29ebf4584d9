// What the GTK layer keeps for the life of the process: toolkit objects and the shell's records,
// one typed record per part, so that no state hangs off a GObject under a string key.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "nucleo.h"
#include "plataforma.h"
#include "plataforma/gtk/bandeja_sni.h"

namespace norva::gtk {

// A view's toolkit objects; its address and token are the core's.
struct acompanhamento_de_visao {
  WebKitWebView* visao = nullptr;
  // The bridge's script world with the view's token, injected into its embedded pages.
  WebKitUserScript* script_da_ponte = nullptr;
};

struct download_em_curso {
  std::string nome;     // as shown to the user
  std::string caminho;  // empty until a file was created for it
  std::string pagina;   // the page that led to it, when known, for the saved file's attributes
  bool falhou = false;
};

// The content view's downloads.
struct estado_de_downloads {
  // Each holds a reference until it finishes.
  std::map<WebKitDownload*, download_em_curso> em_curso;
  // Only files that this run saved can have their folder opened through the action, which
  // any program on the session bus can activate.
  std::set<std::string> concluidos;
  std::int64_t ultimo_aviso = 0;
  unsigned numero_de_avisos = 0;
};

// The hub's notifications on screen, by the engine's id, until the page or the user closes them.
struct estado_de_permissoes {
  std::map<std::uint64_t, WebKitNotification*> mostradas;
};

// The print dialog while it is open, and what the user chose in the last one.
struct estado_de_impressao {
  GtkWidget* dialogo = nullptr;
  GtkPrintSettings* configuracao = nullptr;
  GtkPageSetup* pagina = nullptr;
};

struct programa {
  GtkApplication* aplicacao = nullptr;
  // The shell's state and rules, with the seam this layer fills.
  ponteiro_de_nucleo regras;
  // The program that the user starts (the launcher, or this one when run alone): a
  // config.json is looked for beside it, and the norva: handler entry runs it.
  std::string lancador;

  WebKitWebContext* contexto = nullptr;
  WebKitWebsiteDataManager* dados = nullptr;
  GtkWindow* janela = nullptr;
  GtkWidget* recipiente = nullptr;
  acompanhamento_de_visao barra;
  acompanhamento_de_visao conteudo;
  std::vector<GtkWindow*> janelas_avulsas;
  bandeja* icone = nullptr;

  estado_de_downloads downloads;
  estado_de_permissoes permissoes;
  estado_de_impressao impressao;
  // The window state file, and the reading that waits for the pending events.
  std::string arquivo_da_janela;
  guint leitura_da_janela_pendente = 0;

  // The container's last allocation, in logical pixels: the window's inner size.
  GtkAllocation alocacao{0, 0, 0, 0};
  // The last state the window manager reported; a toggle starts from it.
  bool maximizada = false;
  // Until the title bar's page is asked for, the timer that asks at the latest.
  guint espera_da_barra = 0;
  bool configurado = false;
  int codigo_de_saida = 0;
};

acompanhamento_de_visao& acompanhamento(programa& p, visao v);

}  // namespace norva::gtk
