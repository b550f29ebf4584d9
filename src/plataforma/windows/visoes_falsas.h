// The views' test double: two child windows that show and record, one line each, what they
// are asked, and that take bridge calls from a test as their pages would post them.
//
// Linked into the test executable only (visoes_do_programa_falsas.cpp), never into norva.exe:
// there it opens these views instead of WebView2's, does not look for the WebView2 runtime,
// and appends its record to the file that NORVA_VISOES_DE_TESTE names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "plataforma/windows/visoes.h"

namespace norva::windows {

inline constexpr wchar_t variavel_das_visoes_de_teste[] = L"NORVA_VISOES_DE_TESTE";

// The double's window class; each window is titled with its view's label.
inline constexpr wchar_t classe_das_visoes_falsas[] = L"br.com.norva.app-visao-de-teste";

// The copy-data tag of a bridge call sent to a double: its data is the call's JSON without
// the token, which the double puts in as the bridge script does.
inline constexpr std::uintptr_t etiqueta_de_chamada_de_teste = 1;

// A navigation commits at once and its load's phases reach the core from the message loop, as
// an engine's would. Lines of the record:
//   <label> navegar <address>          <label> script <script on one line>
//   <label> script-isolado <script on one line>
//   <label> evento <name> <payload>    <label> posicionar <left> <top> <width> <height>
//   <label> limpar                      <label> ponte <call>
//   <label> foco                        <label> janela-movida
//   <label> resposta <JSON>             <label> erro <text>
std::unique_ptr<par_de_visoes> criar_visoes_falsas(const std::filesystem::path& registro);

}  // namespace norva::windows
