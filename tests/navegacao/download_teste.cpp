// Which responses become downloads.
#include "navegacao/download.h"

#include <gtest/gtest.h>

namespace norva {
namespace {

struct caso_de_resposta {
  const char* nome;
  int status;
  bool tipo_exibivel;
  const char* disposicao;
  bool baixar;
};

constexpr caso_de_resposta casos[] = {
    {"pagina_comum", 200, true, "", false},
    {"anexo", 200, true, "attachment; filename=\"relatorio.pdf\"", true},
    {"anexo_maiusculo_com_espacos", 200, true, "  ATTACHMENT ;filename=a", true},
    {"anexo_sem_parametros", 200, true, "attachment", true},
    {"inline", 200, true, "inline; filename=\"a.pdf\"", false},
    {"inline_misturado", 200, true, " Inline ", false},
    {"tipo_desconhecido_vale_anexo", 200, true, "formulario", true},
    {"so_parametros_vale_anexo", 200, true, "filename=a.bin", true},
    {"so_espacos", 200, true, "   ", false},
    {"ponto_e_virgula_sozinho", 200, true, ";", false},
    {"tipo_nao_exibivel", 200, false, "", true},
    {"tipo_nao_exibivel_mesmo_inline", 200, false, "inline", true},
    {"sem_conteudo_nao_baixa", 204, false, "", false},
    {"sem_conteudo_nem_como_anexo", 205, true, "attachment", false},
    {"erro_do_servidor_como_anexo", 500, true, "attachment", true},
    {"outro_esquema_nao_exibivel", 0, false, "", true},
};

TEST(Download, DecisaoPorResposta) {
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(deve_baixar(c.status, c.tipo_exibivel, c.disposicao), c.baixar);
  }
}

}  // namespace
}  // namespace norva
