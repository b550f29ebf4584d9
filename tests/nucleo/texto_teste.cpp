// Trimming of Unicode White_Space at both ends of a UTF-8 text.
#include "texto.h"

#include <gtest/gtest.h>

#include <string_view>

namespace norva {
namespace {

struct caso {
  const char* nome;
  std::string_view entrada;
  std::string_view esperado;
};

constexpr caso casos_aparar[] = {
    {"vazio", "", ""},
    {"so_espacos_ascii", " \t\n\r\v\f ", ""},
    {"ascii_dos_dois_lados", "  Norva · Sem conexão \n", "Norva · Sem conexão"},
    {"espaco_do_meio_fica", "a  b", "a  b"},
    {"nbsp_e_nel", "\xC2\xA0x\xC2\x85", "x"},
    {"ogham_e_ideografico", "\xE1\x9A\x80x\xE3\x80\x80", "x"},
    {"faixa_2000_200a", "\xE2\x80\x80\xE2\x80\x8Ax\xE2\x80\x8A", "x"},
    {"separadores_de_linha_e_paragrafo", "\xE2\x80\xA8x\xE2\x80\xA9", "x"},
    {"narrow_nbsp_e_math_space", "\xE2\x80\xAFx\xE2\x81\x9F", "x"},
    {"zero_width_space_nao_eh_espaco", "\xE2\x80\x8Bx\xE2\x80\x8B", "\xE2\x80\x8Bx\xE2\x80\x8B"},
    {"bom_nao_eh_espaco", "\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
    {"nbsp_cortado_no_fim_fica", "x\xC2", "x\xC2"},
    {"continuacao_solta_fica", " \xA0 ", "\xA0"},
    {"tres_bytes_incompletos_ficam", "x\xE2\x80", "x\xE2\x80"},
    {"letra_antes_de_a0", "\xC3\xA0", "\xC3\xA0"},
};

TEST(ApararEspacos, RemoveSoWhiteSpaceUnicodeDasPontas) {
  for (const auto& c : casos_aparar) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(aparar_espacos(c.entrada), c.esperado);
  }
}

TEST(ApararEspacos, DevolveVistaSobreAEntrada) {
  const std::string_view entrada = "  abc  ";
  const auto vista = aparar_espacos(entrada);
  EXPECT_EQ(vista.data(), entrada.data() + 2);
}

TEST(EhUtf8Valido, RecusaFormasMalFormadas) {
  struct caso_utf8 {
    const char* nome;
    std::string_view texto;
    bool valido;
  };
  const caso_utf8 casos[] = {
      {"vazio", "", true},
      {"ascii_com_nul", std::string_view{"a\0b", 3}, true},
      {"dois_tres_quatro_bytes", "\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80", true},
      {"limites_validos", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xF4\x8F\xBF\xBF", true},
      {"continuacao_solta", "\x80", false},
      {"longo_demais_2", "\xC0\xAF", false},
      {"longo_demais_3", "\xE0\x9F\xBF", false},
      {"longo_demais_4", "\xF0\x8F\xBF\xBF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"acima_de_10ffff", "\xF4\x90\x80\x80", false},
      {"f5_em_diante", "\xF5\x80\x80\x80", false},
      {"ff", "a\xFF", false},
      {"cortado_no_fim", "a\xE2\x82", false},
      {"continuacao_errada", "\xE2\x28\xA1", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(eh_utf8_valido(c.texto), c.valido);
  }
}

}  // namespace
}  // namespace norva
