// Which copy runs for a user with the machine's and their own installed.
#include <gtest/gtest.h>

#include "plataforma/windows/copias.h"

namespace norva {
namespace {

constexpr char maquina[] = R"(C:\Program Files\Norva)";
constexpr char usuario[] = R"(C:\Users\ana\AppData\Local\Programs\Norva)";

TEST(CopiasWindows, ADaMaquinaCedeADoUsuario) {
  struct caso {
    const char* nome;
    const char* programa;
    std::optional<std::string_view> da_maquina;
    std::optional<std::string_view> do_usuario;
    std::optional<std::string> esperado;
  };
  const std::string do_usuario = std::string{usuario} + R"(\norva.exe)";
  const caso casos[] = {
      {"a da máquina, com a do usuário", R"(C:\Program Files\Norva\norva.exe)", maquina, usuario,
       do_usuario},
      {"caixa e barras no fim não contam", R"(c:\PROGRAM FILES\norva\norva.exe)",
       R"(C:\Program Files\Norva\)", R"(C:\Users\ana\AppData\Local\Programs\Norva\\)", do_usuario},
      {"a do usuário roda ela mesma", R"(C:\Users\ana\AppData\Local\Programs\Norva\norva.exe)",
       maquina, usuario, std::nullopt},
      {"sem a do usuário", R"(C:\Program Files\Norva\norva.exe)", maquina, std::nullopt,
       std::nullopt},
      {"sem a da máquina", R"(C:\Program Files\Norva\norva.exe)", std::nullopt, usuario,
       std::nullopt},
      {"uma cópia avulsa", R"(D:\testes\norva.exe)", maquina, usuario, std::nullopt},
      {"as duas entradas na mesma pasta", R"(C:\Program Files\Norva\norva.exe)", maquina,
       R"(c:\program files\norva)", std::nullopt},
      {"entrada vazia", R"(C:\Program Files\Norva\norva.exe)", maquina, "", std::nullopt},
      {"uma pasta que só começa igual", R"(C:\Program Files\Norva2\norva.exe)", maquina, usuario,
       std::nullopt},
      {"sem pasta", "norva.exe", maquina, usuario, std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(copia_do_usuario_que_vence(c.programa, c.da_maquina, c.do_usuario), c.esperado);
  }
}

TEST(CopiasWindows, AChaveDaEntradaDeDesinstalacao) {
  EXPECT_EQ(chave_de_desinstalacao(),
            R"(Software\Microsoft\Windows\CurrentVersion\Uninstall\br.com.norva.app)");
}

}  // namespace
}  // namespace norva
