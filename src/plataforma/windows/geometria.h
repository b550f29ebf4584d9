// The main window's remembered size, position and maximised state, kept across starts in the
// window state file of the user's roaming application data folder.
#pragma once

#include <filesystem>

#include "plataforma/windows/medidas.h"
#include "plataforma/windows/processo.h"

namespace norva::windows {

// %APPDATA%\<identifier>\.window-state.json; empty when the folder is not known.
std::filesystem::path caminho_do_estado();

// Reads the state file into `p`: where and how the window opens, before its first show.
abertura_da_janela ler_geometria_salva(processo& p);

// After each move, resize or change of state, read once they settle: a maximise can pass
// through a size of no state of its own on the way (Wine reports the old place with a frame
// as a restored window for a moment). Only a visible window that is not minimised tells
// where it is.
void acompanhar_geometria(processo& p);
// The reading that acompanhar_geometria put off, when its timer fires or a save needs it now.
void ao_assentar_geometria(processo& p);

// Writes the file when the main window's entry changed or the file went away.
void salvar_geometria(processo& p);

}  // namespace norva::windows
