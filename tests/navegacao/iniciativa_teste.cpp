// A frame never signs the user in or out nor opens the system's handler; the top level's own
// navigations keep their effect, and the opener takes at most three hand-offs in five seconds.
#include "navegacao/iniciativa.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace norva {
namespace {

using namespace std::chrono_literals;
using efeito = efeito_da_navegacao;
using relogio = std::chrono::steady_clock;
constexpr auto seguir = permissao_da_iniciativa::seguir;
constexpr auto descartar = permissao_da_iniciativa::descartar;

constexpr iniciativa topo_do_topo{via_de_navegacao::topo, iniciador::quadro_principal, false,
                                  false};
constexpr iniciativa topo_de_quadro{via_de_navegacao::topo, iniciador::subquadro, false, false};
constexpr iniciativa topo_de_quadro_com_gesto{via_de_navegacao::topo, iniciador::subquadro, true,
                                              true};
constexpr iniciativa janela_do_topo_sem_gesto{via_de_navegacao::nova_janela,
                                              iniciador::quadro_principal, false, false};
constexpr iniciativa janela_do_topo_com_gesto{via_de_navegacao::nova_janela,
                                              iniciador::quadro_principal, true, false};
constexpr iniciativa janela_do_topo_com_clique{via_de_navegacao::nova_janela,
                                               iniciador::quadro_principal, true, true};
constexpr iniciativa janela_de_quadro{via_de_navegacao::nova_janela, iniciador::subquadro, false,
                                      false};
// A frame's window.open inside the user's click: the gesture is the user's, the frame is not
// the top level.
constexpr iniciativa janela_de_quadro_com_gesto{via_de_navegacao::nova_janela, iniciador::subquadro,
                                                true, true};

TEST(DecidirIniciativa, SoOTopoEntraSaiOuAbre) {
  struct caso {
    const char* nome;
    iniciativa i;
    efeito e;
    permissao_da_iniciativa esperado;
  };
  const caso casos[] = {
      // The hub completes a sign-in by sending its own top level to norva:, also from a script.
      {"entrada_pelo_topo", topo_do_topo, efeito::entrada, seguir},
      {"entrada_por_target_top_de_quadro", topo_de_quadro, efeito::entrada, descartar},
      {"entrada_por_quadro_mesmo_com_gesto", topo_de_quadro_com_gesto, efeito::entrada, descartar},
      {"entrada_em_janela_sem_gesto", janela_do_topo_sem_gesto, efeito::entrada, descartar},
      // A gesture alone may be a script's click on an element of its own making.
      {"entrada_em_janela_com_gesto_so", janela_do_topo_com_gesto, efeito::entrada, descartar},
      {"entrada_em_janela_com_clique_do_usuario", janela_do_topo_com_clique, efeito::entrada,
       seguir},
      {"entrada_em_janela_de_quadro", janela_de_quadro, efeito::entrada, descartar},
      {"entrada_em_janela_de_quadro_com_clique", janela_de_quadro_com_gesto, efeito::entrada,
       descartar},
      {"saida_pelo_topo", topo_do_topo, efeito::saida_da_sessao, seguir},
      {"saida_por_target_top_de_quadro", topo_de_quadro, efeito::saida_da_sessao, descartar},
      {"saida_por_formulario_de_quadro_com_gesto", topo_de_quadro_com_gesto,
       efeito::saida_da_sessao, descartar},
      {"saida_em_janela_de_quadro", janela_de_quadro, efeito::saida_da_sessao, descartar},
      // A frame's script click on a link aimed at the top level's window by its name.
      {"saida_em_janela_do_topo_sem_clique", janela_do_topo_com_gesto, efeito::saida_da_sessao,
       descartar},
      {"saida_em_janela_com_clique_do_usuario", janela_do_topo_com_clique, efeito::saida_da_sessao,
       seguir},
      {"abridor_pelo_topo", topo_do_topo, efeito::abridor_do_sistema, seguir},
      {"abridor_por_target_top_de_quadro", topo_de_quadro, efeito::abridor_do_sistema, descartar},
      {"abridor_em_janela_sem_gesto", janela_do_topo_sem_gesto, efeito::abridor_do_sistema,
       descartar},
      {"abridor_em_janela_com_gesto", janela_do_topo_com_gesto, efeito::abridor_do_sistema, seguir},
      {"abridor_em_janela_de_quadro", janela_de_quadro, efeito::abridor_do_sistema, descartar},
      {"abridor_em_janela_de_quadro_com_gesto", janela_de_quadro_com_gesto,
       efeito::abridor_do_sistema, descartar},
      // What stays in the view is the policy's alone: a frame's target=_top to a hub page loads.
      {"hub_por_target_top_de_quadro", topo_de_quadro, efeito::fica_na_visao, seguir},
      {"popup_permitido_de_quadro", janela_de_quadro, efeito::fica_na_visao, seguir},
      {"descartado_pela_politica", topo_de_quadro, efeito::nada, seguir},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    aberturas_recentes recentes;
    EXPECT_EQ(decidir_iniciativa(c.i, c.e, recentes, relogio::time_point{}), c.esperado);
    // Only an admitted hand-off to the opener is counted.
    const bool contou = c.e == efeito::abridor_do_sistema && c.esperado == seguir;
    EXPECT_EQ(recentes.instantes.size(), contou ? 1U : 0U);
  }
}

TEST(DecidirIniciativa, EfeitoDoDestinoSeparaAPaginaDeSaida) {
  struct caso {
    destino d;
    bool saida;
    efeito esperado;
  };
  const caso casos[] = {
      {destino::carregar, false, efeito::fica_na_visao},
      {destino::carregar, true, efeito::saida_da_sessao},
      {destino::entrada, false, efeito::entrada},
      {destino::sistema, false, efeito::abridor_do_sistema},
      {destino::descartar, false, efeito::nada},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(efeito_de(c.d, c.saida), c.esperado);
  }
}

TEST(AdmitirAbertura, TresEmCincoSegundosPorVisao) {
  struct passo {
    std::chrono::milliseconds em;
    bool admitida;
  };
  struct caso {
    const char* nome;
    std::vector<passo> passos;
  };
  const caso casos[] = {
      {"quarta_seguida_cai", {{0ms, true}, {10ms, true}, {20ms, true}, {30ms, false}}},
      {"vinte_em_laco_so_tres",
       {{0ms, true}, {50ms, true}, {100ms, true}, {150ms, false}, {200ms, false}, {4999ms, false}}},
      // The window runs from the oldest admitted one: at five seconds it has left.
      {"volta_a_caber_aos_cinco_segundos",
       {{0ms, true},
        {1000ms, true},
        {2000ms, true},
        {4999ms, false},
        {5000ms, true},
        {5001ms, false},
        {6000ms, true}}},
      // Dropped ones do not count: a page that keeps trying cannot hold the window shut.
      {"recusadas_nao_prolongam",
       {{0ms, true}, {0ms, true}, {0ms, true}, {4000ms, false}, {4900ms, false}, {5000ms, true}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    aberturas_recentes recentes;
    for (const auto& p : c.passos) {
      SCOPED_TRACE(p.em.count());
      EXPECT_EQ(admitir_abertura(recentes, relogio::time_point{} + p.em), p.admitida);
    }
  }
}

TEST(DecidirIniciativa, LimiteDoAbridorValeParaOTopoTambem) {
  aberturas_recentes recentes;
  const auto t0 = relogio::time_point{};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(decidir_iniciativa(topo_do_topo, efeito::abridor_do_sistema, recentes, t0 + 10ms * k),
              seguir);
  }
  EXPECT_EQ(decidir_iniciativa(janela_do_topo_com_gesto, efeito::abridor_do_sistema, recentes,
                               t0 + 100ms),
            descartar);
  // The limit is for the opener alone: a sign-in of the top level still goes.
  EXPECT_EQ(decidir_iniciativa(topo_do_topo, efeito::entrada, recentes, t0 + 100ms), seguir);
}

TEST(DecidirIniciativa, CliquesDoUsuarioNoTopoNaoEsbarramNoLimite) {
  constexpr iniciativa link_clicado_no_topo{via_de_navegacao::topo, iniciador::quadro_principal,
                                            true, true};
  aberturas_recentes recentes;
  const auto t0 = relogio::time_point{};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(decidir_iniciativa(topo_do_topo, efeito::abridor_do_sistema, recentes, t0 + 10ms * k),
              seguir);
  }
  // The user clicks outside links one after the other: each one goes, and none is counted.
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(decidir_iniciativa(link_clicado_no_topo, efeito::abridor_do_sistema, recentes,
                                 t0 + 100ms + 10ms * k),
              seguir);
    EXPECT_EQ(decidir_iniciativa(janela_do_topo_com_clique, efeito::abridor_do_sistema, recentes,
                                 t0 + 105ms + 10ms * k),
              seguir);
  }
  EXPECT_EQ(recentes.instantes.size(), 3U);
  // A script of the page is still held back.
  EXPECT_EQ(decidir_iniciativa(topo_do_topo, efeito::abridor_do_sistema, recentes, t0 + 200ms),
            descartar);
  // A frame's trusted click is the frame's: never its opener.
  EXPECT_EQ(
      decidir_iniciativa(topo_de_quadro_com_gesto, efeito::abridor_do_sistema, recentes, t0 + 6s),
      descartar);
}

}  // namespace
}  // namespace norva
