// The fixed table of addresses whose navigation verdict the self-check shows: the rules'
// answer for each, beside the answer it must be, for the hub of this run.
#pragma once

#include <string_view>
#include <vector>

#include "diagnostico/relatorio.h"
#include "origem_embutida.h"

namespace norva::diagnostico {

// Decided by the rules alone: nothing is loaded or opened.
std::vector<veredito> vereditos_da_politica(std::string_view hub_url,
                                            std::string_view origem_do_hub,
                                            const origem_embutida& paginas);

}  // namespace norva::diagnostico
