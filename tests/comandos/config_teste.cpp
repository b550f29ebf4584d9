// The start page's commands and the table lookup, run through the test double.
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

TEST(Despachante, NomeForaDaTabelaNaoEhAtendido) {
  const char* nomes[] = {"",           "Obter_config", "OBTER_CONFIG", "obter_config ",
                         " abrir_hub", "abrir-hub",    "janela_fechar"};
  for (const char* nome : nomes) {
    SCOPED_TRACE(nome);
    cenario c;
    EXPECT_EQ(em_texto(despachar(c.app, nome, json::object())), "sem comando");
    EXPECT_TRUE(c.falsa.chamadas.empty());
  }
}

TEST(ObterConfig, InformaHubComoGuardadoECodigoPendente) {
  struct caso {
    const char* nome;
    const char* hub;
    bool pendente;
    const char* esperado;
  };
  const caso casos[] = {
      {"hub_local_sem_codigo", "http://127.0.0.1:8796", false,
       R"(ok {"hub_url":"http://127.0.0.1:8796","tem_codigo_pendente":false})"},
      {"hub_com_caminho_sem_barra", "https://hub.norva.com.br/base", true,
       R"(ok {"hub_url":"https://hub.norva.com.br/base","tem_codigo_pendente":true})"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    cenario c{caso.hub};
    if (caso.pendente) {
      c.estado.codigo_pendente.definir("abc");
    }
    // Arguments are ignored, whatever they hold.
    EXPECT_EQ(em_texto(despachar(c.app, "obter_config", json{{"hub_url", "x"}})), caso.esperado);
    EXPECT_TRUE(c.falsa.chamadas.empty());
  }
}

TEST(ObterConfig, DeixaDeInformarCodigoDepoisDeEntregue) {
  cenario c;
  c.estado.codigo_pendente.definir("abc");
  ASSERT_TRUE(despachar(c.app, "obter_config", json::object())->valor()["tem_codigo_pendente"]);
  (void)c.estado.codigo_pendente.tomar();
  EXPECT_FALSE(despachar(c.app, "obter_config", json::object())->valor()["tem_codigo_pendente"]);
  // Asking does not take the code.
  c.estado.codigo_pendente.definir("abc");
  (void)despachar(c.app, "obter_config", json::object());
  EXPECT_EQ(c.estado.codigo_pendente.tomar(), "abc");
}

TEST(AbrirHub, NavegaOuRejeita) {
  struct caso {
    const char* nome;
    const char* hub;
    bool visao_presente;
    bool navegacao_falha;
    const char* esperado;
    std::vector<std::string> chamadas;
  };
  const caso casos[] = {
      {"navega_ao_hub",
       "https://hub.norva.com.br",
       true,
       false,
       "ok null",
       {"navegar content https://hub.norva.com.br/"}},
      {"hub_com_caminho",
       "https://hub.norva.com.br/base",
       true,
       false,
       "ok null",
       {"navegar content https://hub.norva.com.br/base"}},
      {"sem_visao",
       "https://hub.norva.com.br",
       false,
       false,
       "erro Webview principal não encontrado",
       {}},
      {"navegacao_falha",
       "http://127.0.0.1:8796",
       true,
       true,
       "erro falha simulada",
       {"navegar content http://127.0.0.1:8796/"}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    cenario c{caso.hub};
    if (!caso.visao_presente) {
      c.falsa.visoes.erase(visao::conteudo);
    }
    if (caso.navegacao_falha) {
      c.falsa.falhas.insert("navegar");
    }
    EXPECT_EQ(em_texto(despachar(c.app, "abrir_hub", json::object())), caso.esperado);
    EXPECT_EQ(c.falsa.chamadas, caso.chamadas);
  }
}

TEST(AtualizarContexto, DefineORotuloAparadoDeUmATeOitentaBytes) {
  const std::string oitenta(80, 'a');
  // 79 ASCII letters and one two-byte letter: 80 characters but 81 bytes.
  const std::string oitenta_e_um_bytes = std::string(79, 'a') + "é";
  const std::string quarenta_acentos = [] {
    std::string texto;
    for (int i = 0; i < 40; ++i) {
      texto += "é";
    }
    return texto;
  }();
  struct caso {
    const char* nome;
    std::string texto;
    std::vector<std::string> chamadas;
  };
  const caso casos[] = {
      {"aparado_dos_dois_lados",
       "  Norva · Sem conexão \u3000\n",
       {"transmitir norva-contexto \"Norva · Sem conexão\"", "definir_titulo Norva · Sem conexão"}},
      {"oitenta_bytes",
       oitenta,
       {"transmitir norva-contexto \"" + oitenta + "\"", "definir_titulo " + oitenta + " · Norva"}},
      {"oitenta_bytes_depois_de_aparar",
       "\t" + oitenta + "  ",
       {"transmitir norva-contexto \"" + oitenta + "\"", "definir_titulo " + oitenta + " · Norva"}},
      {"oitenta_bytes_em_quarenta_letras",
       quarenta_acentos,
       {"transmitir norva-contexto \"" + quarenta_acentos + "\"",
        "definir_titulo " + quarenta_acentos + " · Norva"}},
      {"oitenta_e_um_bytes", std::string(81, 'a'), {}},
      {"oitenta_caracteres_oitenta_e_um_bytes", oitenta_e_um_bytes, {}},
      {"vazio", "", {}},
      {"so_espacos", " \t\u00a0\u2003 ", {}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    cenario c;
    const json argumentos{{"texto", caso.texto}, {"ignorado", 1}};
    EXPECT_EQ(em_texto(despachar(c.app, "atualizar_contexto", argumentos)), "ok null");
    EXPECT_EQ(c.falsa.chamadas, caso.chamadas);
  }
}

TEST(AtualizarContexto, RejeitaArgumentosSemTextoSemNadaDefinir) {
  constexpr const char* sem_texto = "erro Argumento 'texto' ausente ou não é um texto.";
  constexpr const char* sem_objeto = "erro Argumentos de 'atualizar_contexto' devem ser um objeto.";
  struct caso {
    const char* nome;
    const char* argumentos;
    const char* esperado;
  };
  const caso casos[] = {
      {"sem_texto", R"({})", sem_texto},
      {"texto_nulo", R"({"texto": null})", sem_texto},
      {"texto_numero", R"({"texto": 5})", sem_texto},
      {"texto_lista", R"({"texto": ["Norva"]})", sem_texto},
      {"texto_objeto", R"({"texto": {"texto": "Norva"}})", sem_texto},
      {"nome_com_maiuscula", R"({"Texto": "Norva"})", sem_texto},
      {"argumentos_lista", R"(["Norva"])", sem_objeto},
      {"argumentos_texto", R"("Norva")", sem_objeto},
      {"argumentos_nulos", R"(null)", sem_objeto},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    cenario c;
    const auto resposta = despachar(c.app, "atualizar_contexto", json::parse(caso.argumentos));
    EXPECT_EQ(em_texto(resposta), caso.esperado);
    EXPECT_TRUE(c.falsa.chamadas.empty());
  }
}

}  // namespace
}  // namespace norva
