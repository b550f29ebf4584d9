// A message-only window of the UI thread that runs what was posted to it, one message each.
#include "plataforma/windows/adiamento.h"

#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "plataforma/windows/protecao.h"

namespace norva::windows {

namespace {

constexpr UINT mensagem_de_trabalho = WM_APP + 7;

// Work waiting for its timer, by the timer's id. UI thread only.
std::map<UINT_PTR, std::function<void()>>& no_ocio() {
  static std::map<UINT_PTR, std::function<void()>> pendentes;
  return pendentes;
}

LRESULT CALLBACK tratar(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  if (mensagem == WM_TIMER) {
    // A timer repeats until it is killed: each runs its work once.
    ::KillTimer(janela, w);
    const auto achado = no_ocio().find(w);
    if (achado != no_ocio().end()) {
      const std::function<void()> trabalho = std::move(achado->second);
      no_ocio().erase(achado);
      if (trabalho) {
        trabalho();
      }
    }
    return 0;
  }
  if (mensagem == mensagem_de_trabalho && l != 0) {
    const std::unique_ptr<std::function<void()>> trabalho{
        reinterpret_cast<std::function<void()>*>(l)};  // NOLINT: posted by adiar
    if (*trabalho) {
      (*trabalho)();
    }
    return 0;
  }
  return ::DefWindowProcW(janela, mensagem, w, l);
}

HWND janela_de_trabalho() {
  static HWND janela = [] {
    WNDCLASSW classe{};
    // No exception of a work item leaves the window procedure.
    classe.lpfnWndProc = procedimento<tratar>;
    classe.hInstance = ::GetModuleHandleW(nullptr);
    classe.lpszClassName = L"br.com.norva.app-adiado";
    ::RegisterClassW(&classe);
    return ::CreateWindowExW(0, classe.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             classe.hInstance, nullptr);
  }();
  return janela;
}

}  // namespace

void adiar(std::function<void()> trabalho) {
  HWND janela = janela_de_trabalho();
  if (janela == nullptr) {
    return;
  }
  auto pendente = std::make_unique<std::function<void()>>(std::move(trabalho));
  if (::PostMessageW(janela, mensagem_de_trabalho, 0, reinterpret_cast<LPARAM>(pendente.get())) !=
      0) {
    static_cast<void>(pendente.release());  // the window procedure owns it now
  }
}

void adiar_para_o_ocio(std::function<void()> trabalho) {
  HWND janela = janela_de_trabalho();
  if (janela == nullptr) {
    return;
  }
  static UINT_PTR proximo = 1;
  const UINT_PTR id = proximo++;
  no_ocio().emplace(id, std::move(trabalho));
  if (::SetTimer(janela, id, USER_TIMER_MINIMUM, nullptr) == 0) {
    no_ocio().erase(id);
  }
}

std::function<feito(std::string_view endereco)> abrir_depois(
    std::function<feito(std::string_view endereco)> abrir) {
  return [abrir = std::move(abrir)](std::string_view endereco) -> feito {
    adiar([abrir, e = std::string{endereco}] { static_cast<void>(abrir(e)); });
    return sucesso();
  };
}

}  // namespace norva::windows
