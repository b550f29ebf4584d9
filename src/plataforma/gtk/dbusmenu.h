// The tray icon's menu exported on the session bus with the dbusmenu interface.
#pragma once

#include <gio/gio.h>

#include "nucleo.h"

namespace norva::gtk {

struct menu_dbus;

inline constexpr const char* caminho_do_menu = "/MenuBar";

// Exports the entries of the tray rules at `caminho_do_menu`; a "clicked" event on one of them
// runs `ao_escolher_na_bandeja` with its id. `app` must outlive the menu.
menu_dbus* exportar_menu(GDBusConnection* conexao, nucleo& app, GError** erro);

void retirar_menu(menu_dbus* menu);

}  // namespace norva::gtk
