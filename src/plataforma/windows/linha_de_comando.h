// This start's working directory in UTF-8, which a second start hands over with its command
// line (programa.h gives the command line).
#pragma once

#include <string>

namespace norva::windows {

std::string pasta_de_trabalho();

}  // namespace norva::windows
