// The Windows program's start: the single-instance lock first, then the hub address, the
// views, set-up in the rules' order, and the event loop until the user quits.
#include "plataforma/windows/aplicacao.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shobjidl.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "nucleo.h"
#include "plataforma/windows/adiamento.h"
#include "plataforma/windows/bandeja.h"
#include "plataforma/windows/copia_do_usuario.h"
#include "plataforma/windows/diagnostico_windows.h"
#include "plataforma/windows/etapas.h"
#include "plataforma/windows/falha_fatal.h"
#include "plataforma/windows/geometria.h"
#include "plataforma/windows/instancia.h"
#include "plataforma/windows/janela_principal.h"
#include "plataforma/windows/linha_de_comando.h"
#include "plataforma/windows/processo.h"
#include "plataforma/windows/programa.h"
#include "plataforma/windows/rede.h"
#include "plataforma/windows/registro_de_esquema.h"
#include "plataforma/windows/sistema.h"
#include "plataforma/windows/token.h"
#include "plataforma/windows/utf16.h"
#include "plataforma/windows/visoes_do_programa.h"
#include "plataforma/windows/webview2.h"

namespace norva::windows {

namespace {

// The failures of this file all end start-up.
[[noreturn]] void falhar(std::string_view contexto, std::string_view descricao) {
  relatar_falha_no_diagnostico(contexto, descricao);
  falhar_no_inicio(contexto, descricao);
}

// The views that this executable links in; norva.exe's need the WebView2 runtime.
std::unique_ptr<par_de_visoes> escolher_visoes(const std::filesystem::path& pasta_do_programa) {
  auto visoes = criar_visoes_do_programa(pasta_do_programa);
  if (!visoes.ok()) {
    falhar(identidade::erro_ao_iniciar, visoes.erro().mensagem);
  }
  return std::get<0>(std::move(visoes.conteudo));
}

void preparar(processo& p) {
  const auto programa = caminho_do_programa();
  p.caminho_do_programa = programa ? utf16_para_utf8(programa->native()).value_or("") : "";
  // One browser process serves both views: both pages load as soon as the views exist.
  p.regras = criar_nucleo(fontes_do_sistema(programa.value_or("")), &gerar_token,
                          partida_das_visoes::juntas);
  if (!p.regras) {
    falhar(textos::erro_ao_iniciar, textos::sem_aleatorios);
  }
  marcar_etapa("hub resolvido");
  anotar_nucleo_no_diagnostico(p);
  p.visoes = observar_visoes(
      escolher_visoes(programa ? programa->parent_path() : std::filesystem::path{}));
  ligar_plataforma(*p.regras, criar_plataforma(p));
}

void configurar(processo& p) {
  passos_de_inicio passos;
  passos.registrar_esquema = [&p] {
    if (!p.caminho_do_programa.empty()) {
      registrar_esquema(HKEY_CURRENT_USER, p.caminho_do_programa);
    }
  };
  passos.criar_janela = [&p] { return criar_janela_principal(p); };
  passos.criar_bandeja = [&p] { return criar_bandeja(p); };
  observar_passos(passos);
  // Runs once nothing else is pending: the window, the environment's creation and the views'
  // first pages go first. Deferred after the self-check's wrapper, which notes it when done.
  passos.registrar_esquema = [registrar = std::move(passos.registrar_esquema)] {
    adiar_para_o_ocio([registrar] {
      registrar();
      marcar_etapa("esquema registrado");
    });
  };
  if (const feito configurado = ao_iniciar(*p.regras, passos, argumentos_do_programa());
      !configurado.ok()) {
    falhar(identidade::erro_ao_configurar, configurado.erro().mensagem);
  }
  p.configurado = true;
}

int rodar_laco() {
  MSG mensagem{};
  while (::GetMessageW(&mensagem, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&mensagem);
    ::DispatchMessageW(&mensagem);
  }
  return static_cast<int>(mensagem.wParam);
}

// The window state facility saves once more as the program ends; then everything goes.
void encerrar(processo& p) {
  salvar_geometria(p);
  destruir_bandeja(p);
  destruir_janela_principal(p);
  destruir_janela_de_passagem(p);
  if (p.mutex != nullptr) {
    ::ReleaseMutex(p.mutex);
    ::CloseHandle(p.mutex);
    p.mutex = nullptr;
  }
}

}  // namespace

int executar() {
  marcar_etapa("main");
  if (pedido_de_diagnostico(argumentos_do_programa())) {
    ativar_diagnostico();
  }
  // WebView2, the shell's folders, ShellExecuteW and the tray are COM: the UI thread enters a
  // single-threaded apartment before any of them, or none of them works.
  if (const HRESULT com =
          ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
      FAILED(com)) {
    falhar(identidade::erro_ao_iniciar, "não foi possível iniciar o COM nesta linha de execução (" +
                                            codigo_hexadecimal(com) + ")");
  }
  processo p;
  p.instancia = ::GetModuleHandleW(nullptr);
  // For a user with a copy of their own, the machine's copy only starts that one; its
  // self-check reports on itself.
  if (!diagnostico_ativo() && passar_para_a_copia_do_usuario()) {
    ::CoUninitialize();
    return 0;
  }
  // Before anything is resolved: a second start only hands its command line over. Names that
  // someone else took mark no instance: then only a window of ours ends this start. The
  // self-check is never handed over: the running instance would only show its window.
  const partida esta = travar_instancia(p);
  if (diagnostico_ativo()) {
    if (esta == partida::segunda) {
      const int codigo = recusar_diagnostico_com_instancia_aberta();
      ::CoUninitialize();
      return codigo;
    }
  } else if (esta != partida::primeira) {
    const bool passou =
        passar_para_a_primeira(passagem{pasta_de_trabalho(), argumentos_do_programa()});
    if (passou || esta == partida::segunda) {
      ::CoUninitialize();
      return 0;
    }
  }
  // The same AppUserModelID as the Start-menu shortcut, before any window, so that the taskbar
  // groups the window with the pinned shortcut.
  ::SetCurrentProcessExplicitAppUserModelID(utf8_para_utf16(identidade::identificador).c_str());
  criar_janela_de_passagem(p);
  preparar(p);
  configurar(p);
  atender_passagens_pendentes(p);
  acompanhar_diagnostico(p);
  const int codigo = rodar_laco();
  encerrar(p);
  // Quit before the self-check was done: it did not finish, and says so.
  relatar_falha_no_diagnostico("fim do diagnóstico", "o Norva foi encerrado antes do fim");
  ::CoUninitialize();
  return codigo;
}

}  // namespace norva::windows
