// Reading sign-in codes out of `norva:` addresses, and the start-up scan of the arguments.
#include "entrada/codigo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace norva {
namespace {

const std::string de_128(128, 'c');
const std::string de_129(129, 'c');

struct caso {
  const char* nome;
  std::string endereco;
  std::optional<std::string> esperado;
};

const caso casos_de_forma[] = {
    {"host_sessao", "norva://sessao?codigo=abc", "abc"},
    {"host_sessao_com_outro_caminho", "norva://sessao/qualquer?codigo=abc", "abc"},
    {"sem_host_caminho_sessao", "norva:sessao?codigo=abc", "abc"},
    {"caminho_absoluto_sem_host", "norva:/sessao?codigo=abc", "abc"},
    {"host_vazio_caminho_sessao", "norva:///sessao?codigo=abc", "abc"},
    {"outro_host_caminho_sessao_com_barra", "norva://qualquer/sessao/?codigo=abc", "abc"},
    {"barras_repetidas_nas_pontas", "norva://x//sessao//?codigo=abc", "abc"},
    {"esquema_em_maiusculas", "NORVA://sessao?codigo=abc", "abc"},
    {"host_em_maiusculas", "norva://SESSAO?codigo=abc", std::nullopt},
    {"caminho_em_maiusculas", "norva://x/Sessao?codigo=abc", std::nullopt},
    {"outro_segmento_antes", "norva://x/a/sessao?codigo=abc", std::nullopt},
    {"outro_segmento_depois", "norva://x/sessao/a?codigo=abc", std::nullopt},
    {"host_parecido", "norva://sessao.exemplo?codigo=abc", std::nullopt},
    {"outro_esquema", "https://sessao/?codigo=abc", std::nullopt},
    {"esquema_das_paginas", "norva-app://sessao?codigo=abc", std::nullopt},
    {"sem_query", "norva://sessao", std::nullopt},
    {"query_vazia", "norva://sessao?", std::nullopt},
    {"codigo_so_no_fragmento", "norva://sessao#?codigo=abc", std::nullopt},
    {"fragmento_nao_conta", "norva://sessao?codigo=abc#codigo=zzz", "abc"},
    {"nao_analisavel", "norva://[sessao?codigo=abc", std::nullopt},
    {"relativo", "sessao?codigo=abc", std::nullopt},
    {"vazio", "", std::nullopt},
};

const caso casos_de_valor[] = {
    {"outro_parametro_antes", "norva://sessao?x=1&codigo=abc", "abc"},
    {"nome_em_maiusculas", "norva://sessao?Codigo=abc", std::nullopt},
    {"sem_igual", "norva://sessao?codigo", std::nullopt},
    {"primeiro_vazio_depois_valor", "norva://sessao?codigo=&codigo=xyz", "xyz"},
    {"primeiro_so_espacos_depois_valor", "norva://sessao?codigo=+%20+&codigo=xyz", "xyz"},
    {"mais_e_escape_aparados", "norva://sessao?codigo=+a%20b+", "a b"},
    {"espacos_unicode_aparados", "norva://sessao?codigo=%E2%80%83abc%C2%A0", "abc"},
    {"e_comercial_escapado", "norva://sessao?codigo=a%26b%3Dc", "a&b=c"},
    {"bytes_invalidos_viram_substituto", "norva://sessao?codigo=%FF", "\xEF\xBF\xBD"},
    {"exatamente_128", "norva://sessao?codigo=" + de_128, de_128},
    {"129_sozinho", "norva://sessao?codigo=" + de_129, std::nullopt},
    {"129_depois_valido", "norva://sessao?codigo=" + de_129 + "&codigo=ok", "ok"},
    {"128_depois_de_aparar", "norva://sessao?codigo=++" + de_128 + "++", de_128},
};

TEST(ExtrairCodigo, FormaDoEnderecoDeEntrada) {
  for (const auto& caso : casos_de_forma) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(extrair_codigo(caso.endereco), caso.esperado);
  }
}

TEST(ExtrairCodigo, PrimeiroValorQueQualifica) {
  for (const auto& caso : casos_de_valor) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(extrair_codigo(caso.endereco), caso.esperado);
  }
}

TEST(ExtrairCodigo, ContaBytesNaoCaracteres) {
  // 64 two-byte letters are 128 bytes; one more letter makes 130.
  std::string escapado;
  std::string decodificado;
  for (int i = 0; i < 64; ++i) {
    escapado += "%C3%A9";
    decodificado += "é";
  }
  EXPECT_EQ(extrair_codigo("norva://sessao?codigo=" + escapado), decodificado);
  EXPECT_EQ(extrair_codigo("norva://sessao?codigo=" + escapado + "%C3%A9"), std::nullopt);
}

TEST(VarrerArgumentosDeInicio, PrimeiroCodigoEsperaEFicaRegistrado) {
  struct caso_de_varredura {
    const char* nome;
    std::vector<std::string> argumentos;
    std::optional<std::string> esperado;
  };
  const caso_de_varredura casos[] = {
      {"sem_argumentos", {}, std::nullopt},
      {"so_o_programa", {"norva://sessao?codigo=programa"}, std::nullopt},
      {"depois_de_outros_argumentos", {"/usr/bin/norva", "--x", "norva://sessao?codigo=a"}, "a"},
      {"primeiro_com_codigo",
       {"/usr/bin/norva", "norva://sessao?codigo=", "norva://sessao?codigo=b",
        "norva://sessao?codigo=c"},
       "b"},
      // The one argument that the URL-scheme facility records, in whatever form it parses.
      {"registrado_sem_barras", {"/usr/bin/norva", "norva:sessao?codigo=d"}, "d"},
      {"registrado_em_maiusculas", {"/usr/bin/norva", "NORVA://sessao?codigo=e"}, "e"},
      {"registrado_com_espacos_em_volta", {"/usr/bin/norva", " norva:sessao?codigo=e2 "}, "e2"},
      // With more than one argument the facility records nothing; the prefix alone counts.
      {"sem_barras_entre_outros", {"/usr/bin/norva", "--x", "norva:sessao?codigo=d"}, std::nullopt},
      {"maiusculas_entre_outros",
       {"/usr/bin/norva", "NORVA://sessao?codigo=e", "norva://x"},
       std::nullopt},
      {"maiusculas_antes_de_um_com_prefixo",
       {"/usr/bin/norva", "NORVA://sessao?codigo=e", "norva://sessao?codigo=g"},
       "g"},
      {"registrado_de_outro_esquema", {"/usr/bin/norva", "https://sessao?codigo=h"}, std::nullopt},
      {"nenhum_com_codigo", {"/usr/bin/norva", "norva://outro?codigo=f"}, std::nullopt},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EstadoApp estado{"https://hub.norva.com.br"};
    varrer_argumentos_de_inicio(estado, caso.argumentos);
    EXPECT_EQ(estado.codigo_pendente.tomar(), caso.esperado);
    EXPECT_EQ(estado.ultimo_codigo.tomar(), caso.esperado);
  }
}

}  // namespace
}  // namespace norva
