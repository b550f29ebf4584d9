// The Windows program: start-up, the main window and its event loop.
#pragma once

namespace norva::windows {

// Runs the program; the exit code of its event loop.
int executar();

}  // namespace norva::windows
