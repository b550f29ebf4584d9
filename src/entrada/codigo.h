// Reading a sign-in code out of a `norva:` address.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "estado.h"

namespace norva {

std::optional<std::string> extrair_codigo(std::string_view endereco);

// The address that the URL-scheme facility records for a start (`argumentos`, the program path
// first): the one argument after the program path, when it parses with the scheme `norva`,
// as the parser writes it ("NORVA:sessao?..." becomes "norva:sessao?...").
std::optional<std::string> endereco_da_partida(const std::vector<std::string>& argumentos);

// The start-up scan: the first code among the arguments after the program path that begin
// with "norva://", then in the address that the URL-scheme facility recorded, waits in
// `codigo_pendente`, and is recorded in `ultimo_codigo` so that the same address opened again
// is not posted twice.
void varrer_argumentos_de_inicio(EstadoApp& estado, const std::vector<std::string>& argumentos);

}  // namespace norva
