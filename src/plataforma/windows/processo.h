// What the Win32 layer keeps for the life of the process: its windows, the shell's records and
// each part's state, one typed record per part, reached from every window procedure.
#pragma once

#include <windows.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nucleo.h"
#include "plataforma.h"
#include "plataforma/windows/visoes.h"

namespace norva::windows {

// Where the window state file is; the core follows the window and keeps the file's text.
struct acompanhamento_de_geometria {
  std::filesystem::path caminho;
};

struct estado_da_bandeja {
  // Hidden and top-level, so that the shell's TaskbarCreated broadcast reaches it.
  HWND janela = nullptr;
  HMENU menu = nullptr;
  HICON icone = nullptr;
  UINT mensagem_de_barra_criada = 0;
  // The icon is in the notification area now.
  bool adicionado = false;
  // A left button's release was the last event: the selection that follows it is that click.
  bool soltou_o_botao = false;
};

struct processo {
  HINSTANCE instancia = nullptr;
  // The single-instance lock and the window that receives hand-overs.
  HANDLE mutex = nullptr;
  HWND passagem = nullptr;

  // The shell core: the shell's state, the rules' records and each view's bridge token.
  std::unique_ptr<nucleo> regras;
  // The running program's full path, in UTF-8.
  std::string caminho_do_programa;

  // The main window's two views; their events go to the core from them.
  std::unique_ptr<par_de_visoes> visoes;
  HWND janela = nullptr;
  // A ring over the views along the window's edges, through which they resize it.
  HWND bordas = nullptr;
  // Each view's place in logical pixels, as the layout rule last set it.
  retangulo barra;
  retangulo conteudo;
  // The pointer over the title bar's maximise button, whose region of ours takes it from the
  // bar's page: "normal", "sobre" or "pressionado", as the page was last told.
  std::string estado_do_botao_maximizar = "normal";

  estado_da_bandeja bandeja;
  acompanhamento_de_geometria geometria;

  // Command lines handed over before set-up was done, answered once it is.
  std::vector<std::vector<std::string>> passagens_pendentes;
  bool configurado = false;
};

}  // namespace norva::windows
