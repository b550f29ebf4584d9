// The named mutex, the hand-over window and its messages, and a second start's hand-over.
#include "plataforma/windows/instancia.h"

#include <sddl.h>

#include <cstdint>
#include <limits>
#include <string_view>

#include "nucleo.h"
#include "plataforma/windows/instancia_verificada.h"
#include "plataforma/windows/programa.h"
#include "plataforma/windows/protecao.h"
#include "plataforma/windows/utf16.h"

namespace norva::windows {

namespace {

constexpr int tentativas = 40;
constexpr DWORD espera_entre_tentativas_ms = 25;
constexpr UINT prazo_do_envio_ms = 10'000;

const nomes_de_instancia& nomes() {
  static const nomes_de_instancia n = nomes_de_instancia_unica(identidade::identificador);
  return n;
}

// The data of a copy-data message, or nothing under a tag this program does not know.
std::optional<passagem> ler_copia(const COPYDATASTRUCT& copia) {
  if (copia.dwData > std::numeric_limits<std::uint32_t>::max() ||
      (copia.lpData == nullptr && copia.cbData != 0)) {
    return std::nullopt;
  }
  const std::string_view dados{static_cast<const char*>(copia.lpData), copia.cbData};
  return decodificar_passagem(static_cast<std::uint32_t>(copia.dwData), dados);
}

LRESULT receber_passagem(processo& p, const COPYDATASTRUCT& copia) {
  auto recebida = ler_copia(copia);
  if (!recebida) {
    return FALSE;
  }
  if (p.configurado && p.regras) {
    ao_receber_segunda_partida(*p.regras, recebida->argumentos);
  } else {
    p.passagens_pendentes.push_back(std::move(recebida->argumentos));
  }
  return TRUE;
}

LRESULT tratar(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  auto* p = dados_da_janela<processo>(janela, mensagem, l);
  if (p != nullptr) {
    if (mensagem == WM_COPYDATA && l != 0) {
      return receber_passagem(*p, *como_ponteiro<const COPYDATASTRUCT>(l));
    }
    // Quitting from outside goes through the same procedure as the tray's Sair.
    if (mensagem == WM_CLOSE) {
      if (p->configurado && p->regras) {
        ao_sair(*p->regras);
      }
      return 0;
    }
  }
  return ::DefWindowProcW(janela, mensagem, w, l);
}

}  // namespace

partida travar_instancia(processo& p) {
  const auto usuario = usuario_atual();
  if (!usuario) {
    return partida::primeira;
  }
  const std::wstring nome = nome_do_mutex_da_instancia(*usuario);
  const std::wstring texto_do_descritor = descritor_so_do_usuario(*usuario);
  SECURITY_ATTRIBUTES atributos{sizeof atributos, nullptr, FALSE};
  if (::ConvertStringSecurityDescriptorToSecurityDescriptorW(
          texto_do_descritor.c_str(), SDDL_REVISION_1, &atributos.lpSecurityDescriptor, nullptr) ==
      0) {
    return partida::primeira;
  }
  HANDLE mutex = ::CreateMutexW(&atributos, TRUE, nome.c_str());
  const DWORD erro = ::GetLastError();
  ::LocalFree(atributos.lpSecurityDescriptor);
  if (mutex != nullptr && erro != ERROR_ALREADY_EXISTS) {
    p.mutex = mutex;
    return partida::primeira;
  }
  // The SID is no secret: anyone may have made the name first, open to others or closed to us.
  const bool nosso = mutex != nullptr && eh_objeto_nosso(mutex, *usuario);
  if (mutex != nullptr) {
    ::CloseHandle(mutex);
  }
  return nosso ? partida::segunda : partida::tomada;
}

bool criar_janela_de_passagem(processo& p) {
  const std::wstring classe = utf8_para_utf16(nomes().classe_da_janela);
  const std::wstring titulo = utf8_para_utf16(nomes().titulo_da_janela);
  WNDCLASSEXW registro{};
  registro.cbSize = sizeof registro;
  registro.lpfnWndProc = procedimento<tratar>;
  registro.hInstance = p.instancia;
  registro.lpszClassName = classe.c_str();
  if (::RegisterClassExW(&registro) == 0) {
    return false;
  }
  // Top-level, so that FindWindowW finds it; never shown, never in the taskbar.
  p.passagem =
      ::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, classe.c_str(), titulo.c_str(),
                        WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, p.instancia, &p);
  return p.passagem != nullptr;
}

void destruir_janela_de_passagem(processo& p) {
  if (p.passagem != nullptr) {
    ::DestroyWindow(p.passagem);
    p.passagem = nullptr;
  }
}

void atender_passagens_pendentes(processo& p) {
  auto pendentes = std::move(p.passagens_pendentes);
  p.passagens_pendentes.clear();
  if (!p.regras) {
    return;
  }
  for (const auto& argumentos : pendentes) {
    ao_receber_segunda_partida(*p.regras, argumentos);
  }
}

bool passar_para_a_primeira(const passagem& pedido) {
  const auto programa = caminho_do_programa();
  std::string dados = codificar_passagem(pedido);
  if (!programa || dados.size() > std::numeric_limits<DWORD>::max()) {
    return false;
  }
  for (int i = 0; i < tentativas; ++i) {
    // Only a window of this program run by this user: the command line may carry a code.
    HWND primeira = janela_da_instancia(programa->native());
    if (primeira == nullptr) {
      ::Sleep(espera_entre_tentativas_ms);
      continue;
    }
    // Windows lets only the foreground process give the foreground away: the running
    // instance brings its window forward as the answer to this message.
    DWORD processo_da_primeira = 0;
    ::GetWindowThreadProcessId(primeira, &processo_da_primeira);
    ::AllowSetForegroundWindow(processo_da_primeira);
    COPYDATASTRUCT copia{};
    copia.dwData = etiqueta_de_passagem;
    copia.cbData = static_cast<DWORD>(dados.size());
    copia.lpData = dados.data();
    DWORD_PTR resposta = 0;
    ::SendMessageTimeoutW(primeira, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copia), SMTO_NORMAL,
                          prazo_do_envio_ms, &resposta);
    return true;
  }
  return false;
}

}  // namespace norva::windows
