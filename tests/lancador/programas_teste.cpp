// How the launcher and the window program find each other, in a build tree and installed.
#include "plataforma/gtk/programas.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../nucleo/pasta_temporaria.h"

namespace norva::gtk {
namespace {

namespace fs = std::filesystem;

struct arquivo {
  std::string relativo;
  mode_t modo;
};

struct caso {
  const char* nome;
  std::vector<arquivo> arquivos;
  std::vector<std::string> pastas;
  std::string programa;  // relative to the fixture's folder
  std::optional<std::string> esperado;
};

TEST(ProgramaIrmao, AchaOOutroProgramaPeloLeiaute) {
  const std::vector<caso> casos = {
      {"lado a lado, numa compilação",
       {{"build/norva", 0755}, {"build/norva-janela", 0755}},
       {},
       "build/norva",
       "build/norva-janela"},
      {"instalado, sem \"..\" no caminho",
       {{"usr/bin/norva", 0755}, {"usr/libexec/norva/norva-janela", 0755}},
       {},
       "usr/bin/norva",
       "usr/libexec/norva/norva-janela"},
      {"ao lado ganha do instalado",
       {{"usr/bin/norva", 0755},
        {"usr/bin/norva-janela", 0755},
        {"usr/libexec/norva/norva-janela", 0755}},
       {},
       "usr/bin/norva",
       "usr/bin/norva-janela"},
      {"um arquivo que não executa não conta",
       {{"build/norva", 0755}, {"build/norva-janela", 0644}},
       {},
       "build/norva",
       std::nullopt},
      {"uma pasta com o nome não conta",
       {{"build/norva", 0755}},
       {"build/norva-janela"},
       "build/norva",
       std::nullopt},
  };
  for (const caso& c : casos) {
    SCOPED_TRACE(c.nome);
    const teste::pasta_temporaria pasta;
    for (const arquivo& a : c.arquivos) {
      const fs::path caminho = pasta.escrever(a.relativo, "#!/bin/sh\n");
      ASSERT_EQ(::chmod(caminho.c_str(), a.modo), 0);
    }
    for (const std::string& p : c.pastas) {
      fs::create_directories(pasta.caminho / p);
    }
    const auto achado = achar_programa_irmao((pasta.caminho / c.programa).string(), nome_da_janela,
                                             "../libexec/norva");
    if (c.esperado) {
      EXPECT_EQ(achado, (pasta.caminho / *c.esperado).string());
    } else {
      EXPECT_EQ(achado, std::nullopt);
    }
  }
}

TEST(ArgumentosProtegidos, CopiaEApagaOsOriginaisDepoisDoNome) {
  std::string nome = "norva";
  std::string endereco = "norva://sessao?codigo=segredo";
  std::string vazio;
  std::vector<char*> originais{nome.data(), endereco.data(), vazio.data(), nullptr};
  argumentos_protegidos argumentos{3, originais.data()};

  ASSERT_EQ(argumentos.argc(), 3);
  EXPECT_STREQ(argumentos.argv()[0], "norva");
  EXPECT_STREQ(argumentos.argv()[1], "norva://sessao?codigo=segredo");
  EXPECT_STREQ(argumentos.argv()[2], "");
  EXPECT_EQ(argumentos.argv()[3], nullptr);
  EXPECT_EQ(nome, "norva");
  EXPECT_EQ(endereco, std::string(endereco.size(), '\0'));
}

TEST(ProgramaIrmao, SemCaminhoDoProgramaNadaSeAcha) {
  EXPECT_EQ(achar_programa_irmao("", nome_da_janela, "../libexec/norva"), std::nullopt);
}

}  // namespace
}  // namespace norva::gtk
