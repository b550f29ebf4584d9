// Single-instance names and the hand-over message of the Windows build.
#include "plataforma/windows/instancia_unica.h"

#include <gtest/gtest.h>

#include <string>

#include "identidade.h"

namespace norva {
namespace {

using namespace std::string_literals;

TEST(NomesDeInstanciaUnica, DerivamDoIdentificador) {
  const auto nomes = nomes_de_instancia_unica(identidade::identificador);
  EXPECT_EQ(nomes.mutex, "br.com.norva.app-sim");
  EXPECT_EQ(nomes.classe_da_janela, "br.com.norva.app-sic");
  EXPECT_EQ(nomes.titulo_da_janela, "br.com.norva.app-siw");
}

TEST(Passagem, CodificaComNulAntesDeCadaArgumento) {
  const passagem p{"C:\\Users\\ana", {"C:\\Norva\\norva.exe", "norva://entrar?codigo=abc"}};
  EXPECT_EQ(codificar_passagem(p),
            "C:\\Users\\ana\0C:\\Norva\\norva.exe\0norva://entrar?codigo=abc"s);
}

TEST(Passagem, IdaEVoltaPreservaCamposVaziosEBytesQuaisquer) {
  const passagem casos[] = {
      {"", {}},
      {"C:\\", {"norva.exe"}},
      {"", {"", ""}},
      {"D:\\trabalho|com barra", {"a|b", "", "\xFF\xFE utf-8 quebrado", "ação"}},
  };
  for (const auto& p : casos) {
    SCOPED_TRACE(p.pasta_de_trabalho + " / " + std::to_string(p.argumentos.size()));
    EXPECT_EQ(decodificar_passagem(etiqueta_de_passagem, codificar_passagem(p)), p);
  }
}

TEST(Passagem, DecodificaAsDuasEtiquetasERecusaOutras) {
  struct caso {
    const char* nome;
    std::uint32_t etiqueta;
    std::string dados;
    std::optional<passagem> esperado;
  };
  const caso casos[] = {
      {"atual", 1543, "C:\\u\0norva.exe\0norva://x"s,
       passagem{"C:\\u", {"norva.exe", "norva://x"}}},
      {"atual_so_a_pasta", 1543, "C:\\u", passagem{"C:\\u", {}}},
      {"atual_nul_no_fim_eh_argumento_vazio", 1543, "C:\\u\0a\0"s, passagem{"C:\\u", {"a", ""}}},
      {"atual_vazia", 1543, "", passagem{"", {}}},
      {"antiga_com_barras", 1542, "C:\\u|norva.exe|norva://x",
       passagem{"C:\\u", {"norva.exe", "norva://x"}}},
      {"antiga_cortada_no_nul", 1542, "C:\\u|a\0|b"s, passagem{"C:\\u", {"a"}}},
      {"antiga_nul_no_inicio", 1542, "\0C:\\u|a"s, passagem{"", {}}},
      {"antiga_barra_no_fim", 1542, "C:\\u|", passagem{"C:\\u", {""}}},
      {"outra_etiqueta", 1544, "C:\\u\0a"s, std::nullopt},
      {"etiqueta_zero", 0, "", std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(decodificar_passagem(c.etiqueta, c.dados), c.esperado);
  }
}

TEST(Passagem, AceitaQualquerSequenciaDeBytes) {
  std::string todos;
  for (int b = 0; b < 256; ++b) {
    todos += static_cast<char>(b);
  }
  const auto atual = decodificar_passagem(etiqueta_de_passagem, todos);
  ASSERT_TRUE(atual.has_value());
  EXPECT_EQ(codificar_passagem(*atual), todos);
  const auto antiga = decodificar_passagem(etiqueta_de_passagem_antiga, todos.substr(1));
  ASSERT_TRUE(antiga.has_value());
  EXPECT_EQ(antiga->argumentos.size(), 1U);  // one "|" in the bytes 1..255
}

}  // namespace
}  // namespace norva
