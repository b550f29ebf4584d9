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

#include "estado.h"
#include "estado_da_janela.h"
#include "navegacao/politica.h"
#include "navegacao/recuperacao.h"
#include "navegacao/seguimento_de_carga.h"
#include "navegacao/zoom.h"
#include "plataforma.h"
#include "plataforma/gtk/bandeja_sni.h"

namespace norva::gtk {

// What a view's address signals leave behind between two of them.
struct acompanhamento_de_visao {
  WebKitWebView* visao = nullptr;
  // The page committed in the top-level frame: the view's current address.
  std::optional<std::string> endereco_confirmado;
  // From a load the shell asked for, or Started, to Committed the view's uri is the
  // provisional one, not the current.
  bool provisoria = false;
  // The bridge answers only messages of this view that carry its token; the script world
  // that holds it, injected into the view's embedded pages, is this script.
  std::string token;
  WebKitUserScript* script_da_ponte = nullptr;
  // An embedded page was committed since the token was made: its web process has seen it.
  bool token_visto = false;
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

// The main window's geometry as last seen, and the state file as last read or written.
struct acompanhamento_de_geometria {
  std::string caminho;
  estados_das_janelas estados;
  std::string texto_no_disco;
  estado_da_janela atual;
  guint leitura_pendente = 0;
};

struct programa {
  GtkApplication* aplicacao = nullptr;
  std::unique_ptr<EstadoApp> estado;
  plataforma sistema;
  std::optional<aplicativo> app;
  std::optional<gancho_de_conteudo> gancho;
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

  seguimento_de_carga carga;
  recuperacao_das_visoes recuperacao;
  zoom_por_host zoom;
  estado_de_downloads downloads;
  estado_de_permissoes permissoes;
  estado_de_impressao impressao;
  acompanhamento_de_geometria geometria;

  // The container's last allocation, in logical pixels: the window's inner size.
  GtkAllocation alocacao{0, 0, 0, 0};
  // The last state the window manager reported; a toggle starts from it.
  bool maximizada = false;
  // The title bar's page has been asked for; until then, the timer that asks at the latest.
  bool barra_pedida = false;
  guint espera_da_barra = 0;
  bool configurado = false;
  int codigo_de_saida = 0;
};

acompanhamento_de_visao& acompanhamento(programa& p, visao v);

}  // namespace norva::gtk
