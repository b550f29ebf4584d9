// Reading a sign-in code out of a `norva:` address.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "estado.h"

namespace norva {

std::optional<std::string> extrair_codigo(std::string_view endereco);

// The start-up scan: the first code among the arguments after the program path that begin
// with "norva://" waits in `codigo_pendente`, and is recorded in `ultimo_codigo` so that the
// same address opened again is not posted twice.
void varrer_argumentos_de_inicio(EstadoApp& estado, const std::vector<std::string>& argumentos);

}  // namespace norva
