// What a downloaded file records of the addresses it came from.
#include "navegacao/procedencia.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace norva {
namespace {

struct caso {
  const char* nome;
  const char* endereco;
  std::optional<std::string> esperado;
};

const caso casos[] = {
    {"https", "https://hub.norva.com.br/relatorios/a.pdf?mes=3",
     "https://hub.norva.com.br/relatorios/a.pdf?mes=3"},
    {"http_local", "http://127.0.0.1:8796/baixar/x.csv", "http://127.0.0.1:8796/baixar/x.csv"},
    {"sem_usuario_e_senha", "https://eu:segredo@hub.norva.com.br/a.pdf",
     "https://hub.norva.com.br/a.pdf"},
    {"sem_fragmento", "https://hub.norva.com.br/a.pdf#pagina=2", "https://hub.norva.com.br/a.pdf"},
    {"como_o_parser_escreve", "HTTPS://Hub.Norva.com.br:443/a b", "https://hub.norva.com.br/a%20b"},
    {"dados", "data:text/plain,oi", std::nullopt},
    {"blob", "blob:https://hub.norva.com.br/3f1c", std::nullopt},
    {"arquivo", "file:///etc/passwd", std::nullopt},
    {"pagina_embutida", "norva-app://norva.localhost/index.html", std::nullopt},
    {"nao_analisavel", "https://[hub/a.pdf", std::nullopt},
    {"vazio", "", std::nullopt},
};

TEST(ProcedenciaDoEndereco, SoEnderecosDaWebSemCredenciais) {
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(procedencia_do_endereco(c.endereco), c.esperado);
  }
}

}  // namespace
}  // namespace norva
