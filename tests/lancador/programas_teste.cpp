// How the launcher and the window program find each other, in a build tree and installed.
#include "plataforma/gtk/programas.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The window program's arguments through the memory file that the launcher's exec leaves open.
TEST(ArgumentosHerdados, ChegamPeloArquivoENaoPelaLinhaDeComando) {
  const std::vector<std::vector<std::string>> casos = {
      {"norva://sessao?codigo=segredo"},
      {"--x", "", "norva://sessao?codigo=a b\nc", "ação"},
      {std::string(300 * 1024, 'c')},
  };
  for (const auto& enviados : casos) {
    SCOPED_TRACE(enviados.front().substr(0, 40));
    const auto descritor = guardar_argumentos_para_exec(enviados);
    ASSERT_TRUE(descritor.has_value());
    EXPECT_GT(*descritor, 2);
    EXPECT_EQ(::fcntl(*descritor, F_GETFD) & FD_CLOEXEC, 0) << "o exec fecharia o arquivo";
    std::string nome = "/x/norva-janela";
    std::string opcao = std::string{prefixo_dos_argumentos_herdados} + std::to_string(*descritor);
    std::vector<char*> argv{nome.data(), opcao.data(), nullptr};

    std::vector<std::string> esperados{"/x/norva-janela"};
    esperados.insert(esperados.end(), enviados.begin(), enviados.end());
    EXPECT_EQ(receber_argumentos(2, argv.data()), esperados);
    EXPECT_EQ(::fcntl(*descritor, F_GETFD), -1) << "o arquivo ficou aberto";
  }
}

TEST(ArgumentosHerdados, SemArquivoValidoSoONome) {
  int tubo[2];
  ASSERT_EQ(::pipe(tubo), 0);
  const std::string prefixo{prefixo_dos_argumentos_herdados};
  struct caso_sem_arquivo {
    const char* nome;
    std::vector<std::string> argv;
    std::vector<std::string> esperado;
  };
  const std::vector<caso_sem_arquivo> casos = {
      {"sem_opcao",
       {"norva-janela", "norva://sessao?codigo=x"},
       {"norva-janela", "norva://sessao?codigo=x"}},
      {"opcao_com_mais_argumentos",
       {"norva-janela", prefixo + "7", "x"},
       {"norva-janela", prefixo + "7", "x"}},
      // A pipe could hold the program forever; the standard three are not the launcher's.
      {"tubo", {"norva-janela", prefixo + std::to_string(tubo[0])}, {"norva-janela"}},
      {"entrada_padrao", {"norva-janela", prefixo + "0"}, {"norva-janela"}},
      {"fechado", {"norva-janela", prefixo + "999"}, {"norva-janela"}},
      {"nao_numero", {"norva-janela", prefixo + "3x"}, {"norva-janela"}},
      {"vazio", {"norva-janela", prefixo}, {"norva-janela"}},
  };
  for (auto c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<char*> argv;
    for (auto& texto : c.argv) {
      argv.push_back(texto.data());
    }
    argv.push_back(nullptr);
    EXPECT_EQ(receber_argumentos(static_cast<int>(c.argv.size()), argv.data()), c.esperado);
  }
  ::close(tubo[1]);
}

TEST(ProgramaIrmao, SemCaminhoDoProgramaNadaSeAcha) {
  EXPECT_EQ(achar_programa_irmao("", nome_da_janela, "../libexec/norva"), std::nullopt);
}

}  // namespace
}  // namespace norva::gtk
