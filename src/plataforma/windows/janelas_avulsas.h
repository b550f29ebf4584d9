// Windows that pages open (window.open, target=_blank) when the rules allow them: a window of
// ours each, with a view of ours from the content view's environment, so that the runtime never
// opens a popup of its own, which would have none of our handlers.
#pragma once

#include <WebView2.h>
#include <windows.h>

#include <functional>
#include <list>
#include <memory>

#include "nucleo.h"
#include "plataforma/windows/eventos_webview2.h"

namespace norva::windows {

// The window class of the popups.
inline constexpr wchar_t classe_da_janela_avulsa[] = L"br.com.norva.app-avulsa";

// Until the page gives its size.
inline constexpr int largura_da_avulsa = 500;
inline constexpr int altura_da_avulsa = 650;

struct janela_avulsa;

class janelas_avulsas {
 public:
  // `ajustar` gives a new view the content view's settings; `ler` serves the embedded origin.
  janelas_avulsas(nucleo& n, HWND dona, leitor_de_paginas ler,
                  std::function<void(ICoreWebView2*)> ajustar);
  janelas_avulsas(const janelas_avulsas&) = delete;
  janelas_avulsas& operator=(const janelas_avulsas&) = delete;
  ~janelas_avulsas();

  // NewWindowRequested of the content view or of a popup: the rules decide; an allowed request
  // waits under its deferral for a view of ours made in `ambiente`, the opener's, and is
  // denied after all when none can be made.
  void ao_pedir(ICoreWebView2Environment* ambiente, ICoreWebView2NewWindowRequestedEventArgs* args);

  // Each popup's handlers off, in reverse, then its view closed and its window gone.
  void fechar_todas();

  [[nodiscard]] std::size_t quantas() const { return abertas_.size(); }
  // The newest popup's window, or nullptr.
  [[nodiscard]] HWND ultima() const;

  // The window procedure's side: its view follows its size, and closing it closes it.
  static void ao_redimensionar(janela_avulsa& j);
  void fechar(janela_avulsa& j);

 private:
  void ao_criar_controlador(janela_avulsa& j, HRESULT r, ICoreWebView2Controller* controlador);
  void ligar(janela_avulsa& j);
  void responder(janela_avulsa& j, bool com_visao);
  bool existe(const janela_avulsa* j) const;

  nucleo& n_;
  HWND dona_;
  leitor_de_paginas ler_;
  std::function<void(ICoreWebView2*)> ajustar_;
  std::list<std::unique_ptr<janela_avulsa>> abertas_;
  // Cleared when the object goes: a completion that comes later finds nothing to answer.
  std::shared_ptr<bool> vivo_ = std::make_shared<bool>(true);
};

}  // namespace norva::windows
