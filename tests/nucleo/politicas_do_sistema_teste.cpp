// The Linux policy file as the program reads it: who owns it and who may write it decide
// whether it counts, and a file that does not count is said so.
#include "plataforma/gtk/politicas_do_sistema.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pasta_temporaria.h"

namespace norva {
namespace {

using teste::pasta_temporaria;

constexpr char politica[] = R"({"hub_url": "https://hub.empresa.com.br"})";

TEST(PoliticasDoSistema, ArquivoDoRootSoEle) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root makes a file of root's";
  }
  pasta_temporaria pasta;
  const auto arquivo = pasta.escrever("politicas.json", politica);
  ::chmod(arquivo.c_str(), 0644);
  const auto hub = hub_url_da_politica_do_sistema(arquivo);
  ASSERT_TRUE(hub.has_value());
  EXPECT_EQ(hub->endereco, "https://hub.empresa.com.br");
  EXPECT_EQ(hub->fonte, "política HubUrl de " + arquivo.string());

  struct caso {
    const char* nome;
    mode_t modo;
    uid_t dono;
  };
  const caso inseguros[] = {
      {"outros podem alterar", 0646, 0},
      {"o grupo pode alterar", 0664, 0},
      {"de outro usuário", 0644, 65534},
  };
  for (const auto& c : inseguros) {
    SCOPED_TRACE(c.nome);
    ASSERT_EQ(::chown(arquivo.c_str(), c.dono, 0), 0);
    ASSERT_EQ(::chmod(arquivo.c_str(), c.modo), 0);
    const auto fonte = ler_politicas_do_sistema(arquivo);
    ASSERT_TRUE(fonte.has_value());
    EXPECT_TRUE(fonte->erro.has_value());
    EXPECT_TRUE(fonte->valores.empty());
    testing::internal::CaptureStderr();
    EXPECT_FALSE(hub_url_da_politica_do_sistema(arquivo).has_value());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Norva: políticas de " + arquivo.string() +
                  " ignoradas: não é um arquivo comum do root que só ele pode alterar, ou não "
                  "pôde ser lido\n");
  }
}

TEST(PoliticasDoSistema, SemArquivoNadaEDitoEUmaPastaNaoServe) {
  pasta_temporaria pasta;
  testing::internal::CaptureStderr();
  EXPECT_EQ(ler_politicas_do_sistema(pasta.caminho / "politicas.json"), std::nullopt);
  EXPECT_FALSE(hub_url_da_politica_do_sistema(pasta.caminho / "politicas.json").has_value());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  const auto fonte = ler_politicas_do_sistema(pasta.caminho);
  ASSERT_TRUE(fonte.has_value());
  EXPECT_TRUE(fonte->erro.has_value());
}

TEST(PoliticasDoSistema, ValorRecusadoERelatado) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "only root makes a file of root's";
  }
  pasta_temporaria pasta;
  const auto arquivo = pasta.escrever("politicas.json", R"({"hub_url": "http://hub.empresa"})");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(hub_url_da_politica_do_sistema(arquivo).has_value());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Norva: política HubUrl de " + arquivo.string() +
                " ignorada: \"http://hub.empresa\" não é um endereço de hub aceito\n");
}

}  // namespace
}  // namespace norva
