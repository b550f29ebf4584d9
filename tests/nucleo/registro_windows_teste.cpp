// The URL scheme's registry values of the Windows build.
#include "plataforma/windows/registro_windows.h"

#include <gtest/gtest.h>

namespace norva {
namespace {

TEST(SemPrefixoEstendido, TiraOsDoisPrefixos) {
  struct caso {
    const char* nome;
    const char* caminho;
    const char* esperado;
  };
  const caso casos[] = {
      {"estendido", R"(\\?\C:\Program Files\Norva\norva.exe)",
       R"(C:\Program Files\Norva\norva.exe)"},
      {"unc", R"(\\?\UNC\servidor\apps\norva.exe)", R"(\\servidor\apps\norva.exe)"},
      {"unc_minusculo", R"(\\?\unc\servidor\apps\norva.exe)", R"(\\servidor\apps\norva.exe)"},
      {"sem_prefixo", R"(C:\Norva\norva.exe)", R"(C:\Norva\norva.exe)"},
      {"unc_comum_fica", R"(\\servidor\apps\norva.exe)", R"(\\servidor\apps\norva.exe)"},
      {"dispositivo_fica", R"(\\.\C:\norva.exe)", R"(\\.\C:\norva.exe)"},
      {"so_o_prefixo", R"(\\?\)", ""},
      {"prefixo_cortado", R"(\\?)", R"(\\?)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(sem_prefixo_estendido(c.caminho), c.esperado);
  }
}

TEST(TabelaDeRegistro, QuatroValoresEmOrdem) {
  const std::vector<valor_de_registro> esperado = {
      {R"(Software\Classes\norva)", "", "URL:br.com.norva.app protocol"},
      {R"(Software\Classes\norva)", "URL Protocol", ""},
      {R"(Software\Classes\norva\DefaultIcon)", "", R"(C:\Program Files\Norva\norva.exe,0)"},
      {R"(Software\Classes\norva\shell\open\command)", "",
       R"("C:\Program Files\Norva\norva.exe" "%1")"},
  };
  EXPECT_EQ(tabela_de_registro(R"(\\?\C:\Program Files\Norva\norva.exe)"), esperado);
}

TEST(TabelaDeRegistro, CaminhoUncSemPrefixoNoComando) {
  const auto tabela = tabela_de_registro(R"(\\?\UNC\srv\apps\norva.exe)");
  ASSERT_EQ(tabela.size(), 4U);
  EXPECT_EQ(tabela[2].dados, R"(\\srv\apps\norva.exe,0)");
  EXPECT_EQ(tabela[3].dados, R"("\\srv\apps\norva.exe" "%1")");
}

}  // namespace
}  // namespace norva
