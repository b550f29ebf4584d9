// The GTK layer's file reader under the config.json reader: owner and mode, what is not a
// regular file, the size limit and links.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "../nucleo/pasta_temporaria.h"
#include "hub_url.h"
#include "plataforma/gtk/arquivos.h"

namespace norva {
namespace {

using teste::pasta_temporaria;

// A config.json as the GTK layer reads it.
std::optional<std::string> ler_config(const std::filesystem::path& arquivo) {
  return norva::ler_config(arquivo, ler_arquivo_confiavel);
}

TEST(LerConfig, RecusaArquivoQueOutrosPodemEscrever) {
  struct caso {
    const char* nome;
    mode_t modo;
    bool aceito;
  };
  const caso casos[] = {
      {"so_do_dono", 0600, true},
      {"outros_leem", 0644, true},
      {"grupo_escreve", 0664, false},
      {"outros_escrevem", 0646, false},
  };
  pasta_temporaria pasta;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto arquivo = pasta.escrever("config.json", R"({"hub_url": "https://a.exemplo"})");
    ASSERT_EQ(::chmod(arquivo.c_str(), c.modo), 0);
    EXPECT_EQ(ler_config(arquivo).has_value(), c.aceito);
  }
}

TEST(LerConfig, RecusaArquivoDeOutroUsuario) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root can give a file away";
  }
  pasta_temporaria pasta;
  const auto arquivo = pasta.escrever("config.json", R"({"hub_url": "https://a.exemplo"})");
  ASSERT_EQ(::chown(arquivo.c_str(), 65534, 65534), 0);
  EXPECT_EQ(ler_config(arquivo), std::nullopt);
}

TEST(LerConfig, RecusaOQueNaoEhArquivoComumSemEsperar) {
  pasta_temporaria pasta;
  EXPECT_EQ(ler_config(pasta.caminho / "nao_existe.json"), std::nullopt);
  std::filesystem::create_directory(pasta.caminho / "pasta.json");
  EXPECT_EQ(ler_config(pasta.caminho / "pasta.json"), std::nullopt);
  // Nobody writes into this FIFO: opening it for reading must not wait for a writer.
  const auto fifo = pasta.caminho / "fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(ler_config(fifo), std::nullopt);
}

TEST(LerConfig, RecusaArquivoMaiorQue64KiB) {
  const std::string objeto = R"({"hub_url": "https://a.exemplo"})";
  pasta_temporaria pasta;
  const std::string no_limite = objeto + std::string(64 * 1024 - objeto.size(), ' ');
  EXPECT_EQ(ler_config(pasta.escrever("limite.json", no_limite)), "https://a.exemplo");
  EXPECT_EQ(ler_config(pasta.escrever("acima.json", no_limite + " ")), std::nullopt);
}

TEST(LerConfig, SegueLinkParaArquivoProprio) {
  pasta_temporaria pasta;
  const auto alvo = pasta.escrever("real.json", R"({"hub_url": "https://a.exemplo"})");
  std::filesystem::create_symlink(alvo, pasta.caminho / "config.json");
  EXPECT_EQ(ler_config(pasta.caminho / "config.json"), "https://a.exemplo");
}

}  // namespace
}  // namespace norva
