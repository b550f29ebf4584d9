// The shell state: the hub origin key and the locked optional slots.
#include "estado.h"

#include <gtest/gtest.h>

#include <string>

#include "chaves.h"
#include "url/url.h"

namespace norva {
namespace {

TEST(ChaveDeOrigem, FormaNormalDeCadaEndereco) {
  struct caso {
    const char* nome;
    const char* endereco;
    const char* esperado;
  };
  const caso casos[] = {
      {"hub_local", "http://127.0.0.1:8796", "http://127.0.0.1:8796"},
      {"https_sem_porta_leva_443", "https://Hub.Norva.com.br/Portal",
       "https://hub.norva.com.br:443"},
      {"http_sem_porta_leva_80", "http://localhost", "http://localhost:80"},
      {"porta_explicita_padrao", "https://hub.norva.com.br:443/", "https://hub.norva.com.br:443"},
      {"porta_explicita", "https://hub.norva.com.br:8443", "https://hub.norva.com.br:8443"},
      {"ponto_final_do_host_sai", "https://hub.norva.com.br./", "https://hub.norva.com.br:443"},
      {"wss_leva_443", "wss://hub.norva.com.br/x", "wss://hub.norva.com.br:443"},
      {"ftp_leva_21", "ftp://arquivos.exemplo/", "ftp://arquivos.exemplo:21"},
      {"esquema_sem_porta_padrao", "norva://entrar?codigo=1", "norva://entrar"},
      {"sem_host", "mailto:suporte@norva.com.br", "mailto://"},
      {"ipv6", "http://[::1]:8796/", "http://[::1]:8796"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto endereco = url::parse(c.endereco);
    ASSERT_TRUE(endereco.has_value());
    EXPECT_EQ(chave_de_origem(*endereco), c.esperado);
  }
}

TEST(EstadoApp, CriadoDoEnderecoResolvido) {
  struct caso {
    const char* hub;
    const char* origem;
  };
  const caso casos[] = {
      {"http://127.0.0.1:8796", "http://127.0.0.1:8796"},
      {"https://HUB.norva.com.br/base", "https://hub.norva.com.br:443"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.hub);
    const EstadoApp estado{c.hub};
    EXPECT_EQ(estado.hub_url, c.hub);
    EXPECT_EQ(estado.origem_do_hub, c.origem);
    EXPECT_FALSE(estado.codigo_pendente.tem_valor());
    EXPECT_FALSE(estado.ultimo_codigo.tem_valor());
    EXPECT_FALSE(estado.verificador_app.tem_valor());
    EXPECT_FALSE(estado.saindo.load());
  }
}

TEST(TextoProtegido, DefinirTomarTestarComparar) {
  texto_protegido slot;
  EXPECT_EQ(slot.tomar(), std::nullopt);

  slot.definir("abc");
  EXPECT_TRUE(slot.tem_valor());
  slot.definir("def");  // replaces
  EXPECT_EQ(slot.tomar(), "def");
  EXPECT_FALSE(slot.tem_valor()) << "take leaves the slot empty";
  EXPECT_EQ(slot.tomar(), std::nullopt);

  slot.definir("");
  EXPECT_TRUE(slot.tem_valor()) << "an empty text is still a value";

  texto_protegido ultimo;
  EXPECT_FALSE(ultimo.comparar_e_substituir("c1")) << "empty slot: stored";
  EXPECT_TRUE(ultimo.comparar_e_substituir("c1")) << "same text: seen before";
  EXPECT_FALSE(ultimo.comparar_e_substituir("c2"));
  EXPECT_EQ(ultimo.tomar(), "c2");
}

}  // namespace
}  // namespace norva
