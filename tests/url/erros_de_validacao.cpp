// Validation errors are counted in debug builds and never change the result.
#include <gtest/gtest.h>

#ifndef NDEBUG
#include "dados_wpt.h"
#include "url/trace.h"

namespace norva::teste {
namespace {

struct caso_validacao {
  const char* nome;
  const char* entrada;
  const char* href;
  bool tem_erro;
};

TEST(ErrosDeValidacao, ContadosSemMudarOResultado) {
  const caso_validacao casos[] = {
      {"endereco_limpo", "https://hub.norva.com.br/a?b=c#d", "https://hub.norva.com.br/a?b=c#d",
       false},
      {"esquema_proprio_limpo", "norva://sessao?codigo=x", "norva://sessao?codigo=x", false},
      {"contrabarra", "https:\\\\h\\a", "https://h/a", true},
      {"espaco_no_inicio", " https://h/", "https://h/", true},
      {"credenciais", "https://u@h/", "https://u@h/", true},
      {"ipv4_hexadecimal", "http://0x7f.1/", "http://127.0.0.1/", true},
      {"percentual_sem_hex", "https://h/%zz", "https://h/%zz", true},
      {"espaco_no_caminho", "https://h/a b", "https://h/a%20b", true},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::size_t antes = url::detail::validation_error_count();
    const auto resultado = analisar_copia(caso.entrada);
    const std::size_t depois = url::detail::validation_error_count();
    ASSERT_TRUE(resultado.has_value());
    EXPECT_EQ(resultado->href(), caso.href);
    EXPECT_EQ(depois > antes, caso.tem_erro);
  }
}

}  // namespace
}  // namespace norva::teste
#endif
