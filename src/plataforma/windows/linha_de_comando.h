// This start's command line and working directory, in UTF-8, as Windows hands them over.
#pragma once

#include <string>
#include <vector>

namespace norva::windows {

// The arguments as the C runtime would split them, the program first. An argument that is not
// valid UTF-16 (a lone surrogate) becomes empty: it cannot be a `norva:` address.
std::vector<std::string> argumentos_do_processo();

std::string pasta_de_trabalho();

}  // namespace norva::windows
