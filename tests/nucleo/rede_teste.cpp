// The real network steps of the hub choice, against sockets of the test's own.
#include "plataforma/gtk/rede.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace norva {
namespace {

using std::chrono::milliseconds;

// glibc runs getaddrinfo_a on a thread it creates inside libc, which ThreadSanitizer never
// sees: the helper's first allocation crashes in TSan's allocator (google/sanitizers#1612).
#if defined(__SANITIZE_THREAD__)
constexpr bool sob_thread_sanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool sob_thread_sanitizer = true;
#else
constexpr bool sob_thread_sanitizer = false;
#endif
#else
constexpr bool sob_thread_sanitizer = false;
#endif

#define PULAR_SOB_THREAD_SANITIZER()                                      \
  if (sob_thread_sanitizer) {                                             \
    GTEST_SKIP() << "getaddrinfo_a's helper thread is invisible to TSan"; \
  }

// A listening socket on 127.0.0.1 at a port the system picks.
struct ouvinte {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int porta = 0;

  ouvinte() {
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(0x7F000001U);
    socklen_t tamanho = sizeof endereco;
    auto* generico = reinterpret_cast<sockaddr*>(&endereco);
    if (fd < 0 || ::bind(fd, generico, tamanho) != 0 || ::listen(fd, 4) != 0 ||
        ::getsockname(fd, generico, &tamanho) != 0) {
      std::abort();
    }
    porta = ntohs(endereco.sin_port);
  }
  ~ouvinte() { fechar(); }
  void fechar() {
    if (fd >= 0) {
      ::close(fd);
      fd = -1;
    }
  }
};

TEST(SondarPortaLocal, ConectaSoOndeAlguemEscuta) {
  ouvinte hub;
  EXPECT_TRUE(sondar_porta_local(hub.porta, milliseconds{250}));
  hub.fechar();
  EXPECT_FALSE(sondar_porta_local(hub.porta, milliseconds{250}));
}

TEST(SondarPortaLocal, ConexaoQueNaoCompletaNoPrazoNaoConta) {
  // A listener that never accepts: once its queue is full the kernel drops further
  // handshakes, so a connect stays in progress until the probe gives up.
  ouvinte hub;
  ASSERT_EQ(::listen(hub.fd, 0), 0);
  std::vector<int> presos;
  for (int i = 0; i < 8; ++i) {
    presos.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    sockaddr_in destino{};
    destino.sin_family = AF_INET;
    destino.sin_port = htons(static_cast<std::uint16_t>(hub.porta));
    destino.sin_addr.s_addr = htonl(0x7F000001U);
    ::connect(presos.back(), reinterpret_cast<sockaddr*>(&destino), sizeof destino);
  }
  EXPECT_FALSE(sondar_porta_local(hub.porta, milliseconds{250}));
  for (const int fd : presos) {
    ::close(fd);
  }
}

TEST(SondarPortaLocal, PortaForaDaFaixaNaoConecta) {
  for (const int porta : {0, -1, 65536}) {
    SCOPED_TRACE(porta);
    EXPECT_FALSE(sondar_porta_local(porta, milliseconds{250}));
  }
}

TEST(ResolverNome, NomeLocalResolveENomeInvalidoNao) {
  PULAR_SOB_THREAD_SANITIZER();
  EXPECT_TRUE(resolver_nome("localhost", "443", milliseconds{1500}));
  EXPECT_TRUE(resolver_nome("127.0.0.1", "443", milliseconds{1500}));
  // RFC 6761 reserves ".invalid": no resolver may answer it.
  EXPECT_FALSE(resolver_nome("norva.invalid", "443", milliseconds{1500}));
  EXPECT_FALSE(resolver_nome("", "443", milliseconds{1500}));
}

TEST(ResolverNome, PrazoEsgotadoAntesDoFimRespondeFalso) {
  PULAR_SOB_THREAD_SANITIZER();
  // With no time at all a lookup that needs the resolver cannot have ended; it is
  // abandoned and the answer is no.
  EXPECT_FALSE(resolver_nome("hub.norva.invalid", "443", milliseconds{0}));
}

TEST(FontesDoSistema, LeEsteProcesso) {
  ::setenv("NORVA_TESTE_AMBIENTE", "valor", 1);
  const auto fontes = fontes_do_sistema("/opt/norva/bin/norva");
  ASSERT_TRUE(fontes.ambiente);
  EXPECT_EQ(fontes.ambiente("NORVA_TESTE_AMBIENTE"), "valor");
  EXPECT_EQ(fontes.ambiente("NORVA_TESTE_NAO_DEFINIDA"), std::nullopt);
  EXPECT_EQ(fontes.pasta_do_programa, std::filesystem::path{"/opt/norva/bin"});
  EXPECT_EQ(fontes.pasta_de_trabalho, std::filesystem::current_path());
  EXPECT_EQ(fontes.porta_do_hub_local, 8796);
  EXPECT_TRUE(fontes.resolver_host_de_producao);
  EXPECT_TRUE(fontes.sondar_hub_local);
  // A program the system would not name has no folder to look in.
  EXPECT_EQ(fontes_do_sistema("").pasta_do_programa, std::nullopt);
}

}  // namespace
}  // namespace norva
