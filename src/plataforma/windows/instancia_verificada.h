// Which processes count as this program's running instance: the user's own single-instance
// names, and the test a window's process must pass before it gets a hand-over or a quit
// request. The installer's check for a running Norva goes through the same functions.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva::windows {

// This process's user, as a SID in its own buffer and in its text form ("S-1-5-21-…").
struct usuario_do_processo {
  std::vector<unsigned char> sid;
  std::wstring texto;
};

std::optional<usuario_do_processo> usuario_atual();

// The single-instance mutex of `usuario` in the session's namespace: the identifier's name
// qualified with the user's SID, so that other users' names are not ours.
std::wstring nome_do_mutex_da_instancia(const usuario_do_processo& usuario);

// An access list that lets only `usuario` in, for the objects that mark the first instance.
std::wstring descritor_so_do_usuario(const usuario_do_processo& usuario);

// True when the existing object behind `objeto` is one this user made as the first instance
// makes it: owned by the user, with an access list that lets nobody else in, and labelled
// at an integrity level not below the lesser of this process's and medium.
bool eh_objeto_nosso(HANDLE objeto, const usuario_do_processo& usuario);

// True when the two program paths name the same file as the file system compares names:
// without case, after the system's own normalisation ("\\?\", "..", short names, trailing
// dots and spaces).
bool mesmo_programa(std::wstring_view a, std::wstring_view b);

// The full path of the process's program (QueryFullProcessImageNameW); nullopt when it
// cannot be read.
std::optional<std::wstring> programa_do_processo(HANDLE processo);

// True when the process behind `janela` runs as this process's user, at an integrity level
// not below this process's, from `programa`.
bool eh_da_nossa_instancia(HWND janela, std::wstring_view programa);

// The first top-level window of the hand-over class and title that passes
// eh_da_nossa_instancia for `programa`; nullptr when none does.
HWND janela_da_instancia(std::wstring_view programa);

// The installer's questions about the program it is about to replace at `programa`: whether
// it runs (its hand-over window passes the test above), and the request to quit that the
// tray's Sair answers (WM_CLOSE to that window, waiting at most `prazo_ms` for it to be
// taken); false when no such instance runs or it did not take the request.
bool instancia_em_execucao(std::wstring_view programa);
bool pedir_para_a_instancia_sair(std::wstring_view programa, UINT prazo_ms);

}  // namespace norva::windows
