// norva_instancia.dll: the instance test for the installer, which calls it through NSIS's
// System plug-in after extracting it to $PLUGINSDIR:
//
//   System::Call '$PLUGINSDIR\norva_instancia.dll::norva_em_execucao(w "$INSTDIR\norva.exe") i.r0'
//   System::Call '$PLUGINSDIR\norva_instancia.dll::norva_pedir_para_sair(w "$INSTDIR\norva.exe", i
//   5000) i.r0'
//
// Each answers 1 or 0 (instancia_verificada.h): a window that merely has the hand-over class
// and title, in a process that is not that program run by this user, is not a running Norva
// and gets no request.
#include <windows.h>

#include "plataforma/windows/instancia_verificada.h"

extern "C" {

__declspec(dllexport) int WINAPI norva_em_execucao(const wchar_t* programa) {
  return programa != nullptr && norva::windows::instancia_em_execucao(programa) ? 1 : 0;
}

__declspec(dllexport) int WINAPI norva_pedir_para_sair(const wchar_t* programa, UINT prazo_ms) {
  return programa != nullptr && norva::windows::pedir_para_a_instancia_sair(programa, prazo_ms) ? 1
                                                                                                : 0;
}

}  // extern "C"
