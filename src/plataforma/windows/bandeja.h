// The notification-area icon over Shell_NotifyIconW: its hidden window, its menu and clicks.
#pragma once

#include "plataforma/windows/processo.h"

namespace norva::windows {

// The icon's window and menu, then the icon itself. An error ends start-up; an icon that the
// notification area does not take yet (no taskbar) is added when the taskbar says it is up.
feito criar_bandeja(processo& p);

// Removes the icon and frees the window and the menu.
void destruir_bandeja(processo& p);

}  // namespace norva::windows
