// Zoom steps of the content view.
#include "navegacao/zoom.h"

#include <gtest/gtest.h>

#include <limits>

namespace norva {
namespace {

struct caso_de_zoom {
  const char* nome;
  double atual;
  passo_de_zoom passo;
  double esperado;
};

constexpr double infinito = std::numeric_limits<double>::infinity();

constexpr caso_de_zoom casos[] = {
    {"aumenta_do_padrao", 1.0, passo_de_zoom::aumentar, 1.10},
    {"diminui_do_padrao", 1.0, passo_de_zoom::diminuir, 0.90},
    {"de_90_para_80", 0.90, passo_de_zoom::diminuir, 0.80},
    {"de_67_para_80", 0.67, passo_de_zoom::aumentar, 0.80},
    {"valor_lido_com_ruido", 1.2500001, passo_de_zoom::aumentar, 1.50},
    {"valor_lido_com_ruido_abaixo", 0.6699999, passo_de_zoom::diminuir, 0.50},
    {"entre_passos_sobe_ao_proximo", 1.05, passo_de_zoom::aumentar, 1.10},
    {"entre_passos_desce_ao_anterior", 1.05, passo_de_zoom::diminuir, 1.00},
    {"topo_fica", 3.0, passo_de_zoom::aumentar, 3.0},
    {"acima_do_topo_volta_ao_topo", 5.0, passo_de_zoom::aumentar, 3.0},
    {"acima_do_topo_desce", 5.0, passo_de_zoom::diminuir, 3.0},
    {"fundo_fica", 0.30, passo_de_zoom::diminuir, 0.30},
    {"abaixo_do_fundo_sobe", 0.1, passo_de_zoom::aumentar, 0.30},
    {"restaura", 2.5, passo_de_zoom::restaurar, 1.0},
    {"zero_conta_como_padrao", 0.0, passo_de_zoom::aumentar, 1.10},
    {"infinito_conta_como_padrao", infinito, passo_de_zoom::diminuir, 0.90},
};

TEST(Zoom, Passos) {
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_DOUBLE_EQ(aplicar_passo_de_zoom(c.atual, c.passo), c.esperado);
  }
}

TEST(Zoom, AumentarPercorreTodosOsNiveisEmOrdem) {
  double nivel = niveis_de_zoom.front();
  for (std::size_t i = 1; i < niveis_de_zoom.size(); ++i) {
    nivel = aplicar_passo_de_zoom(nivel, passo_de_zoom::aumentar);
    EXPECT_DOUBLE_EQ(nivel, niveis_de_zoom[i]);
  }
  for (std::size_t i = niveis_de_zoom.size() - 1; i-- > 0;) {
    nivel = aplicar_passo_de_zoom(nivel, passo_de_zoom::diminuir);
    EXPECT_DOUBLE_EQ(nivel, niveis_de_zoom[i]);
  }
}

}  // namespace
}  // namespace norva
