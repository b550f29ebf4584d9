// The start page's configuration, handed to it with the document instead of through a bridge
// round trip: its script has the hub address when it starts, and the footer names the system.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "estado.h"

namespace norva {

// The system the shell runs on, as the start page's footer names it.
enum class sistema_da_casca { gnu_linux, windows };

// "DESKTOP · LINUX" or "DESKTOP · WINDOWS".
std::string_view etiqueta_do_rodape(sistema_da_casca sistema);

// {"hub_url": the address as `obter_config` gives it, "rodape": the footer tag}. Only what never
// changes for the life of the process: a pending sign-in code stays with `obter_config`.
nlohmann::json configuracao_da_pagina_inicial(const EstadoApp& estado, sistema_da_casca sistema);

// A document-start script that defines the page global `__NORVA_CONFIG__` as that object,
// frozen, neither writable nor configurable; the values go in as a JSON literal. The layer
// puts it only into the top-level documents of the embedded-page origin.
std::string script_de_configuracao(const EstadoApp& estado, sistema_da_casca sistema);

}  // namespace norva
