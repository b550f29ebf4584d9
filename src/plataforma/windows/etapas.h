// Start-up marks of norva.exe, in the GTK layer's format, so that bench/medir's stage table can
// be read from a trace taken on a real machine. With NORVA_ETAPAS in the environment each mark
// is one line on standard error, "norva-etapa <seconds since 1970> <name>"; without it a mark
// tests one flag, read once.
#pragma once

#include <string_view>

namespace norva::windows {

[[nodiscard]] bool etapas_ativas() noexcept;

void marcar_etapa(std::string_view nome) noexcept;

// The name with a detail after it (an address, a command's name).
void marcar_etapa(std::string_view nome, std::string_view detalhe) noexcept;

}  // namespace norva::windows
