// The bridge's gate: which messages, from which view and page, reach a command or operation.
#include "comandos/ponte.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../apoio/por_origem.h"
#include "resposta_em_texto.h"

namespace norva {
namespace {

using teste::cenario;
using teste::em_texto;

constexpr const char* token = "segredo-da-ponte-7f3a";

// The cases are the text a page posts; the layers read it once, and text that is not JSON
// reaches the bridge as a discarded value.
resultado<nlohmann::json> atender_texto(const aplicativo& app, visao origem,
                                        std::string_view esperado, std::string_view texto) {
  return atender_chamada_lida(app, origem, esperado, nlohmann::json::parse(texto, nullptr, false));
}
// Models for `teste::na_origem`, as the addresses of the rows are.
constexpr const char* barra = "{origem}/titlebar.html";
constexpr const char* inicial = "{origem}/index.html";

struct caso_de_chamada {
  const char* nome;
  visao origem;
  std::optional<std::string> endereco;  // the delivering view's current page, a model
  std::string mensagem;
  std::string esperado;
  std::vector<std::string> chamadas;
};

const std::string malformada = "erro Chamada da ponte malformada.";
const std::string sem_credencial = "erro Chamada recusada: credencial da ponte inválida.";
const std::string fora_das_paginas =
    "erro Chamada recusada: só as páginas do aplicativo podem usar a ponte.";

std::string comando(const std::string& nome, const std::string& extra = "") {
  return R"({"token":")" + std::string{token} + R"(","tipo":"comando","nome":")" + nome + '"' +
         extra + "}";
}

std::string operacao(const std::string& nome) {
  return R"({"token":")" + std::string{token} + R"(","tipo":"operacao","nome":")" + nome + R"("})";
}

const caso_de_chamada casos_de_mensagem[] = {
    {"json_quebrado", visao::barra_de_titulo, barra, "{\"token\":", malformada, {}},
    {"vazia", visao::barra_de_titulo, barra, "", malformada, {}},
    {"nao_objeto", visao::barra_de_titulo, barra, "[\"comando\"]", malformada, {}},
    {"sem_token",
     visao::barra_de_titulo,
     barra,
     R"({"tipo":"comando","nome":"navegar_voltar"})",
     malformada,
     {}},
    {"token_numero",
     visao::barra_de_titulo,
     barra,
     R"({"token":7,"tipo":"comando","nome":"navegar_voltar"})",
     malformada,
     {}},
    {"sem_tipo",
     visao::barra_de_titulo,
     barra,
     R"({"token":"segredo-da-ponte-7f3a","nome":"navegar_voltar"})",
     malformada,
     {}},
    {"nome_nulo",
     visao::barra_de_titulo,
     barra,
     R"({"token":"segredo-da-ponte-7f3a","tipo":"comando","nome":null})",
     malformada,
     {}},
    {"argumentos_lista",
     visao::conteudo,
     inicial,
     comando("atualizar_contexto", R"(,"argumentos":["Norva"])"),
     malformada,
     {}},
    {"utf8_invalido", visao::barra_de_titulo, barra, comando("navegar_voltar\xff"), malformada, {}},
};

const caso_de_chamada casos_de_credencial[] = {
    {"token_errado",
     visao::barra_de_titulo,
     barra,
     R"({"token":"segredo-da-ponte-7f3b","tipo":"comando","nome":"navegar_voltar"})",
     sem_credencial,
     {}},
    {"token_prefixo",
     visao::barra_de_titulo,
     barra,
     R"({"token":"segredo-da-ponte","tipo":"comando","nome":"navegar_voltar"})",
     sem_credencial,
     {}},
    {"token_mais_longo",
     visao::barra_de_titulo,
     barra,
     R"({"token":"segredo-da-ponte-7f3a0","tipo":"comando","nome":"navegar_voltar"})",
     sem_credencial,
     {}},
    {"token_vazio",
     visao::barra_de_titulo,
     barra,
     R"({"token":"","tipo":"comando","nome":"navegar_voltar"})",
     sem_credencial,
     {}},
};

const caso_de_chamada casos_de_pagina[] = {
    {"conteudo_em_pagina_do_hub",
     visao::conteudo,
     "https://hub.norva.com.br/",
     comando("abrir_hub"),
     fora_das_paginas,
     {}},
    {"conteudo_na_origem_da_outra_plataforma",
     visao::conteudo,
     "{outra}/index.html",
     comando("abrir_hub"),
     fora_das_paginas,
     {}},
    // Near misses of the origin, under its scheme and under http.
    {"host_com_sufixo",
     visao::barra_de_titulo,
     "{esquema}://norva.localhost.evil.example/titlebar.html",
     operacao("arrastar_janela"),
     fora_das_paginas,
     {}},
    {"outra_porta",
     visao::barra_de_titulo,
     "{esquema}://norva.localhost:8080/titlebar.html",
     operacao("arrastar_janela"),
     fora_das_paginas,
     {}},
    {"usuario",
     visao::barra_de_titulo,
     "{esquema}://user@norva.localhost/titlebar.html",
     operacao("arrastar_janela"),
     fora_das_paginas,
     {}},
    {"ponto_final",
     visao::barra_de_titulo,
     "{esquema}://norva.localhost./titlebar.html",
     operacao("arrastar_janela"),
     fora_das_paginas,
     {}},
    {"http_com_sufixo",
     visao::conteudo,
     "http://norva.localhost.evil.example/",
     comando("abrir_hub"),
     fora_das_paginas,
     {}},
    {"http_em_outra_porta",
     visao::conteudo,
     "http://norva.localhost:8080/",
     comando("abrir_hub"),
     fora_das_paginas,
     {}},
    {"http_com_usuario",
     visao::conteudo,
     "http://user@norva.localhost/",
     comando("abrir_hub"),
     fora_das_paginas,
     {}},
    {"http_com_ponto_final",
     visao::conteudo,
     "http://norva.localhost./",
     comando("abrir_hub"),
     fora_das_paginas,
     {}},
    {"https_no_host",
     visao::conteudo,
     "https://norva.localhost/index.html",
     comando("abrir_hub"),
     fora_das_paginas,
     {}},
    {"conteudo_em_pagina_de_erro",
     visao::conteudo,
     "chrome-error://chromewebdata/",
     comando("abrir_hub"),
     fora_das_paginas,
     {}},
    {"endereco_ilegivel",
     visao::barra_de_titulo,
     std::nullopt,
     operacao("arrastar_janela"),
     fora_das_paginas,
     {}},
    {"operacao_do_hub",
     visao::conteudo,
     "https://hub.norva.com.br/",
     operacao("arrastar_janela"),
     fora_das_paginas,
     {}},
};

const caso_de_chamada casos_de_comando[] = {
    {"obter_config_sem_argumentos",
     visao::conteudo,
     inicial,
     comando("obter_config"),
     R"(ok {"hub_url":"https://hub.norva.com.br","tem_codigo_pendente":false})",
     {}},
    {"abrir_hub_da_pagina_inicial",
     visao::conteudo,
     inicial,
     comando("abrir_hub"),
     "ok null",
     {"navegar content https://hub.norva.com.br/"}},
    {"voltar_da_barra",
     visao::barra_de_titulo,
     barra,
     comando("navegar_voltar"),
     "ok null",
     {"executar_script content window.history.back();"}},
    {"argumentos_nulos_valem_objeto_vazio",
     visao::barra_de_titulo,
     barra,
     comando("navegar_avancar", R"(,"argumentos":null)"),
     "ok null",
     {"executar_script content window.history.forward();"}},
    {"contexto_com_argumentos",
     visao::conteudo,
     inicial,
     comando("atualizar_contexto", R"(,"argumentos":{"texto":" Norva · Sem conexão "})"),
     "ok null",
     {"transmitir norva-contexto \"Norva · Sem conexão\"", "definir_titulo Norva · Sem conexão"}},
    {"contexto_sem_argumentos",
     visao::conteudo,
     inicial,
     comando("atualizar_contexto"),
     "erro Argumento 'texto' ausente ou não é um texto.",
     {}},
    {"comando_desconhecido",
     visao::barra_de_titulo,
     barra,
     comando("Navegar_voltar"),
     "erro Comando desconhecido: Navegar_voltar",
     {}},
    {"operacao_como_comando",
     visao::barra_de_titulo,
     barra,
     comando("arrastar_janela"),
     "erro Comando desconhecido: arrastar_janela",
     {}},
    {"tipo_desconhecido",
     visao::barra_de_titulo,
     barra,
     R"({"token":"segredo-da-ponte-7f3a","tipo":"evento","nome":"navegar_voltar"})",
     "erro Tipo de chamada desconhecido.",
     {}},
};

const caso_de_chamada casos_de_operacao[] = {
    {"maximizada_da_barra",
     visao::barra_de_titulo,
     barra,
     operacao("janela_maximizada"),
     "ok false",
     {}},
    {"arrastar_da_barra",
     visao::barra_de_titulo,
     barra,
     operacao("arrastar_janela"),
     "ok null",
     {"iniciar_arraste"}},
    {"maximizada_do_conteudo",
     visao::conteudo,
     inicial,
     operacao("janela_maximizada"),
     "erro Operação não permitida: janela_maximizada",
     {}},
    {"arrastar_do_conteudo",
     visao::conteudo,
     inicial,
     operacao("arrastar_janela"),
     "erro Operação não permitida: arrastar_janela",
     {}},
    {"comando_como_operacao",
     visao::barra_de_titulo,
     barra,
     operacao("janela_minimizar"),
     "erro Operação não permitida: janela_minimizar",
     {}},
};

void verificar(const caso_de_chamada& caso, const origem_embutida& paginas) {
  SCOPED_TRACE(caso.nome);
  cenario c{paginas};
  c.falsa.enderecos[caso.origem] = teste::na_origem_se_houver(caso.endereco, paginas);
  const auto resposta = atender_texto(c.app, caso.origem, token, caso.mensagem);
  EXPECT_EQ(em_texto(resposta), caso.esperado);
  EXPECT_EQ(c.falsa.chamadas, caso.chamadas);
  EXPECT_EQ(em_texto(resposta).find("segredo"), std::string::npos);
}

class AtenderChamada : public teste::por_origem {};
NORVA_EM_CADA_ORIGEM(AtenderChamada);

TEST_P(AtenderChamada, MensagemMalformadaNadaExecuta) {
  for (const auto& caso : casos_de_mensagem) {
    verificar(caso, GetParam());
  }
}

TEST_P(AtenderChamada, TokenDiferenteNadaExecutaENaoEhRepetido) {
  for (const auto& caso : casos_de_credencial) {
    verificar(caso, GetParam());
  }
}

TEST_P(AtenderChamada, SoPaginasEmbutidasChegamAosComandos) {
  for (const auto& caso : casos_de_pagina) {
    verificar(caso, GetParam());
  }
}

TEST_P(AtenderChamada, ComandosPassamPeloDespachante) {
  for (const auto& caso : casos_de_comando) {
    verificar(caso, GetParam());
  }
}

TEST_P(AtenderChamada, OperacoesSoParaABarraDeTitulo) {
  for (const auto& caso : casos_de_operacao) {
    verificar(caso, GetParam());
  }
}

TEST_P(AtenderChamada, JanelaMaximizadaLeOEstadoEFalsoQuandoIlegivel) {
  struct caso {
    const char* nome;
    std::optional<bool> maximizada;
    const char* esperado;
  };
  const caso casos[] = {
      {"maximizada", true, "ok true"},
      {"restaurada", false, "ok false"},
      {"ilegivel", std::nullopt, "ok false"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    cenario c{GetParam()};
    c.falsa.enderecos[visao::barra_de_titulo] = GetParam().pagina_da_barra();
    c.falsa.maximizada = caso.maximizada;
    EXPECT_EQ(em_texto(atender_texto(c.app, visao::barra_de_titulo, token,
                                     operacao("janela_maximizada"))),
              caso.esperado);
  }
}

TEST_P(AtenderChamada, TokenEsperadoVazioRecusaTudo) {
  cenario c{GetParam()};
  c.falsa.enderecos[visao::barra_de_titulo] = GetParam().pagina_da_barra();
  const auto resposta = atender_texto(c.app, visao::barra_de_titulo, "",
                                      R"({"token":"","tipo":"operacao","nome":"arrastar_janela"})");
  EXPECT_EQ(em_texto(resposta), sem_credencial);
  EXPECT_TRUE(c.falsa.chamadas.empty());
}

}  // namespace
}  // namespace norva
