// `norva.exe --diagnostico`: hands this start's steps and this machine's facts to the core's
// self-check run, which judges them and gives back the report.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "nucleo.h"
#include "plataforma/windows/processo.h"
#include "plataforma/windows/visoes.h"

namespace norva::windows {

// From the first line of the program, when the arguments ask for it: start-up times count from
// here.
void ativar_diagnostico() noexcept;
[[nodiscard]] bool diagnostico_ativo() noexcept;

// Once the core is made: the run reads the hub, its source and the views from it.
void anotar_nucleo_no_diagnostico(processo& p) noexcept;

// The views as the rest of the layer drives them, with each creation, readiness, failure and
// bridge call seen on the way.
std::unique_ptr<par_de_visoes> observar_visoes(std::unique_ptr<par_de_visoes> visoes);

// Set-up's steps, each timed as it ends.
void observar_passos(passos_de_inicio& passos);

// Once set-up is done: watches the views until every check has come or the bound has passed,
// then writes the report and ends the event loop with its status.
void acompanhar_diagnostico(processo& p) noexcept;

// A failure that ends start-up: reported as the step that failed, with the report written, and
// the process ends with 1 instead of the box that would wait for a person. Returns only when
// no self-check runs.
void relatar_falha_no_diagnostico(std::string_view contexto, std::string_view descricao) noexcept;

// Another Norva runs in this session: the self-check is not handed to it (it would only bring
// that window forward) and reports why it did not run. The exit status.
int recusar_diagnostico_com_instancia_aberta() noexcept;

}  // namespace norva::windows
