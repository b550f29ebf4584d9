// What a downloaded file records of the addresses it came from.
#include "navegacao/procedencia.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../apoio/por_origem.h"

namespace norva {
namespace {

struct caso {
  const char* nome;
  const char* endereco;  // a model for `teste::na_origem`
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
    // The embedded pages name no place, whichever scheme serves them; web pages on hosts
    // like theirs do.
    {"pagina_embutida", "{origem}/index.html", std::nullopt},
    {"pagina_embutida_que_leva_ao_arquivo", "{origem}/index.html?erro=1#x", std::nullopt},
    {"pagina_embutida_em_maiusculas", "{ESQUEMA}://NORVA.LOCALHOST/index.html", std::nullopt},
    {"pagina_embutida_com_usuario", "{esquema}://eu:segredo@norva.localhost/a.pdf", std::nullopt},
    {"host_das_paginas_em_outra_porta", "http://norva.localhost:8080/a.pdf",
     "http://norva.localhost:8080/a.pdf"},
    {"host_das_paginas_com_sufixo", "http://norva.localhost.evil.example/a.pdf",
     "http://norva.localhost.evil.example/a.pdf"},
    {"host_das_paginas_com_ponto_final", "http://norva.localhost./a.pdf",
     "http://norva.localhost./a.pdf"},
    {"host_das_paginas_por_https", "https://norva.localhost/a.pdf",
     "https://norva.localhost/a.pdf"},
    {"nao_analisavel", "https://[hub/a.pdf", std::nullopt},
    {"vazio", "", std::nullopt},
};

class ProcedenciaDoEndereco : public teste::por_origem {};
NORVA_EM_CADA_ORIGEM(ProcedenciaDoEndereco);

TEST_P(ProcedenciaDoEndereco, SoEnderecosDaWebSemCredenciais) {
  for (const auto& c : casos) {
    const std::string endereco = teste::na_origem(c.endereco, GetParam());
    SCOPED_TRACE(std::string{c.nome} + " " + endereco);
    EXPECT_EQ(procedencia_do_endereco(endereco, GetParam()), c.esperado);
  }
}

}  // namespace
}  // namespace norva
