// The notification-area icon's menu and clicks, quitting, and closing the window to the tray.
#include "bandeja/bandeja.h"

#include <array>

#include "janela.h"
#include "navegacao/endereco_para_navegador.h"
#include "textos.h"

namespace norva {

namespace {

constexpr std::array<item_do_menu, 4> menu{{
    {"abrir", textos::menu_abrir},
    {"navegador", textos::menu_navegador},
    {"", ""},
    {"sair", textos::menu_sair},
}};

}  // namespace

std::span<const item_do_menu> itens_do_menu() { return menu; }

void ao_ativar_icone(const aplicativo& app) { mostrar_janela_principal(app); }

void ao_escolher_item(const aplicativo& app, std::string_view id) {
  if (id == "abrir") {
    mostrar_janela_principal(app);
  } else if (id == "navegador") {
    const std::string endereco = endereco_para_navegador(app, app.estado.hub_url);
    // Nothing to tell the user if the browser does not open; the window stays as it is.
    static_cast<void>(app.sistema.abrir_no_sistema(endereco));
  } else if (id == "sair") {
    sair(app);
  }
}

void sair(const aplicativo& app) {
  app.sistema.salvar_estado_da_janela();
  // Seen by the close request that ending the loop may bring.
  app.estado.saindo.exchange(true, std::memory_order_seq_cst);
  if (!app.sistema.encerrar_laco(0)) {
    app.sistema.terminar_processo(0);
  }
}

fechamento ao_pedir_fechamento(const aplicativo& app) {
  if (app.estado.saindo.load()) {
    return fechamento::prosseguir;
  }
  esconder_para_bandeja(app);
  return fechamento::cancelar;
}

void esconder_para_bandeja(const aplicativo& app) {
  if (!app.sistema.tem_janela()) {
    return;
  }
  app.sistema.salvar_estado_da_janela();
  // A hidden window with no tray icon to bring it back would be lost to the user.
  if (app.sistema.tem_bandeja()) {
    app.sistema.esconder();
  } else {
    app.sistema.minimizar();
  }
}

}  // namespace norva
