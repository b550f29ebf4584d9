// Start-up marks for the benchmark's stage table (`bench/medir --etapas`). With NORVA_ETAPAS
// in the environment each mark is one line on standard error, "norva-etapa <seconds since
// 1970> <name>"; without it a mark tests one flag, read once.
#pragma once

#include <string_view>

namespace norva::gtk {

[[nodiscard]] bool etapas_ativas() noexcept;

void marcar_etapa(std::string_view nome) noexcept;

// The name with a detail after it (a path, a command's name).
void marcar_etapa(std::string_view nome, std::string_view detalhe) noexcept;

}  // namespace norva::gtk
