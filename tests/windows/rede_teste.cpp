// The Win32 layer's network steps of the hub choice, against Winsock sockets of the test's own,
// and the sources it reads from this process.
#include "plataforma/windows/rede.h"

#include <gtest/gtest.h>

// Winsock 2 before windows.h, which would otherwise bring in the old winsock.h.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../nucleo/pasta_temporaria.h"

namespace norva {
namespace {

using std::chrono::milliseconds;

struct winsock {
  winsock() {
    WSADATA dados{};
    if (::WSAStartup(MAKEWORD(2, 2), &dados) != 0) {
      std::abort();
    }
  }
  winsock(const winsock&) = delete;
  winsock& operator=(const winsock&) = delete;
  ~winsock() { ::WSACleanup(); }
};

// A listening socket on 127.0.0.1 at a port the system picks.
struct ouvinte {
  winsock ws;
  SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  int porta = 0;

  explicit ouvinte(int fila = 4) {
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    int tamanho = sizeof endereco;
    auto* generico = reinterpret_cast<sockaddr*>(&endereco);
    if (s == INVALID_SOCKET || ::bind(s, generico, tamanho) != 0 || ::listen(s, fila) != 0 ||
        ::getsockname(s, generico, &tamanho) != 0) {
      std::abort();
    }
    porta = ::ntohs(endereco.sin_port);
  }
  ouvinte(const ouvinte&) = delete;
  ouvinte& operator=(const ouvinte&) = delete;
  ~ouvinte() { fechar(); }
  void fechar() {
    if (s != INVALID_SOCKET) {
      ::closesocket(s);
      s = INVALID_SOCKET;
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
  // A listener that never accepts, its queue filled first: the probe's handshake is dropped
  // or refused, and either way the probe answers no within its time.
  ouvinte hub{0};
  std::vector<SOCKET> presos;
  for (int i = 0; i < 8; ++i) {
    presos.push_back(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
    u_long sem_bloqueio = 1;
    ::ioctlsocket(presos.back(), static_cast<long>(FIONBIO), &sem_bloqueio);
    sockaddr_in destino{};
    destino.sin_family = AF_INET;
    destino.sin_port = ::htons(static_cast<std::uint16_t>(hub.porta));
    destino.sin_addr.s_addr = ::htonl(INADDR_LOOPBACK);
    ::connect(presos.back(), reinterpret_cast<sockaddr*>(&destino), sizeof destino);
  }
  EXPECT_FALSE(sondar_porta_local(hub.porta, milliseconds{250}));
  for (const SOCKET s : presos) {
    ::closesocket(s);
  }
}

TEST(SondarPortaLocal, PortaForaDaFaixaNaoConecta) {
  for (const int porta : {0, -1, 65536}) {
    SCOPED_TRACE(porta);
    EXPECT_FALSE(sondar_porta_local(porta, milliseconds{250}));
  }
}

TEST(ResolverNome, NomeLocalResolveENomeInvalidoNao) {
  EXPECT_TRUE(resolver_nome("localhost", "443", milliseconds{1500}));
  EXPECT_TRUE(resolver_nome("127.0.0.1", "443", milliseconds{1500}));
  // RFC 6761 reserves ".invalid": no resolver may answer it.
  EXPECT_FALSE(resolver_nome("norva.invalid", "443", milliseconds{1500}));
  // Windows would answer an empty name with this machine's own addresses.
  EXPECT_FALSE(resolver_nome("", "443", milliseconds{1500}));
}

TEST(ResolverNome, PrazoEsgotadoAntesDoFimRespondeFalso) {
  // With no time at all a lookup that needs the resolver cannot have ended; it is cancelled
  // (or abandoned) and the answer is no.
  EXPECT_FALSE(resolver_nome("hub.norva.invalid", "443", milliseconds{0}));
}

// Sets a variable of this process for one test and puts back what was there.
struct variavel_do_teste {
  variavel_do_teste(const wchar_t* nome, const wchar_t* valor) : nome_{nome} {
    std::wstring antigo(32768, L'\0');
    const DWORD n = ::GetEnvironmentVariableW(nome, antigo.data(), 32768);
    if (n != 0 || ::GetLastError() != ERROR_ENVVAR_NOT_FOUND) {
      antigo.resize(n);
      antigo_ = antigo;
    }
    ::SetEnvironmentVariableW(nome, valor);
  }
  variavel_do_teste(const variavel_do_teste&) = delete;
  variavel_do_teste& operator=(const variavel_do_teste&) = delete;
  ~variavel_do_teste() {
    ::SetEnvironmentVariableW(nome_.c_str(), antigo_ ? antigo_->c_str() : nullptr);
  }

 private:
  std::wstring nome_;
  std::optional<std::wstring> antigo_;
};

TEST(FontesDoSistema, LeOAmbienteEmUtf16) {
  struct caso {
    const char* nome;
    const wchar_t* valor;  // nullptr: unset
    std::optional<std::string> esperado;
  };
  const caso casos[] = {
      {"ascii", L"https://hub.exemplo", "https://hub.exemplo"},
      {"acentos_e_emoji", L"https://a\u00e7\u00e3o.exemplo/\U0001F600",
       "https://a\xC3\xA7\xC3\xA3o.exemplo/\xF0\x9F\x98\x80"},
      {"vazia", L"", ""},
      // Not Unicode: read as unset, so that the step is skipped.
      {"surrogate_sozinho", L"https://a.exemplo/\xD800", std::nullopt},
      {"nao_definida", nullptr, std::nullopt},
  };
  const auto fontes = fontes_do_sistema(L"C:\\Norva\\norva.exe");
  ASSERT_TRUE(fontes.ambiente);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const variavel_do_teste v{L"NORVA_TESTE_AMBIENTE", c.valor};
    EXPECT_EQ(fontes.ambiente("NORVA_TESTE_AMBIENTE"), c.esperado);
  }
}

TEST(FontesDoSistema, PastaDoUsuarioEhLocalAppDataComoEscrita) {
  struct caso {
    const char* nome;
    const wchar_t* valor;  // nullptr: unset
    std::optional<std::filesystem::path> esperado;
  };
  const caso casos[] = {
      {"com_acentos", L"C:\\Users\\Jo\u00e3o\\AppData\\Local",
       std::filesystem::path{L"C:\\Users\\Jo\u00e3o\\AppData\\Local"}},
      {"vazia", L"", std::nullopt},
      {"surrogate_sozinho", L"C:\\Users\\\xDC00", std::nullopt},
      {"nao_definida", nullptr, std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const variavel_do_teste v{L"LOCALAPPDATA", c.valor};
    EXPECT_EQ(fontes_do_sistema(L"C:\\Norva\\norva.exe").pasta_do_usuario, c.esperado);
  }
}

TEST(FontesDoSistema, PastasDoProgramaEDoTrabalho) {
  const teste::pasta_temporaria raiz;
  const auto trabalho = raiz.caminho / L"trabalho \u00e7\u00e3o \u4e2d";
  std::filesystem::create_directory(trabalho);
  const auto antes = std::filesystem::current_path();
  std::filesystem::current_path(trabalho);
  const auto fontes = fontes_do_sistema(L"C:\\Program Files\\Norva \u00e7\\norva.exe");
  std::filesystem::current_path(antes);
  EXPECT_EQ(fontes.pasta_do_programa, std::filesystem::path{L"C:\\Program Files\\Norva \u00e7"});
  ASSERT_TRUE(fontes.pasta_de_trabalho);
  EXPECT_TRUE(std::filesystem::equivalent(*fontes.pasta_de_trabalho, trabalho));
  EXPECT_EQ(fontes.pasta_de_trabalho->filename(), trabalho.filename());
  EXPECT_EQ(fontes.porta_do_hub_local, 8796);
  EXPECT_TRUE(fontes.ler_arquivo);
  EXPECT_TRUE(fontes.resolver_host_de_producao);
  EXPECT_TRUE(fontes.sondar_hub_local);
  // A program the system would not name has no folder to look in.
  EXPECT_EQ(fontes_do_sistema("").pasta_do_programa, std::nullopt);
}

}  // namespace
}  // namespace norva
