// The list of navigations waiting for their response: matched by frame and request, emptied of
// a frame's entries when its load ends or the frame goes, never pushed past a possible top-level
// entry, and refusing a top-level response that nothing let through.
#include "navegacao/lista_de_espera.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace norva {
namespace {

constexpr std::uint64_t topo = 1;
constexpr auto sub = alcance_da_espera::subquadro;
constexpr auto talvez = alcance_da_espera::talvez_topo;

// One event as a layer would report it, and what the list answers to it.
struct passo {
  enum { espera, redireciona, resposta_do_topo, resposta_de_quadro, fim_do_quadro, confirma } tipo;
  chave_de_espera chave;
  const char* endereco = "";
  alcance_da_espera alcance = talvez;
  // resposta_do_topo: whether the policy lets the address load in the view.
  bool politica_deixa = false;
  // What the step must give: for a top-level response "carregar", "recusar" or the address
  // handed on; for a frame's response the address that was waiting or ""; for a redirect "1"
  // when it was waiting.
  const char* esperado = "";
};

std::string aplicar(lista_de_espera& l, const passo& p) {
  switch (p.tipo) {
    case passo::espera:
      esperar_resposta(l, p.chave, p.endereco, p.alcance);
      return "";
    case passo::redireciona:
      return redirecionar_espera(l, p.chave, p.endereco) ? "1" : "";
    case passo::resposta_do_topo: {
      const auto d = decidir_resposta_do_topo(l, p.chave, p.politica_deixa);
      switch (d.r) {
        case resposta_do_topo::carregar:
          return "carregar";
        case resposta_do_topo::recusar:
          return "recusar";
        case resposta_do_topo::entregar:
          return d.origem.value_or("?");
      }
      return "?";
    }
    case passo::resposta_de_quadro: {
      const auto e = tomar_espera(l, p.chave);
      return e ? e->endereco : "";
    }
    case passo::fim_do_quadro:
      return std::to_string(encerrar_quadro(l, p.chave.quadro).size());
    case passo::confirma:
      confirmar_documento_do_topo(l, p.chave.quadro);
      return "";
  }
  return "?";
}

struct caso {
  const char* nome;
  std::vector<passo> passos;
  std::size_t restantes;
};

TEST(ListaDeEspera, CasaPorQuadroEPedido) {
  const caso casos[] = {
      {"saida_do_topo_entregue",
       {{passo::espera, {topo, 7}, "https://fora.exemplo/"},
        {passo::resposta_do_topo, {topo, 7}, "", talvez, false, "https://fora.exemplo/"}},
       0},
      // A frame's norva: that the frame then removes leaves nothing for the top's redirect.
      {"quadro_fugaz_nao_deixa_codigo_para_o_topo",
       {{passo::espera, {5, 1}, "norva://sessao?codigo=fugaz", sub},
        {passo::fim_do_quadro, {5, 0}, "", talvez, false, "1"},
        {passo::espera, {topo, 2}, "https://fora.exemplo/volta"},
        {passo::redireciona, {topo, 2}, "https://hub.exemplo/equipe", talvez, false, "1"},
        {passo::resposta_do_topo, {topo, 2}, "", talvez, true, "https://fora.exemplo/volta"}},
       0},
      // The same address in a frame and at the top: the frame's response settles its own.
      {"mesmo_endereco_em_quadro_e_no_topo",
       {{passo::espera, {5, 1}, "https://fora.exemplo/", sub},
        {passo::espera, {topo, 2}, "https://fora.exemplo/"},
        {passo::resposta_de_quadro, {5, 1}, "", talvez, false, "https://fora.exemplo/"},
        {passo::resposta_do_topo, {topo, 2}, "", talvez, false, "https://fora.exemplo/"}},
       0},
      // An outside iframe that fails: the next redirecting top-level navigation is not taken for
      // it.
      {"quadro_que_falha_nao_cancela_o_topo",
       {{passo::espera, {6, 1}, "https://fora.exemplo/morto", sub},
        {passo::fim_do_quadro, {6, 0}, "", talvez, false, "1"},
        {passo::resposta_do_topo, {topo, 3}, "", talvez, true, "carregar"}},
       0},
      {"redirecionamento_guarda_a_origem",
       {{passo::espera, {topo, 4}, "https://fora.exemplo/a"},
        {passo::redireciona, {topo, 4}, "https://fora.exemplo/b", talvez, false, "1"},
        {passo::redireciona, {topo, 4}, "https://hub.exemplo/", talvez, false, "1"},
        {passo::resposta_do_topo, {topo, 4}, "", talvez, true, "https://fora.exemplo/a"}},
       0},
      {"redirecionamento_de_outro_pedido_nao_casa",
       {{passo::espera, {5, 1}, "https://fora.exemplo/a", sub},
        {passo::redireciona, {topo, 9}, "https://hub.exemplo/", talvez, false, ""}},
       1},
      // Nothing waited for it and the policy would not keep it: refused, never left to the engine.
      {"resposta_do_topo_sem_espera_e_fora_da_politica",
       {{passo::resposta_do_topo, {topo, 8}, "", talvez, false, "recusar"}},
       0},
      {"resposta_do_topo_sem_espera_dentro_da_politica",
       {{passo::resposta_do_topo, {topo, 8}, "", talvez, true, "carregar"}},
       0},
      {"mesma_chave_substitui",
       {{passo::espera, {topo, 1}, "https://fora.exemplo/a"},
        {passo::espera, {topo, 1}, "https://fora.exemplo/b"},
        {passo::resposta_do_topo, {topo, 1}, "", talvez, false, "https://fora.exemplo/b"}},
       0},
      // A new document: the old frames' entries go, the top frame's own stays.
      {"confirmacao_leva_os_quadros_antigos",
       {{passo::espera, {5, 1}, "https://fora.exemplo/q", sub},
        {passo::espera, {6, 1}, "https://fora.exemplo/r", talvez},
        {passo::espera, {topo, 2}, "https://fora.exemplo/t"},
        {passo::confirma, {topo, 0}},
        {passo::resposta_de_quadro, {5, 1}, "", talvez, false, ""},
        {passo::resposta_do_topo, {topo, 2}, "", talvez, false, "https://fora.exemplo/t"}},
       0},
      {"fim_de_um_quadro_deixa_os_outros",
       {{passo::espera, {5, 1}, "https://fora.exemplo/q", sub},
        {passo::espera, {5, 2}, "https://fora.exemplo/q2", sub},
        {passo::espera, {6, 1}, "https://fora.exemplo/r", sub},
        {passo::fim_do_quadro, {5, 0}, "", talvez, false, "2"},
        {passo::resposta_de_quadro, {6, 1}, "", talvez, false, "https://fora.exemplo/r"}},
       0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    lista_de_espera l;
    for (std::size_t k = 0; k < c.passos.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(aplicar(l, c.passos[k]), c.passos[k].esperado);
    }
    EXPECT_EQ(l.entradas.size(), c.restantes);
  }
}

// Frames that keep adding failing iframes while the top level leaves for a slow outside page.
TEST(ListaDeEspera, EnchenteDeQuadrosNaoEmpurraOTopoParaFora) {
  lista_de_espera l;
  esperar_resposta(l, {topo, 1}, "https://fora.exemplo/lento", talvez);
  for (std::uint64_t n = 0; n < 1000; ++n) {
    esperar_resposta(l, {100 + n, 1}, "https://fora.exemplo/falha?n=" + std::to_string(n), sub);
  }
  EXPECT_EQ(l.entradas.size(), maximo_de_subquadros_em_espera + 1);
  const auto d = decidir_resposta_do_topo(l, {topo, 1}, false);
  EXPECT_EQ(d.r, resposta_do_topo::entregar);
  EXPECT_EQ(d.origem, "https://fora.exemplo/lento");
  // The newest frames are the ones still waiting.
  EXPECT_EQ(l.entradas.front().chave.quadro, 100 + 1000 - maximo_de_subquadros_em_espera);
}

TEST(ListaDeEspera, EntradasQueTalvezSejamDoTopoNuncaSaoDescartadas) {
  lista_de_espera l;
  for (std::uint64_t n = 0; n < 200; ++n) {
    esperar_resposta(l, {topo, n}, "https://fora.exemplo/" + std::to_string(n), talvez);
    esperar_resposta(l, {500 + n, 1}, "https://fora.exemplo/q", sub);
  }
  for (std::uint64_t n = 0; n < 200; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(decidir_resposta_do_topo(l, {topo, n}, false).r, resposta_do_topo::entregar);
  }
}

}  // namespace
}  // namespace norva
