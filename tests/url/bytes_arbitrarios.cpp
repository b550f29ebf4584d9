// Any byte sequence is acceptable input: ill-formed UTF-8, NUL bytes and very long inputs.
#include <gtest/gtest.h>

#include <functional>

#include "dados_wpt.h"

namespace norva::teste {
namespace {

using namespace std::string_literals;

struct caso_bytes {
  const char* nome;
  std::string entrada;
  std::optional<std::string> href;  // nullopt: the parser must fail
};

TEST(BytesArbitrarios, UtfInvalidoENulTemRespostaDefinida) {
  const caso_bytes casos[] = {
      {"byte_solto_no_caminho", "https://h/\xFF", "https://h/%EF%BF%BD"},
      {"sequencia_truncada_no_fim", "https://h/\xF0\x9F\x98", "https://h/%EF%BF%BD"},
      {"forma_longa_vira_duas_trocas", "https://h/\xC0\xAF", "https://h/%EF%BF%BD%EF%BF%BD"},
      {"surrogate_vira_tres_trocas", "https://h/\xED\xA0\x80",
       "https://h/%EF%BF%BD%EF%BF%BD%EF%BF%BD"},
      {"continuacao_interrompida_por_ascii", "https://h/?\xE2\x82x", "https://h/?%EF%BF%BDx"},
      {"valido_de_quatro_bytes", "https://h/#\xF0\x9F\x98\x80", "https://h/#%F0%9F%98%80"},
      {"invalido_no_host_falha", "https://\xFF.example/", std::nullopt},
      {"invalido_no_host_codificado_falha", "https://%FF.example/", std::nullopt},
      {"invalido_em_host_opaco", "norva://\xFF/", "norva://%EF%BF%BD/"},
      {"invalido_no_esquema_sem_base", "ht\xFFtp://h/", std::nullopt},
      {"invalido_no_usuario", "https://\xFE@h/", "https://%EF%BF%BD@h/"},
      {"nul_no_caminho", "https://h/a\0b"s, "https://h/a%00b"},
      {"nul_no_inicio_e_no_fim_eh_aparado", "\0https://h/\0"s, "https://h/"},
      {"nul_no_host_falha", "https://h\0.example/"s, std::nullopt},
      {"nul_no_esquema", "ht\0tp://h/"s, std::nullopt},
      {"nul_em_caminho_opaco", "data:a\0b"s, "data:a%00b"},
      {"so_controles", "\x01\x02 \x1F", std::nullopt},
      {"vazio", "", std::nullopt},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const auto resultado = analisar_copia(caso.entrada);
    ASSERT_EQ(resultado.has_value(), caso.href.has_value())
        << (resultado ? resultado->href() : std::string("failure"));
    if (resultado) {
      EXPECT_EQ(resultado->href(), *caso.href);
    }
  }
}

// Tabs and newlines are removed wherever they stand, also across the eight-byte words in
// which the input is scanned.
TEST(BytesArbitrarios, TabulacaoOuQuebraEmQualquerPosicao) {
  const std::string limpo = "https://hub.norva.com.br:8443/a/b?c=d#e";
  const std::string esperado = analisar_copia(limpo)->href();
  for (const char separador : {'\t', '\n', '\r'}) {
    for (std::size_t i = 0; i <= limpo.size(); ++i) {
      std::string entrada = limpo;
      entrada.insert(i, 1, separador);
      SCOPED_TRACE(testing::Message() << "byte " << int{separador} << " at " << i);
      const auto resultado = analisar_copia(entrada);
      ASSERT_TRUE(resultado.has_value());
      EXPECT_EQ(resultado->href(), esperado);
    }
  }
}

// A record built by hand can break what the parser guarantees about its own records; as a
// base it counts as no base, instead of crashing the file states.
TEST(BytesArbitrarios, BaseMontadaAMao) {
  url::url_record arquivo_opaco;
  arquivo_opaco.scheme = "file";
  arquivo_opaco.path = std::string("opaco");
  for (const char* entrada : {"x", "?q", "#f", "/x", ""}) {
    SCOPED_TRACE(entrada);
    EXPECT_FALSE(analisar_copia(entrada, &arquivo_opaco).has_value());
  }
  EXPECT_EQ(analisar_copia("file:///x", &arquivo_opaco)->href(), "file:///x");
}

struct caso_grande {
  const char* nome;
  std::function<std::string()> gerar;
  std::function<void(const std::optional<url::url_record>&)> conferir;
};

std::string repetir(std::string_view pedaco, std::size_t vezes) {
  std::string s;
  s.reserve(pedaco.size() * vezes);
  for (std::size_t i = 0; i < vezes; ++i) s += pedaco;
  return s;
}

constexpr std::size_t mega = 1 << 20;

TEST(BytesArbitrarios, EntradasDeMegabytes) {
  const caso_grande casos[] = {
      {"caminho_longo", [] { return "https://h/" + std::string(mega, 'a'); },
       [](const auto& r) {
         ASSERT_TRUE(r);
         EXPECT_EQ(r->serialize_path().size(), mega + 1);
       }},
      {"host_ascii_longo", [] { return "https://" + std::string(mega, 'a') + "/"; },
       [](const auto& r) {
         ASSERT_TRUE(r);
         EXPECT_EQ(r->host_serialized().size(), mega);
       }},
      {"host_unicode_longo", [] { return "https://" + repetir("\xC3\xA9.", mega / 3) + "/"; },
       [](const auto& r) {
         ASSERT_TRUE(r);
         EXPECT_TRUE(r->host_serialized().starts_with("xn--9ca.xn--9ca."));
       }},
      // ICU refuses to Punycode-encode a label of more than 1000 code points
      // (U_INPUT_TOO_LONG_ERROR); such a host fails instead of being encoded.
      {"rotulo_unicode_alem_do_limite_do_icu",
       [] { return "https://" + repetir("\xC3\xA9", 1001) + "/"; },
       [](const auto& r) { EXPECT_FALSE(r); }},
      {"muitos_pontos_pontos", [] { return "https://h/" + repetir("../", mega / 3) + "x"; },
       [](const auto& r) {
         ASSERT_TRUE(r);
         EXPECT_EQ(r->href(), "https://h/x");
       }},
      {"muitas_arrobas", [] { return "https://" + repetir("a@", mega / 2) + "h/"; },
       [](const auto& r) {
         ASSERT_TRUE(r);
         EXPECT_EQ(r->host_serialized(), "h");
         EXPECT_EQ(r->username.size(), mega / 2 * 4 - 3);
       }},
      {"ipv6_sem_fim", [] { return "http://[" + repetir("1:", mega / 2) + "]/"; },
       [](const auto& r) { EXPECT_FALSE(r); }},
      {"porta_com_muitos_zeros", [] { return "http://h:" + std::string(mega, '0') + "80/"; },
       [](const auto& r) {
         ASSERT_TRUE(r);
         EXPECT_EQ(r->href(), "http://h/");
       }},
      {"ipv4_com_muitos_zeros", [] { return "http://" + std::string(mega, '0') + "/"; },
       [](const auto& r) {
         ASSERT_TRUE(r);
         EXPECT_EQ(r->href(), "http://0.0.0.0/");
       }},
      {"ipv4_com_muitos_digitos", [] { return "http://1" + std::string(mega, '0') + "/"; },
       [](const auto& r) { EXPECT_FALSE(r); }},
      {"muitas_tabulacoes", [] { return "https://h/" + repetir("\ta", mega / 2); },
       [](const auto& r) {
         ASSERT_TRUE(r);
         EXPECT_EQ(r->serialize_path().size(), mega / 2 + 1);
       }},
      {"utf8_invalido_longo", [] { return "https://h/?" + std::string(mega, '\xFF'); },
       [](const auto& r) {
         ASSERT_TRUE(r);
         EXPECT_EQ(r->query->size(), mega * 9);
       }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    caso.conferir(analisar_copia(caso.gerar()));
  }
}

TEST(BytesArbitrarios, UrlencodedComBytesInvalidos) {
  const std::string entrada = "a=\xFF&\0=%FF&b%zz=+%2B"s;
  const std::vector<std::pair<std::string, std::string>> esperado = {
      {"a", "\xEF\xBF\xBD"}, {"\0"s, "\xEF\xBF\xBD"}, {"b%zz", " +"}};
  EXPECT_EQ(url::parse_urlencoded(entrada), esperado);
}

}  // namespace
}  // namespace norva::teste
