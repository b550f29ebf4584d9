// The start-up sequence of the first instance and what a second start hands to it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "estado.h"

namespace norva {

// The platform's part of set-up, one step each, called once in the order of
// `configurar_aplicativo`. A step that cannot be done where the platform has no such facility
// is left empty.
struct passos_de_inicio {
  // Per user, at every start; a failure is skipped.
  std::function<void()> registrar_esquema;
  // The main window with its two views, then the notification-area icon; a failure of either
  // ends start-up.
  std::function<feito()> criar_janela;
  std::function<feito()> criar_bandeja;
};

// Set-up on the first command line (`argumentos`, the program path first): registers the URL
// scheme, takes a sign-in code from the arguments, creates the window and then the tray icon.
// The error is the fatal one that must end the process.
feito configurar_aplicativo(const aplicativo& app, const passos_de_inicio& passos,
                            const std::vector<std::string>& argumentos);

// A later start's command line, handed over by the single-instance lock: exactly one argument
// after the program path that parses as a `norva:` address is a sign-in hand-off; any start
// brings the window forward.
void receber_segunda_partida(const aplicativo& app, const std::vector<std::string>& argumentos);

}  // namespace norva
