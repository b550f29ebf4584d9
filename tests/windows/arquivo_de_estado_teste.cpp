// The window state file on disk: a write replaces the file whole and leaves nothing beside
// it; a read takes only a small regular file and never waits on a pipe.
#include "plataforma/windows/arquivo_de_estado.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "../nucleo/pasta_temporaria.h"

namespace norva {
namespace {

using teste::pasta_temporaria;
using windows::gravar_arquivo_inteiro;
using windows::ler_arquivo_regular;

TEST(ArquivoDeEstado, GravarSubstituiOArquivoInteiroSemDeixarTemporarios) {
  pasta_temporaria pasta;
  const auto arquivo = pasta.caminho / L"estado-\u00e7\u00e3o.json";
  const std::string longo(100'000, 'x');
  for (const std::string& texto : {std::string{"{\"main\": {}}\n"}, longo, std::string{"{}"}}) {
    ASSERT_TRUE(gravar_arquivo_inteiro(arquivo, texto));
    EXPECT_EQ(ler_arquivo_regular(arquivo, 200'000), texto);
  }
  std::vector<std::filesystem::path> presentes;
  for (const auto& entrada : std::filesystem::directory_iterator{pasta.caminho}) {
    presentes.push_back(entrada.path().filename());
  }
  EXPECT_EQ(presentes, std::vector<std::filesystem::path>{arquivo.filename()});
}

TEST(ArquivoDeEstado, GravarNumaPastaQueNaoExisteFalhaSemEfeito) {
  pasta_temporaria pasta;
  EXPECT_FALSE(gravar_arquivo_inteiro(pasta.caminho / "nao-existe" / "estado.json", "{}"));
  EXPECT_TRUE(std::filesystem::is_empty(pasta.caminho));
}

TEST(ArquivoDeEstado, LerSoUmArquivoComumDentroDoLimite) {
  pasta_temporaria pasta;
  const auto cheio = pasta.escrever("cheio.json", std::string(64, 'a'));
  struct caso {
    const char* nome;
    std::filesystem::path arquivo;
    std::size_t limite;
    bool lido;
  };
  const caso casos[] = {
      {"no_limite", cheio, 64, true},
      {"acima_do_limite", cheio, 63, false},
      {"ausente", pasta.caminho / "ausente.json", 64, false},
      {"pasta", pasta.caminho, 64, false},
      {"dispositivo", L"\\\\.\\NUL", 64, false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(ler_arquivo_regular(c.arquivo, c.limite).has_value(), c.lido);
  }
}

// A pipe whose server never writes would hold a reader forever: it is refused at once.
TEST(ArquivoDeEstado, LerUmCanoNaoEspera) {
  const std::wstring nome =
      L"\\\\.\\pipe\\norva-estado-" + std::to_wstring(::GetCurrentProcessId());
  HANDLE servidor = ::CreateNamedPipeW(nome.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                       1, 4096, 4096, 0, nullptr);
  ASSERT_NE(servidor, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ler_arquivo_regular(nome, 64), std::nullopt);
  ::CloseHandle(servidor);
}

}  // namespace
}  // namespace norva
