// Start-up marks for the benchmark's stage table (`bench/medir --etapas`). With NORVA_ETAPAS
// in the environment each mark is one line on standard error, "norva-etapa <seconds since
// 1970> <name>"; without it a mark tests one flag, read once.
#pragma once

#include <string_view>

namespace norva::gtk {

// True with NORVA_ETAPAS set, or while an observer takes the marks.
[[nodiscard]] bool etapas_ativas() noexcept;

// Takes every mark as it is made, besides standard error (the self-check's steps); nullptr
// stops. UI thread only.
using observador_de_etapas = void (*)(std::string_view nome, std::string_view detalhe) noexcept;
void observar_etapas(observador_de_etapas observador) noexcept;

void marcar_etapa(std::string_view nome) noexcept;

// The name with a detail after it (a path, a command's name).
void marcar_etapa(std::string_view nome, std::string_view detalhe) noexcept;

}  // namespace norva::gtk
