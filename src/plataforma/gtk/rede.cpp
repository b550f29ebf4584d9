// The hub address's real sources, over POSIX and glibc only.
#include "plataforma/gtk/rede.h"

#include "plataforma/gtk/arquivos.h"
#include "plataforma/gtk/politicas_do_sistema.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace norva {

namespace {

using relogio = std::chrono::steady_clock;

// One asynchronous lookup; glibc cannot cancel one that a helper thread already runs.
struct pedido_de_nome {
  std::string host;
  std::string porta;
  addrinfo dicas{};
  gaicb pedido{};
};

// A lookup that outlived its wait keeps its record until the process ends: the helper
// thread still writes into it. Kept reachable, so leak checkers do not count it.
void abandonar(std::unique_ptr<pedido_de_nome> pedido) {
  static std::mutex trava;
  static auto* abandonados = new std::vector<pedido_de_nome*>;
  const std::lock_guard guarda{trava};
  abandonados->push_back(pedido.release());
}

timespec para_timespec(relogio::duration resto) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(resto).count();
  timespec ts{};
  ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  ts.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  return ts;
}

// Waits until the lookup ends or the deadline passes; EAI_INPROGRESS when it did not end.
int esperar_nome(gaicb* pedido, relogio::time_point prazo) {
  const gaicb* lista[] = {pedido};
  for (;;) {
    const int estado = ::gai_error(pedido);
    const auto agora = relogio::now();
    if (estado != EAI_INPROGRESS || agora >= prazo) {
      return estado;
    }
    const timespec resto = para_timespec(prazo - agora);
    ::gai_suspend(lista, 1, &resto);  // woken by the end, a signal or the time-out
  }
}

}  // namespace

bool resolver_nome(std::string_view host, std::string_view porta,
                   std::chrono::milliseconds limite) {
  auto p = std::make_unique<pedido_de_nome>();
  p->host = std::string{host};
  p->porta = std::string{porta};
  p->dicas.ai_family = AF_UNSPEC;
  p->dicas.ai_socktype = SOCK_STREAM;
  p->pedido.ar_name = p->host.c_str();
  p->pedido.ar_service = p->porta.c_str();
  p->pedido.ar_request = &p->dicas;
  gaicb* lista[] = {&p->pedido};
  const auto prazo = relogio::now() + limite;
  if (::getaddrinfo_a(GAI_NOWAIT, lista, 1, nullptr) != 0) {
    return false;
  }
  int estado = esperar_nome(&p->pedido, prazo);
  if (estado == EAI_INPROGRESS) {
    if (::gai_cancel(&p->pedido) == EAI_NOTCANCELED) {
      abandonar(std::move(p));
      return false;
    }
    estado = ::gai_error(&p->pedido);  // cancelled, or it ended meanwhile
  }
  const bool achou = estado == 0 && p->pedido.ar_result != nullptr;
  if (p->pedido.ar_result != nullptr) {
    ::freeaddrinfo(p->pedido.ar_result);
  }
  return achou;
}

bool sondar_porta_local(int porta, std::chrono::milliseconds limite) {
  if (porta <= 0 || porta > 65535) {
    return false;
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return false;
  }
  sockaddr_in destino{};
  destino.sin_family = AF_INET;
  destino.sin_port = htons(static_cast<std::uint16_t>(porta));
  destino.sin_addr.s_addr = htonl(0x7F000001U);  // 127.0.0.1
  bool ligado = false;
  // sockaddr_in is passed as the generic sockaddr, as the socket interface wants.
  const auto* endereco = reinterpret_cast<const sockaddr*>(&destino);
  if (::connect(fd, endereco, sizeof destino) == 0) {
    ligado = true;
  } else if (errno == EINPROGRESS) {
    const auto prazo = relogio::now() + limite;
    pollfd espera{fd, POLLOUT, 0};
    int pronto = 0;
    for (;;) {
      const auto resto = std::chrono::ceil<std::chrono::milliseconds>(prazo - relogio::now());
      pronto = ::poll(&espera, 1, static_cast<int>(std::max<long long>(resto.count(), 0)));
      if (pronto >= 0 || errno != EINTR) {
        break;
      }
    }
    int erro = 0;
    socklen_t tamanho = sizeof erro;
    ligado =
        pronto == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &tamanho) == 0 && erro == 0;
  }
  ::close(fd);
  return ligado;
}

namespace {

std::optional<std::string> ler_ambiente(std::string_view nome) {
  const char* valor = std::getenv(std::string{nome}.c_str());
  if (valor == nullptr) {
    return std::nullopt;
  }
  return std::string{valor};
}

std::optional<std::filesystem::path> pasta_atual() {
  std::error_code erro;
  auto pasta = std::filesystem::current_path(erro);
  if (erro) {
    return std::nullopt;
  }
  return pasta;
}

}  // namespace

fontes_do_hub fontes_do_sistema(const std::filesystem::path& programa) {
  fontes_do_hub fontes;
  fontes.politica = [] { return hub_url_da_politica_do_sistema(arquivo_de_politicas); };
  fontes.ambiente = ler_ambiente;
  fontes.ler_arquivo = ler_arquivo_confiavel;
  fontes.pasta_do_usuario = pasta_de_config_do_usuario(fontes.ambiente);
  if (programa.has_parent_path()) {
    fontes.pasta_do_programa = programa.parent_path();
  }
  fontes.pasta_de_trabalho = pasta_atual();
  fontes.resolver_host_de_producao = [] {
    return resolver_nome(identidade::host_do_hub_de_producao, "443", prazo_da_resolucao_do_hub);
  };
  fontes.sondar_hub_local = [](int porta) {
    return sondar_porta_local(porta, prazo_da_sonda_do_hub_local);
  };
  return fontes;
}

}  // namespace norva
