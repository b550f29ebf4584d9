// What the GTK layer keeps for the life of the process: toolkit objects and the shell's records.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "estado.h"
#include "navegacao/politica.h"
#include "plataforma.h"
#include "plataforma/bandeja_sni.h"
#include "seguimento_de_carga.h"

namespace norva::gtk {

// What a view's address signals leave behind between two of them.
struct acompanhamento_de_visao {
  WebKitWebView* visao = nullptr;
  // The page committed in the top-level frame: the view's current address.
  std::optional<std::string> endereco_confirmado;
  // From a load the shell asked for, or Started, to Committed the view's uri is the
  // provisional one, not the current.
  bool provisoria = false;
};

struct programa {
  GtkApplication* aplicacao = nullptr;
  std::unique_ptr<EstadoApp> estado;
  plataforma sistema;
  std::optional<aplicativo> app;
  std::optional<gancho_de_conteudo> gancho;
  // Made at each start; the bridge answers only messages that carry it.
  std::string token;
  // The program that the user starts (the launcher, or this one when run alone): a
  // config.json is looked for beside it, and the norva: handler entry runs it.
  std::string lancador;

  WebKitWebContext* contexto = nullptr;
  WebKitWebsiteDataManager* dados = nullptr;
  GtkWindow* janela = nullptr;
  GtkWidget* recipiente = nullptr;
  acompanhamento_de_visao barra;
  acompanhamento_de_visao conteudo;
  seguimento_de_carga carga;
  std::vector<GtkWindow*> janelas_avulsas;
  bandeja* icone = nullptr;

  // The container's last allocation, in logical pixels: the window's inner size.
  GtkAllocation alocacao{0, 0, 0, 0};
  // The last state the window manager reported; a toggle starts from it.
  bool maximizada = false;
  bool configurado = false;
  int codigo_de_saida = 0;
};

acompanhamento_de_visao& acompanhamento(programa& p, visao v);

}  // namespace norva::gtk
