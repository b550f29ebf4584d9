// The title bar's window commands: minimise, toggle maximise, hide to the tray.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../apoio/plataforma_falsa.h"
#include "comandos/despachante.h"
#include "resposta_em_texto.h"

namespace norva {
namespace {

using nlohmann::json;
using teste::cenario;
using teste::em_texto;

// The commands' own effects, without the layout's moves and resizes.
std::vector<std::string> efeitos_na_janela(const teste::plataforma_falsa& falsa) {
  std::vector<std::string> efeitos;
  for (const auto& linha : falsa.chamadas) {
    if (linha.rfind("mover_visao", 0) != 0 && linha.rfind("redimensionar_visao", 0) != 0) {
      efeitos.push_back(linha);
    }
  }
  return efeitos;
}

TEST(ComandosDeJanela, SemJanelaNadaAconteceEResponderNulo) {
  for (const char* comando : {"janela_minimizar", "janela_alternar_maximizar", "janela_esconder"}) {
    SCOPED_TRACE(comando);
    cenario c;
    c.falsa.janela = false;
    EXPECT_EQ(em_texto(despachar(c.app, comando, json::object())), "ok null");
    EXPECT_TRUE(c.falsa.chamadas.empty());
  }
}

TEST(JanelaMinimizar, Minimiza) {
  cenario c;
  EXPECT_EQ(em_texto(despachar(c.app, "janela_minimizar", json::object())), "ok null");
  EXPECT_EQ(c.falsa.chamadas, std::vector<std::string>{"minimizar"});
}

TEST(JanelaAlternarMaximizar, DuasVezesMaximizaERestauraETransmiteCadaEstado) {
  cenario c;
  ASSERT_EQ(em_texto(despachar(c.app, "janela_alternar_maximizar", json::object())), "ok null");
  ASSERT_EQ(em_texto(despachar(c.app, "janela_alternar_maximizar", json::object())), "ok null");
  EXPECT_EQ(efeitos_na_janela(c.falsa),
            (std::vector<std::string>{"maximizar", "transmitir norva-max true", "desmaximizar",
                                      "transmitir norva-max false"}));
}

TEST(JanelaAlternarMaximizar, EstadoIlegivelMaximiza) {
  cenario c;
  c.falsa.falhas.insert("esta_maximizada");
  EXPECT_EQ(em_texto(despachar(c.app, "janela_alternar_maximizar", json::object())), "ok null");
  EXPECT_EQ(c.falsa.chamadas_de("maximizar"), std::vector<std::string>{"maximizar"});
  EXPECT_TRUE(c.falsa.chamadas_de("desmaximizar").empty());
}

TEST(JanelaEsconder, GuardaAGeometriaAntesDeEsconder) {
  cenario c;
  EXPECT_EQ(em_texto(despachar(c.app, "janela_esconder", json::object())), "ok null");
  EXPECT_EQ(c.falsa.chamadas, (std::vector<std::string>{"salvar_estado_da_janela", "esconder"}));
}

}  // namespace
}  // namespace norva
