// The content view's page-load hook: labels, the offline fallback, sign-out and pending codes.
#include "navegacao/carga.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../apoio/por_origem.h"
#include "entrada/script_de_sessao.h"
#include "navegacao/contexto.h"

namespace norva {
namespace {

using teste::cenario;

constexpr const char* hub_de_producao = "https://hub.norva.com.br";
constexpr const char* hub_local = "http://127.0.0.1:8796";
constexpr const char* hub_com_ponto_final = "https://hub.norva.com.br.";
constexpr const char* codigo = "c0d1g0";

struct gancho_de_teste {
  explicit gancho_de_teste(const char* hub = hub_de_producao,
                           origem_embutida paginas = teste::origem_por_esquema_proprio)
      : c(hub, paginas) {}
  explicit gancho_de_teste(origem_embutida paginas) : gancho_de_teste(hub_de_producao, paginas) {}
  cenario c;
  gancho_de_conteudo gancho{c.app, c.estado.origem_do_hub};

  void carregar(std::string_view endereco, fase_de_carga fase) {
    ao_carregar_pagina(gancho, visao::conteudo, endereco, fase);
  }
};

// The lines that the shell's own operations leave, taken from a twin scenario.
std::vector<std::string> linhas_do_rotulo(std::string_view rotulo) {
  cenario gemeo;
  definir_contexto(gemeo.app, rotulo);
  return gemeo.falsa.chamadas;
}

std::vector<std::string> linhas_do_script(const char* hub, std::string_view codigo_entregue,
                                          std::optional<std::string_view> verificador) {
  cenario gemeo{hub};
  executar_script_de_sessao(gemeo.app, visao::conteudo, codigo_entregue, verificador);
  return gemeo.falsa.chamadas;
}

void acrescentar(std::vector<std::string>& linhas, const std::vector<std::string>& mais) {
  linhas.insert(linhas.end(), mais.begin(), mais.end());
}

constexpr auto iniciada = fase_de_carga::iniciada;
constexpr auto terminada = fase_de_carga::terminada;

// Every row starts with a code waiting, so each shows whether the load delivers it.
struct caso {
  const char* nome;
  const char* endereco;  // a model for `teste::na_origem`
  fase_de_carga fase;
  const char* rotulo;  // nullptr: no label is set
  bool limpa;
  bool entrega;
  const char* hub = hub_de_producao;
};

constexpr caso casos[] = {
    {"hub_raiz", "https://hub.norva.com.br/", terminada, "Norva Hub", false, true},
    {"saida", "https://hub.norva.com.br/entrar?saiu=1", terminada, "Entrar · Norva", true, true},
    {"saida_com_barra", "https://hub.norva.com.br/entrar/?saiu=1", terminada, "Entrar · Norva",
     true, true},
    {"saida_com_barras", "https://hub.norva.com.br/entrar///?saiu=1", terminada, "Entrar · Norva",
     true, true},
    {"saida_depois_de_outro_parametro", "https://hub.norva.com.br/entrar?volta=%2F&saiu=1",
     terminada, "Entrar · Norva", true, true},
    {"saida_no_hub_local", "http://127.0.0.1:8796/entrar?saiu=1", terminada, "Entrar · Norva", true,
     true, hub_local},
    {"saida_mais_funda", "https://hub.norva.com.br/entrar/x?saiu=1", terminada, "Entrar · Norva",
     false, true},
    {"entrar_sem_marca", "https://hub.norva.com.br/entrar", terminada, "Entrar · Norva", false,
     true},
    {"entrar_saiu_zero", "https://hub.norva.com.br/entrar?saiu=0", terminada, "Entrar · Norva",
     false, true},
    {"marca_no_fragmento", "https://hub.norva.com.br/entrar#saiu=1", terminada, "Entrar · Norva",
     false, true},
    {"entrar_maiusculo", "https://hub.norva.com.br/Entrar?saiu=1", terminada, "Norva Hub", false,
     true},
    // Not the hub's origin: labelled, nothing else, the code keeps waiting.
    {"saida_num_modulo", "https://frete.norva.com.br/entrar?saiu=1", terminada, "Norva Frete",
     false, false},
    {"hub_por_http", "http://hub.norva.com.br/entrar?saiu=1", terminada, "Entrar · Norva", false,
     false},
    {"hub_outra_porta", "https://hub.norva.com.br:8443/entrar?saiu=1", terminada, "Entrar · Norva",
     false, false},
    {"hub_local_por_outro_nome", "http://localhost:8796/entrar?saiu=1", terminada, "Norva", false,
     false, hub_local},
    // The hub address's origin by the URL Standard, which the session script compares: a
    // trailing dot makes another origin, though the origin key is the same.
    {"hub_com_ponto_final_e_pagina_sem", "https://hub.norva.com.br/", terminada, "Norva Hub", false,
     false, hub_com_ponto_final},
    {"hub_com_ponto_final_e_pagina_com", "https://hub.norva.com.br./", terminada, "Norva Hub",
     false, true, hub_com_ponto_final},
    {"hub_sem_ponto_final_e_pagina_com", "https://hub.norva.com.br./entrar?saiu=1", terminada,
     "Entrar · Norva", true, false},
    {"hub_com_maiusculas_e_porta_padrao", "https://hub.norva.com.br/", terminada, "Norva Hub",
     false, true, "https://HUB.Norva.com.br:443"},
    {"microsoft", "https://login.microsoftonline.com/common/oauth2", terminada,
     "Entrar · Microsoft", false, false},
    {"pagina_inicial", "{origem}/index.html", terminada, "Conectando à Norva…", false, false},
    {"pagina_inicial_com_erro", "{origem}/index.html?erro=1", terminada, "Norva · Sem conexão",
     false, false},
    // A hub on the pages' host over http is no hub page: nothing is cleared or delivered.
    {"pagina_inicial_com_hub_no_host_das_paginas", "{origem}/entrar?saiu=1", terminada,
     "Conectando à Norva…", false, false, "https://norva.localhost"},
    // A start only labels.
    {"inicio_da_saida", "https://hub.norva.com.br/entrar?saiu=1", iniciada, "Entrar · Norva", false,
     false},
    {"inicio_da_pagina_de_erro", "chrome-error://chromewebdata/", iniciada, nullptr, false, false},
    {"inicio_de_texto_invalido", "nao e endereco", iniciada, nullptr, false, false},
    {"fim_de_texto_invalido", "nao e endereco", terminada, nullptr, false, false},
};

class AoCarregarPaginaPorOrigem : public teste::por_origem {};
NORVA_EM_CADA_ORIGEM(AoCarregarPaginaPorOrigem);

TEST_P(AoCarregarPaginaPorOrigem, RotuloSaidaEEntregaPorCarga) {
  for (const auto& c : casos) {
    const std::string endereco = teste::na_origem(c.endereco, GetParam());
    SCOPED_TRACE(std::string{c.nome} + " " + endereco);
    gancho_de_teste h{c.hub, GetParam()};
    h.c.estado.codigo_pendente.definir(codigo);
    h.carregar(endereco, c.fase);

    std::vector<std::string> esperado;
    if (c.rotulo) {
      acrescentar(esperado, linhas_do_rotulo(c.rotulo));
    }
    if (c.limpa) {
      esperado.push_back("limpar_dados_de_navegacao content");
    }
    if (c.entrega) {
      acrescentar(esperado, linhas_do_script(c.hub, codigo, std::nullopt));
    }
    EXPECT_EQ(h.c.falsa.chamadas, esperado);
    EXPECT_EQ(h.c.estado.codigo_pendente.tem_valor(), !c.entrega);
  }
}

TEST_P(AoCarregarPaginaPorOrigem, PaginaDeErroVoltaAPaginaInicialSemConexao) {
  for (const bool navegacao_falha : {false, true}) {
    SCOPED_TRACE(navegacao_falha ? "navegacao_falha" : "navegacao_ok");
    gancho_de_teste h{GetParam()};
    if (navegacao_falha) {
      h.c.falsa.falhas = {"navegar"};
    }
    h.c.estado.codigo_pendente.definir(codigo);
    h.carregar("chrome-error://chromewebdata/", terminada);

    std::vector<std::string> esperado{
        teste::na_origem("navegar content {origem}/index.html?erro=1", GetParam())};
    acrescentar(esperado, linhas_do_rotulo("Norva · Sem conexão"));
    EXPECT_EQ(h.c.falsa.chamadas, esperado);
    EXPECT_TRUE(h.c.estado.codigo_pendente.tem_valor());
  }
}

// What the user goes through when the hub cannot be reached.
TEST_P(AoCarregarPaginaPorOrigem, CaminhoSemConexaoComoOUsuarioVe) {
  gancho_de_teste h{GetParam()};
  const std::string pagina_de_erro = teste::na_origem("{origem}/index.html?erro=1", GetParam());
  h.carregar("https://hub.norva.com.br/", iniciada);
  h.carregar("chrome-error://chromewebdata/", iniciada);
  h.carregar("chrome-error://chromewebdata/", terminada);
  h.carregar(pagina_de_erro, iniciada);
  h.carregar(pagina_de_erro, terminada);

  std::vector<std::string> esperado = linhas_do_rotulo("Norva Hub");
  esperado.push_back("navegar content " + pagina_de_erro);
  for (int i = 0; i < 3; ++i) {
    acrescentar(esperado, linhas_do_rotulo("Norva · Sem conexão"));
  }
  EXPECT_EQ(h.c.falsa.chamadas, esperado);
}

TEST(AoCarregarPagina, CodigoPendenteEntregueUmaSoVez) {
  gancho_de_teste h;
  h.c.estado.codigo_pendente.definir(codigo);
  h.carregar("https://hub.norva.com.br/entrar", iniciada);
  h.carregar("https://hub.norva.com.br/entrar", terminada);
  h.carregar("https://hub.norva.com.br/", iniciada);
  h.carregar("https://hub.norva.com.br/", terminada);

  std::vector<std::string> esperado = linhas_do_rotulo("Entrar · Norva");
  acrescentar(esperado, linhas_do_rotulo("Entrar · Norva"));
  acrescentar(esperado, linhas_do_script(hub_de_producao, codigo, std::nullopt));
  acrescentar(esperado, linhas_do_rotulo("Norva Hub"));
  acrescentar(esperado, linhas_do_rotulo("Norva Hub"));
  EXPECT_EQ(h.c.falsa.chamadas, esperado);
}

TEST(AoCarregarPagina, VerificadorViajaComOCodigoEEsvazia) {
  gancho_de_teste h;
  h.c.estado.codigo_pendente.definir(codigo);
  h.c.estado.verificador_app.definir("v\"1");
  h.carregar("https://hub.norva.com.br/", terminada);

  std::vector<std::string> esperado = linhas_do_rotulo("Norva Hub");
  acrescentar(esperado, linhas_do_script(hub_de_producao, codigo, "v\"1"));
  EXPECT_EQ(h.c.falsa.chamadas, esperado);
  EXPECT_FALSE(h.c.estado.verificador_app.tem_valor());
}

TEST(AoCarregarPagina, SemCodigoNaoHaScriptNemVerificadorTomado) {
  gancho_de_teste h;
  h.c.estado.verificador_app.definir("v1");
  h.carregar("https://hub.norva.com.br/", terminada);
  EXPECT_EQ(h.c.falsa.chamadas, linhas_do_rotulo("Norva Hub"));
  EXPECT_TRUE(h.c.estado.verificador_app.tem_valor());
}

}  // namespace
}  // namespace norva
