// The notification-area icon's rules and the window's lifecycle: close to tray and quit.
#pragma once

#include <span>
#include <string_view>

#include "estado.h"

namespace norva {

inline constexpr std::string_view id_da_bandeja = "norva-tray";
inline constexpr std::string_view dica_da_bandeja = "Norva";

// A separator has an empty id.
struct item_do_menu {
  std::string_view id;
  std::string_view rotulo;
};

std::span<const item_do_menu> itens_do_menu();

// A left click on the icon.
void ao_ativar_icone(const aplicativo& app);
void ao_escolher_item(const aplicativo& app, std::string_view id);

// The only way the program ends on the user's request.
void sair(const aplicativo& app);

enum class fechamento { prosseguir, cancelar };

// A close request of the main window (the window manager's close, Alt+F4).
fechamento ao_pedir_fechamento(const aplicativo& app);

// Saves the geometry and hides the window; without a tray host to bring it back, minimises.
void esconder_para_bandeja(const aplicativo& app);

}  // namespace norva
