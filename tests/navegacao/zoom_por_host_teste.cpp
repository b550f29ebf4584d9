// Zoom remembered per host for the run: each page gets its host's level when it commits.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "navegacao/zoom.h"

namespace norva {
namespace {

TEST(ZoomPorHost, CadaHostGuardaSeuNivel) {
  zoom_por_host zoom;
  EXPECT_DOUBLE_EQ(mudar_zoom(zoom, "https://hub.norva.com.br/hub", 1.0, passo_de_zoom::aumentar),
                   1.10);
  EXPECT_DOUBLE_EQ(mudar_zoom(zoom, "https://app.powerbi.com/r", 1.0, passo_de_zoom::diminuir),
                   0.90);
  // Another page of the same host, written in another case, and the host key's forms.
  EXPECT_DOUBLE_EQ(zoom_do_endereco(zoom, "https://HUB.norva.com.br/hub/equipe?x=1"), 1.10);
  EXPECT_DOUBLE_EQ(zoom_do_endereco(zoom, "https://app.powerbi.com/outro"), 0.90);
  EXPECT_DOUBLE_EQ(zoom_do_endereco(zoom, "https://exemplo.org/"), zoom_padrao);
  // Pages without a host share one entry.
  mudar_zoom(zoom, "about:blank", 1.0, passo_de_zoom::aumentar);
  EXPECT_DOUBLE_EQ(zoom_do_endereco(zoom, "data:text/html,x"), 1.10);
  EXPECT_DOUBLE_EQ(zoom_do_endereco(zoom, "nao e endereco"), 1.10);
}

TEST(ZoomPorHost, VoltarAoPadraoEsqueceOHost) {
  zoom_por_host zoom;
  mudar_zoom(zoom, "https://hub.norva.com.br/", 1.0, passo_de_zoom::aumentar);
  EXPECT_DOUBLE_EQ(mudar_zoom(zoom, "https://hub.norva.com.br/", 1.10, passo_de_zoom::restaurar),
                   zoom_padrao);
  EXPECT_TRUE(zoom.niveis.empty());
  mudar_zoom(zoom, "https://hub.norva.com.br/", 1.0, passo_de_zoom::diminuir);
  mudar_zoom(zoom, "https://hub.norva.com.br/", 0.90, passo_de_zoom::aumentar);
  EXPECT_TRUE(zoom.niveis.empty());
}

TEST(ZoomPorHost, RolagemSuaveDaUmPassoPorEntalheInteiro) {
  struct caso {
    const char* nome;
    std::vector<double> deltas;
    std::vector<std::optional<passo_de_zoom>> esperados;
  };
  const auto nada = std::optional<passo_de_zoom>{};
  const auto mais = std::optional{passo_de_zoom::aumentar};
  const auto menos = std::optional{passo_de_zoom::diminuir};
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const caso casos[] = {
      {"fracoes_somam_um_entalhe_para_cima", {-0.4, -0.4, -0.4, -0.4}, {nada, nada, mais, nada}},
      {"um_entalhe_para_baixo", {1.0}, {menos}},
      {"idas_e_voltas_se_anulam", {0.6, -0.6, 0.6, -0.6}, {nada, nada, nada, nada}},
      {"nan_nao_trava_a_soma", {nan, -1.0}, {nada, mais}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    zoom_por_host zoom;
    for (std::size_t i = 0; i < c.deltas.size(); ++i) {
      EXPECT_EQ(passo_da_rolagem(zoom, c.deltas[i]), c.esperados[i]) << "delta " << i;
    }
  }
}

}  // namespace
}  // namespace norva
