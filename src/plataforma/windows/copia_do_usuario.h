// A start of the machine's copy for a user who has a copy of their own goes to that one.
#pragma once

namespace norva::windows {

// True when this start was handed, with its command line and working folder, to the user's
// own installed copy, which then runs in its stead; false when this copy is the one to run.
bool passar_para_a_copia_do_usuario();

}  // namespace norva::windows
