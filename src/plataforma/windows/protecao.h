// The one boundary that no exception crosses: every window procedure of the layer runs through it.
#pragma once

#include <windows.h>

#include <cstdio>
#include <exception>

namespace norva::windows {

// What a handler threw: a rule that fails leaves things as they are, as the shell's failures
// are best effort. A debug build says what it caught.
inline void relatar_excecao([[maybe_unused]] UINT mensagem) noexcept {
#ifndef NDEBUG
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "norva: exceção na mensagem 0x%04x: %s\n", mensagem, e.what());
  } catch (...) {
    std::fprintf(stderr, "norva: exceção na mensagem 0x%04x\n", mensagem);
  }
#endif
}

// A window procedure over `tratar`. A close request whose rule failed keeps the window: only
// the tray's Sair may end the program. Anything else goes on as the system would do it.
template <LRESULT (*tratar)(HWND, UINT, WPARAM, LPARAM)>
LRESULT CALLBACK procedimento(HWND janela, UINT mensagem, WPARAM w, LPARAM l) noexcept {
  try {
    return tratar(janela, mensagem, w, l);
  } catch (...) {
    relatar_excecao(mensagem);
    return mensagem == WM_CLOSE ? 0 : ::DefWindowProcW(janela, mensagem, w, l);
  }
}

// Win32 hands pointers and handles over as integers (LPARAM, WPARAM, LONG_PTR): the one
// place that turns them back.
template <class T>
T* como_ponteiro(LONG_PTR valor) {
  return reinterpret_cast<T*>(valor);  // NOLINT(performance-no-int-to-ptr)
}

// The record that a window was created with (CreateWindowExW's last argument), kept in the
// window's user data from its first message on; nullptr before that.
template <class T>
T* dados_da_janela(HWND janela, UINT mensagem, LPARAM l) {
  if (mensagem == WM_NCCREATE) {
    const auto* criacao = como_ponteiro<CREATESTRUCTW>(l);
    ::SetWindowLongPtrW(janela, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(criacao->lpCreateParams));
  }
  return como_ponteiro<T>(::GetWindowLongPtrW(janela, GWLP_USERDATA));
}

}  // namespace norva::windows
