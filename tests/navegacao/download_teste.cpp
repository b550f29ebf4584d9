// Which responses become downloads.
#include "navegacao/download.h"

#include <gtest/gtest.h>

namespace norva {
namespace {

struct caso_de_resposta {
  const char* nome;
  bool tipo_exibivel;
  const char* disposicao;
  bool baixar;
};

constexpr caso_de_resposta casos[] = {
    {"pagina_comum", true, "", false},
    {"anexo", true, "attachment; filename=\"relatorio.pdf\"", true},
    {"anexo_maiusculo_com_espacos", true, "  ATTACHMENT ;filename=a", true},
    {"anexo_sem_parametros", true, "attachment", true},
    {"inline", true, "inline; filename=\"a.pdf\"", false},
    {"inline_misturado", true, " Inline ", false},
    {"tipo_desconhecido_vale_anexo", true, "formulario", true},
    {"so_parametros_vale_anexo", true, "filename=a.bin", true},
    {"so_espacos", true, "   ", false},
    {"ponto_e_virgula_sozinho", true, ";", false},
    {"tipo_nao_exibivel", false, "", true},
    {"tipo_nao_exibivel_mesmo_inline", false, "inline", true},
};

TEST(Download, DecisaoPorResposta) {
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(deve_baixar(c.tipo_exibivel, c.disposicao), c.baixar);
  }
}

}  // namespace
}  // namespace norva
