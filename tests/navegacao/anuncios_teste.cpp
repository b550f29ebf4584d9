// Whose navigation it is, from the frames' announcements and the engine's flags: a frame's link
// is the frame's whatever it says of its click, what no frame announced is the top level's
// script unless the user's gesture came from a frame, and stale or unrelated announcements
// explain nothing.
#include "navegacao/anuncios.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace norva {
namespace {

using namespace std::chrono_literals;

constexpr const char* fora = "https://exemplo.org/pagina";
constexpr const char* entrada = "norva://sessao?codigo=abc";
const instante t0{};

TEST(LerAnuncio, SoMensagensCompletas) {
  struct caso {
    const char* nome;
    const char* texto;
    std::optional<anuncio_de_quadro> esperado;
  };
  const caso casos[] = {
      {"link_do_topo",
       R"({"tipo":"link","alvo":"topo","endereco":"https://exemplo.org/pagina","topo":true,"confiavel":true})",
       anuncio_de_quadro{tipo_de_anuncio::link, alvo_do_anuncio::topo, fora, true, true}},
      {"formulario_de_quadro_para_nova_janela",
       R"({"tipo":"formulario","alvo":"nova_janela","endereco":"norva://sessao?codigo=abc","topo":false,"confiavel":false})",
       anuncio_de_quadro{tipo_de_anuncio::formulario, alvo_do_anuncio::nova_janela, entrada, false,
                         false}},
      {"ativacao_sem_endereco", R"({"tipo":"ativacao","topo":false,"confiavel":true})",
       anuncio_de_quadro{tipo_de_anuncio::ativacao, alvo_do_anuncio::topo, "", false, true}},
      {"sem_topo", R"({"tipo":"ativacao","confiavel":true})", std::nullopt},
      {"topo_como_texto", R"({"tipo":"ativacao","topo":"true","confiavel":true})", std::nullopt},
      {"tipo_desconhecido", R"({"tipo":"clique","topo":true,"confiavel":true})", std::nullopt},
      {"link_sem_endereco", R"({"tipo":"link","alvo":"topo","topo":true,"confiavel":true})",
       std::nullopt},
      {"link_de_endereco_vazio",
       R"({"tipo":"link","alvo":"topo","endereco":"","topo":true,"confiavel":true})", std::nullopt},
      {"alvo_desconhecido",
       R"({"tipo":"link","alvo":"quadro","endereco":"https://exemplo.org/","topo":true,"confiavel":true})",
       std::nullopt},
      {"lista", R"([{"tipo":"ativacao","topo":true,"confiavel":true}])", std::nullopt},
      {"nao_e_json", "{tipo:link", std::nullopt},
      {"vazio", "", std::nullopt},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(ler_anuncio(c.texto), c.esperado);
  }
}

struct recebido {
  anuncio_de_quadro anuncio;
  std::chrono::milliseconds em;
};

anuncio_de_quadro link(alvo_do_anuncio alvo, const char* endereco, bool do_topo, bool confiavel) {
  return {tipo_de_anuncio::link, alvo, endereco, do_topo, confiavel};
}

anuncio_de_quadro ativacao(bool do_topo, bool confiavel = true) {
  return {tipo_de_anuncio::ativacao, alvo_do_anuncio::topo, "", do_topo, confiavel};
}

acao_vista no_topo(const char* endereco, bool gesto = false) {
  return {endereco, via_de_navegacao::topo, tipo_de_acao::link, gesto, false};
}

acao_vista janela(const char* endereco, bool gesto = false, bool mirou_o_topo = false) {
  return {endereco, via_de_navegacao::nova_janela, tipo_de_acao::outra, gesto, mirou_o_topo};
}

TEST(ApurarIniciativa, QuemPediuCadaNavegacao) {
  constexpr auto topo = alvo_do_anuncio::topo;
  constexpr auto nova = alvo_do_anuncio::nova_janela;
  constexpr auto principal = iniciador::quadro_principal;
  constexpr auto sub = iniciador::subquadro;
  struct caso {
    const char* nome;
    std::vector<recebido> anuncios;
    acao_vista acao;
    std::chrono::milliseconds em;
    iniciador quem;
    bool clique;
    bool vai_ao_topo;
  };
  const caso casos[] = {
      {"clique_do_usuario_no_topo",
       {{link(topo, fora, true, true), 0ms}},
       no_topo(fora, true),
       5ms,
       principal,
       true,
       true},
      {"clique_de_script_no_topo",
       {{link(topo, fora, true, false), 0ms}},
       no_topo(fora),
       5ms,
       principal,
       false,
       true},
      // The user's own click inside a frame is still the frame's.
      {"clique_do_usuario_num_quadro",
       {{link(topo, entrada, false, true), 0ms}},
       no_topo(entrada, true),
       5ms,
       sub,
       false,
       true},
      {"script_do_topo_sem_anuncio", {}, acao_vista{fora}, 0ms, principal, false, false},
      {"gesto_vindo_de_um_quadro",
       {{ativacao(false), 0ms}},
       acao_vista{fora, {}, {}, true},
       100ms,
       sub,
       false,
       false},
      {"gesto_vindo_do_topo",
       {{ativacao(false), 0ms}, {ativacao(true), 50ms}},
       acao_vista{fora, {}, {}, true},
       100ms,
       principal,
       false,
       false},
      {"ativacao_antiga_nao_conta",
       {{ativacao(false), 0ms}},
       acao_vista{fora, {}, {}, true},
       validade_da_ativacao + 1ms,
       principal,
       false,
       false},
      {"ativacao_de_script_nao_conta",
       {{ativacao(true), 0ms}, {ativacao(false, false), 10ms}},
       acao_vista{fora, {}, {}, true},
       20ms,
       principal,
       false,
       false},
      {"anuncio_vencido",
       {{link(topo, fora, true, true), 0ms}},
       no_topo(fora),
       validade_do_anuncio,
       principal,
       false,
       false},
      {"anuncio_de_outro_endereco",
       {{link(topo, fora, true, true), 0ms}},
       no_topo("https://exemplo.org/outra"),
       5ms,
       principal,
       false,
       false},
      {"anuncio_de_nova_janela_nao_explica_o_topo",
       {{link(nova, fora, true, true), 0ms}},
       no_topo(fora),
       5ms,
       principal,
       false,
       false},
      {"nova_janela_do_clique_do_usuario",
       {{link(nova, entrada, true, true), 0ms}},
       janela(entrada, true),
       5ms,
       principal,
       true,
       false},
      {"nova_janela_de_script_de_quadro", {}, janela(entrada), 0ms, principal, false, false},
      // The engine's own word: a frame's target=_top it did not let through.
      {"quadro_mirou_o_topo_sem_anuncio", {}, janela(entrada, false, true), 0ms, sub, false, true},
      {"quadro_mirou_o_topo_mesmo_se_o_anuncio_diz_topo",
       {{link(topo, entrada, true, true), 0ms}},
       janela(entrada, true, true),
       5ms,
       sub,
       false,
       true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    anuncios_dos_quadros a;
    for (const auto& r : c.anuncios) {
      anotar_anuncio(a, r.anuncio, t0 + r.em);
    }
    const auto apurada = apurar_iniciativa(a, c.acao, t0 + c.em);
    EXPECT_EQ(apurada.i.quem, c.quem);
    EXPECT_EQ(apurada.i.clique_confiavel_no_elemento, c.clique);
    EXPECT_EQ(apurada.vai_ao_topo, c.vai_ao_topo);
    EXPECT_EQ(apurada.i.gesto_do_usuario, c.acao.gesto_do_usuario);
  }
}

TEST(ApurarIniciativa, UmAnuncioExplicaUmaNavegacaoSo) {
  anuncios_dos_quadros a;
  anotar_anuncio(a, link(alvo_do_anuncio::topo, entrada, true, true), t0);
  EXPECT_TRUE(
      apurar_iniciativa(a, no_topo(entrada, true), t0 + 1ms).i.clique_confiavel_no_elemento);
  // A frame's navigation to the same address right after is not the user's click again.
  const auto segunda = apurar_iniciativa(a, no_topo(entrada), t0 + 2ms);
  EXPECT_FALSE(segunda.i.clique_confiavel_no_elemento);
  EXPECT_FALSE(segunda.vai_ao_topo);
}

TEST(ApurarIniciativa, EnchenteDeAnunciosNaoCresceSemFim) {
  anuncios_dos_quadros a;
  for (int k = 0; k < 1000; ++k) {
    anotar_anuncio(a, link(alvo_do_anuncio::topo, fora, false, false), t0 + 1ms * k);
  }
  EXPECT_LE(a.recentes.size(), maximo_de_anuncios);
  // The newest explains the navigation, and says it is a frame's.
  EXPECT_EQ(apurar_iniciativa(a, no_topo(fora), t0 + 1000ms).i.quem, iniciador::subquadro);
}

}  // namespace
}  // namespace norva
