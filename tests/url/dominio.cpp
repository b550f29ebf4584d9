// Domain to ASCII: its answers, and its shortcuts held to the plain ICU path.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "url/idna.h"
#include "url/url.h"

namespace norva::teste {
namespace {

struct caso_dominio {
  const char* nome;
  const char* entrada;
  std::optional<std::string> esperado;
};

TEST(Dominio, ParaAscii) {
  const caso_dominio casos[] = {
      {"maiusculas", "Hub.NORVA.com.br", "hub.norva.com.br"},
      {"rotulo_ace_fica", "xn--nrva-5qa.com.br", "xn--nrva-5qa.com.br"},
      {"rotulo_ace_em_maiusculas", "XN--NRVA-5QA.com.br", "xn--nrva-5qa.com.br"},
      {"unicode_vira_ace", "n\xC3\xB6rva.com.br", "xn--nrva-5qa.com.br"},
      {"sharp_s_nao_transicional",
       "stra\xC3\x9F"
       "e.de",
       "xn--strae-oqa.de"},
      {"hifens_sao_aceitos", "-a--b-.com", "-a--b-.com"},
      {"rotulos_vazios_sao_aceitos", "a..b.", "a..b."},
      {"sublinhado_sem_std3", "a_b.com", "a_b.com"},
      {"vazio", "", std::nullopt},
      {"espaco_proibido", "a b", std::nullopt},
      {"percentual_proibido", "a%b", std::nullopt},
      {"barra_proibida", "a/b", std::nullopt},
      {"utf8_invalido", "\xFF.com", std::nullopt},
      {"ace_vazio", "xn--", std::nullopt},
      {"ace_invalido", "xn--a.com", std::nullopt},
      {"zwj_fora_de_contexto",
       "a\xE2\x80\x8D"
       "b",
       std::nullopt},
      {"so_ignorados", "\xC2\xAD", std::nullopt},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(url::domain_to_ascii(caso.entrada), caso.esperado);
  }
}

// The ASCII shortcut must answer exactly as ICU does, for every ASCII code point in a label,
// in either case and with or without an "xn--" look-alike.
TEST(Dominio, AtalhoAsciiIgualAoIcu) {
  std::vector<std::string> dominios = {"Example.COM", "a.b.c.",  "..",       ".",
                                       "-",           "1.2.3.4", "xn-a.com", "xn.com",
                                       "XN-.com",     "a-.-b",   "0x7f.1"};
  for (int c = 0; c < 0x80; ++c) {
    dominios.push_back("Ab" + std::string(1, static_cast<char>(c)) + "c.Com");
    dominios.push_back(std::string(1, static_cast<char>(c)));
  }
  for (const auto& dominio : dominios) {
    SCOPED_TRACE(dominio);
    EXPECT_EQ(url::domain_to_ascii(dominio), url::detail::domain_to_ascii_through_icu(dominio));
  }
}

std::string repetir(std::string_view pedaco, std::size_t vezes) {
  std::string s;
  for (std::size_t i = 0; i < vezes; ++i) s += pedaco;
  return s;
}

struct caso_longo {
  const char* nome;
  std::function<std::string()> gerar;
  bool valido;
};

// Long domains reach ICU in pieces; the answer must be the one a single call gives, also when
// a label in one piece makes the whole domain a Bidi domain name for a label in another.
TEST(Dominio, DominioLongoEmPedacosIgualAUmaChamada) {
  const std::string e = "\xC3\xA9";                      // é, left to right
  const std::string alef = "\xD7\x90";                   // א, right to left
  const std::string ponto_ideografico = "\xE3\x80\x82";  // 。, maps to "."
  const caso_longo casos[] = {
      {"rotulos_unicode", [&] { return repetir(e + ".", 3000); }, true},
      {"bidi_valido", [&] { return repetir(e + ".", 3000) + alef; }, true},
      {"digito_antes_de_rtl_em_outro_pedaco", [&] { return "1x." + repetir(e + ".", 3000) + alef; },
       false},
      {"rtl_no_inicio_digito_no_fim", [&] { return alef + "." + repetir(e + ".", 3000) + "1x"; },
       false},
      {"pontos_ideograficos", [&] { return repetir(e + ponto_ideografico, 3000) + "com"; }, true},
      {"rotulos_ace_e_vazios",
       [&] {
         return repetir(
             "xn--zca..Stra\xC3\x9F"
             "e.",
             500);
       },
       true},
      {"ponto_final", [&] { return repetir(e + ".", 3000); }, true},
      {"zwj_invalido_no_fim", [&] { return repetir(e + ".", 3000) + "a\xE2\x80\x8D"; }, false},
      {"ace_invalido_no_meio",
       [&] { return repetir(e + ".", 1500) + "xn--a." + repetir(e + ".", 1500); }, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::string dominio = caso.gerar();
    ASSERT_GT(dominio.size(), 4096U);
    const auto em_pedacos = url::detail::uts46_to_ascii(dominio);
    EXPECT_EQ(em_pedacos, url::detail::uts46_to_ascii_in_one_call(dominio));
    EXPECT_EQ(em_pedacos.has_value(), caso.valido);
  }
}

}  // namespace
}  // namespace norva::teste
