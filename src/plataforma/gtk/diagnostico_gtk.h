// `norva --diagnostico` on GTK: hands this start's steps and this machine's facts to the core's
// self-check run, which judges them and gives back the report.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plataforma.h"

namespace norva::gtk {

struct programa;

// From the first line of the program: starts taking the start-up marks, with their times.
void ativar_diagnostico() noexcept;
[[nodiscard]] bool diagnostico_ativo() noexcept;

// Once the core is made: the run reads the hub, its source and the views from it.
void anotar_nucleo_no_diagnostico(programa& p) noexcept;

// Once set-up is done: watches the views until every check has come or the bound has passed,
// then writes the report and ends the event loop with its status.
void acompanhar_diagnostico(programa& p) noexcept;

// A failure that ends start-up: reported as the step that failed, with the report written, and
// the process ends with 1. Returns only when no self-check runs.
void relatar_falha_no_diagnostico(std::string_view contexto, std::string_view descricao) noexcept;

// A bridge call from a view's page, by command name, and whether it got a result.
void anotar_chamada_da_ponte(visao v, std::string_view comando, bool respondida) noexcept;

// Another Norva runs in this session: the self-check does not hand itself over to it (it would
// only bring that window forward) and reports why it did not run. The exit status.
int recusar_diagnostico_com_instancia_aberta() noexcept;

}  // namespace norva::gtk
