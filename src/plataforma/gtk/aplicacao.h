// The program's entry: single instance, set-up on the first command line, hand-over after.
#pragma once

namespace norva::gtk {

// The process's exit status.
int executar(int argc, char** argv);

}  // namespace norva::gtk
