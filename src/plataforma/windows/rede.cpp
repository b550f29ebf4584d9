// The hub address's real sources over Win32 and Winsock: UTF-16 at every call, UTF-8 inside.
#include "plataforma/windows/rede.h"

// Winsock 2 before windows.h, which would otherwise bring in the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "plataforma/windows/arquivos.h"
#include "plataforma/windows/politicas_do_sistema.h"
#include "plataforma/windows/utf16.h"

// Windows 8 and later, declared by the Windows SDK's ws2tcpip.h; MinGW-w64's header lacks
// them, its ws2_32 import library has them.
extern "C" {
WINSOCK_API_LINKAGE INT WSAAPI GetAddrInfoExCancel(LPHANDLE pedido);
WINSOCK_API_LINKAGE INT WSAAPI GetAddrInfoExOverlappedResult(LPOVERLAPPED sobreposto);
}

namespace norva {

namespace {

using relogio = std::chrono::steady_clock;

// Winsock stays started for the life of the process: a lookup that outlived its wait may
// still be running inside it.
bool winsock_pronto() {
  static const bool pronto = [] {
    WSADATA dados{};
    return ::WSAStartup(MAKEWORD(2, 2), &dados) == 0;
  }();
  return pronto;
}

DWORD milissegundos_ate(relogio::time_point prazo) {
  const auto resto = std::chrono::ceil<std::chrono::milliseconds>(prazo - relogio::now());
  return static_cast<DWORD>(std::clamp<long long>(resto.count(), 0, INFINITE - 1));
}

timeval para_timeval(std::chrono::milliseconds limite) {
  const long long ms = std::max<long long>(limite.count(), 0);
  timeval espera{};
  espera.tv_sec = static_cast<long>(ms / 1000);
  espera.tv_usec = static_cast<long>((ms % 1000) * 1000);
  return espera;
}

// One asynchronous lookup: the system writes its result and its completion into this record.
struct pedido_de_nome {
  pedido_de_nome(const pedido_de_nome&) = delete;
  pedido_de_nome& operator=(const pedido_de_nome&) = delete;
  pedido_de_nome() { sobreposto.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr); }
  ~pedido_de_nome() {
    if (resultado != nullptr) {
      ::FreeAddrInfoExW(resultado);
    }
    if (sobreposto.hEvent != nullptr) {
      ::CloseHandle(sobreposto.hEvent);
    }
  }
  OVERLAPPED sobreposto{};
  ADDRINFOEXW* resultado = nullptr;
  HANDLE cancelamento = nullptr;
};

// A lookup that could not be cancelled keeps its record until the process ends: the system
// still writes into it. Kept reachable, so leak checkers do not count it.
void abandonar(std::unique_ptr<pedido_de_nome> pedido) {
  static std::mutex trava;
  static auto* abandonados = new std::vector<pedido_de_nome*>;
  const std::lock_guard guarda{trava};
  abandonados->push_back(pedido.release());
}

}  // namespace

bool resolver_nome(std::string_view host, std::string_view porta,
                   std::chrono::milliseconds limite) {
  // Windows answers an empty name with the machine's own addresses; there is no name here.
  if (host.empty() || !winsock_pronto()) {
    return false;
  }
  const std::wstring nome = windows::utf8_para_utf16(host);
  const std::wstring servico = windows::utf8_para_utf16(porta);
  auto p = std::make_unique<pedido_de_nome>();
  if (p->sobreposto.hEvent == nullptr) {
    return false;
  }
  ADDRINFOEXW dicas{};
  dicas.ai_family = AF_UNSPEC;
  dicas.ai_socktype = SOCK_STREAM;
  const auto prazo = relogio::now() + limite;
  // The time-out asks the resolver to give up by itself; the wait below holds the deadline
  // also where it does not.
  timeval espera = para_timeval(limite);
  int estado = ::GetAddrInfoExW(nome.c_str(), servico.c_str(), NS_ALL, nullptr, &dicas,
                                &p->resultado, &espera, &p->sobreposto, nullptr, &p->cancelamento);
  if (estado == WSA_IO_PENDING) {
    if (::WaitForSingleObject(p->sobreposto.hEvent, milissegundos_ate(prazo)) != WAIT_OBJECT_0) {
      ::GetAddrInfoExCancel(&p->cancelamento);
      // Cancelled lookups complete too; one that has not yet cannot give its record back.
      if (::WaitForSingleObject(p->sobreposto.hEvent, 0) != WAIT_OBJECT_0) {
        abandonar(std::move(p));
        return false;
      }
    }
    estado = ::GetAddrInfoExOverlappedResult(&p->sobreposto);
  }
  return estado == NO_ERROR && p->resultado != nullptr;
}

bool sondar_porta_local(int porta, std::chrono::milliseconds limite) {
  if (porta <= 0 || porta > 65535 || !winsock_pronto()) {
    return false;
  }
  const SOCKET s =
      ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) {
    return false;
  }
  u_long sem_bloqueio = 1;
  sockaddr_in destino{};
  destino.sin_family = AF_INET;
  destino.sin_port = ::htons(static_cast<std::uint16_t>(porta));
  destino.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
  bool ligado = false;
  // sockaddr_in is passed as the generic sockaddr, as the socket interface wants.
  const auto* endereco = reinterpret_cast<const sockaddr*>(&destino);
  if (::ioctlsocket(s, static_cast<long>(FIONBIO), &sem_bloqueio) != 0) {
    ligado = false;
  } else if (::connect(s, endereco, sizeof destino) == 0) {
    ligado = true;
  } else if (::WSAGetLastError() == WSAEWOULDBLOCK) {
    // A refused connection shows in the exception set, a completed one in the write set.
    fd_set escrita{};
    fd_set excecao{};
    escrita.fd_count = 1;
    escrita.fd_array[0] = s;
    excecao.fd_count = 1;
    excecao.fd_array[0] = s;
    timeval espera = para_timeval(limite);
    const int prontos = ::select(0, nullptr, &escrita, &excecao, &espera);
    int erro = 0;
    int tamanho = sizeof erro;
    ligado = prontos > 0 && escrita.fd_count == 1 &&
             ::getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&erro), &tamanho) == 0 &&
             erro == 0;
  }
  ::closesocket(s);
  return ligado;
}

namespace {

// A variable's value in UTF-16; nullopt when it is not set.
std::optional<std::wstring> variavel_larga(const std::wstring& nome) {
  std::wstring valor(64, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD escritos =
        ::GetEnvironmentVariableW(nome.c_str(), valor.data(), static_cast<DWORD>(valor.size()));
    if (escritos == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) {
        return std::nullopt;
      }
      return std::wstring{};  // set, and empty
    }
    if (escritos < valor.size()) {
      valor.resize(escritos);
      return valor;
    }
    valor.resize(escritos);  // the size it needs, its terminator included
  }
}

std::optional<std::string> ler_ambiente(std::string_view nome) {
  const auto valor = variavel_larga(windows::utf8_para_utf16(nome));
  if (!valor) {
    return std::nullopt;
  }
  // A value that is not Unicode reads as unset, so that its step is skipped.
  return windows::utf16_para_utf8(*valor);
}

std::optional<std::filesystem::path> pasta_atual() {
  std::wstring pasta(MAX_PATH, L'\0');
  for (;;) {
    const DWORD escritos = ::GetCurrentDirectoryW(static_cast<DWORD>(pasta.size()), pasta.data());
    if (escritos == 0) {
      return std::nullopt;
    }
    if (escritos < pasta.size()) {
      pasta.resize(escritos);
      return std::filesystem::path{pasta};
    }
    pasta.resize(escritos);
  }
}

// LOCALAPPDATA, when it is set to a Unicode value; the path keeps its UTF-16 text as it is.
std::optional<std::filesystem::path> pasta_local() {
  auto valor = variavel_larga(L"LOCALAPPDATA");
  if (!valor || valor->empty() || !windows::utf16_para_utf8(*valor)) {
    return std::nullopt;
  }
  return std::filesystem::path{std::move(*valor)};
}

}  // namespace

fontes_do_hub fontes_do_sistema(const std::filesystem::path& programa) {
  fontes_do_hub fontes;
  fontes.politica = windows::hub_url_da_politica_do_windows;
  fontes.ambiente = ler_ambiente;
  fontes.pasta_do_usuario = pasta_local();
  if (programa.has_parent_path()) {
    fontes.pasta_do_programa = programa.parent_path();
  }
  fontes.pasta_de_trabalho = pasta_atual();
  fontes.ler_arquivo = windows::leitor_de_config(fontes.pasta_de_trabalho);
  fontes.resolver_host_de_producao = [] {
    return resolver_nome(identidade::host_do_hub_de_producao, "443", prazo_da_resolucao_do_hub);
  };
  fontes.sondar_hub_local = [](int porta) {
    return sondar_porta_local(porta, prazo_da_sonda_do_hub_local);
  };
  return fontes;
}

}  // namespace norva
