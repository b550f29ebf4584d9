// The first instance's set-up order, its fatal failures, and what a second start hands over.
#include "inicio.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../apoio/plataforma_falsa.h"

namespace norva {
namespace {

using teste::cenario;

// Set-up steps that write what they are asked into the double's log, beside its own lines.
passos_de_inicio passos_gravados(cenario& c, bool janela_ok = true, bool bandeja_ok = true) {
  passos_de_inicio passos;
  passos.registrar_esquema = [&c] { c.falsa.chamadas.emplace_back("registrar_esquema"); };
  passos.criar_janela = [&c, janela_ok]() -> feito {
    // The window sees the code that the scan left waiting.
    c.falsa.chamadas.emplace_back(std::string{"criar_janela pendente="} +
                                  (c.estado.codigo_pendente.tem_valor() ? "sim" : "nao"));
    return janela_ok ? sucesso() : feito{falha{"sem janela"}};
  };
  passos.criar_bandeja = [&c, bandeja_ok]() -> feito {
    c.falsa.chamadas.emplace_back("criar_bandeja");
    return bandeja_ok ? sucesso() : feito{falha{"sem bandeja"}};
  };
  return passos;
}

TEST(Inicio, EsquemaVarreduraJanelaEBandejaNessaOrdem) {
  cenario c;
  const auto r =
      configurar_aplicativo(c.app, passos_gravados(c), {"norva", "norva://sessao?codigo=c0d1g0"});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(c.falsa.chamadas,
            (std::vector<std::string>{"registrar_esquema", "criar_janela pendente=sim",
                                      "criar_bandeja"}));
  EXPECT_EQ(c.estado.codigo_pendente.tomar(), "c0d1g0");
}

TEST(Inicio, FalhaDaJanelaOuDaBandejaEncerraComSeuErro) {
  {
    cenario c;
    const auto r = configurar_aplicativo(c.app, passos_gravados(c, false), {"norva"});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro().mensagem, "sem janela");
    EXPECT_EQ(c.falsa.chamadas.back(), "criar_janela pendente=nao") << "no tray without a window";
  }
  {
    cenario c;
    const auto r = configurar_aplicativo(c.app, passos_gravados(c, true, false), {"norva"});
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.erro().mensagem, "sem bandeja");
  }
}

TEST(Inicio, PassosQueAPlataformaNaoTemSaoPulados) {
  cenario c;
  EXPECT_TRUE(configurar_aplicativo(c.app, passos_de_inicio{}, {"norva"}).ok());
}

TEST(Inicio, SegundaPartidaEntregaUmEnderecoNorvaETrazAJanela) {
  struct caso {
    const char* nome;
    std::vector<std::string> argumentos;
    bool entrega;
  };
  const caso casos[] = {
      {"endereco_de_entrada", {"norva", "norva://sessao?codigo=abc"}, true},
      {"esquema_em_maiusculas", {"norva", "NORVA://sessao?codigo=abc"}, true},
      {"sem_argumentos", {"norva"}, false},
      {"dois_argumentos", {"norva", "norva://sessao?codigo=abc", "x"}, false},
      {"outro_esquema", {"norva", "https://hub.norva.com.br/"}, false},
      {"texto_qualquer", {"norva", "--help"}, false},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.nome);
    cenario c;
    receber_segunda_partida(c.app, k.argumentos);
    // The hand-off shows the window itself; every start ends with it in front.
    const auto focos = c.falsa.chamadas_de("focar");
    EXPECT_EQ(focos.size(), k.entrega ? 2U : 1U);
    const bool navegou =
        !c.falsa.chamadas_de("navegar content https://hub.norva.com.br/entrar").empty() ||
        !c.falsa.chamadas_de("executar_script").empty();
    EXPECT_EQ(navegou, k.entrega);
  }
}

}  // namespace
}  // namespace norva
