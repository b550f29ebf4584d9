// The WebView2 layer's translation of each runtime event, raised by fake runtime objects with
// the arguments of a case table, checked through the shell's test double of the toolkit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "../../apoio/plataforma_falsa.h"
#include "comandos/ponte.h"
#include "entrada/script_de_sessao.h"
#include "falsos.h"
#include "manifesto.h"
#include "navegacao/rotulo.h"
#include "plataforma/windows/eventos_webview2.h"
#include "plataforma/windows/paginas.h"
#include "url/url.h"

namespace norva::windows {
namespace {

using ::norva::teste::cenario;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::string_view hub = "https://hub.norva.com.br";

// Each case of a table is named by its `nome`, in the test's name and in its report.
template <class Caso>
std::string nome_do_caso(const ::testing::TestParamInfo<Caso>& caso) {
  return caso.param.nome;
}

template <class Caso>
requires requires(const Caso& c) { c.nome; }
void PrintTo(const Caso& caso, std::ostream* saida) { *saida << caso.nome; }

// A core over the recording double, as the layer's views see it, and the content view's
// navigation as the runtime reports it.
struct conteudo {
  conteudo() {
    n = criar_nucleo(
        std::string{hub},
        [this] { return std::optional<std::string>{"t" + std::to_string(++tokens)}; },
        partida_das_visoes::juntas);
    ligar_plataforma(*n, falsa.plataforma);
  }
  ::norva::teste::plataforma_falsa falsa{origem_das_paginas};
  int tokens = 0;
  ponteiro_de_nucleo n;
  navegacao_da_visao navegacao;
  teste::visao_falsa web;

  // What the double of the toolkit was asked, then forgotten.
  std::vector<std::string> chamadas() { return std::exchange(falsa.chamadas, {}); }
  [[nodiscard]] std::optional<std::string> endereco() const {
    return endereco_atual(*n, visao::conteudo);
  }

  void iniciar(teste::inicio_falso& args) {
    ao_iniciar_navegacao(*n, visao::conteudo, navegacao, &args);
  }
  void confirmar(teste::conteudo_falso& args) {
    ao_carregar_conteudo(*n, visao::conteudo, navegacao, &web, &args);
  }
  void completar(teste::fim_falso& args) {
    ao_completar_navegacao(*n, visao::conteudo, navegacao, &args);
  }

  // A load let through, committed and finished as the runtime reports them.
  void carregar(const std::string& endereco, UINT64 id) {
    teste::inicio_falso inicio{endereco, id};
    iniciar(inicio);
    web.fonte = endereco;
    teste::conteudo_falso commit{id, false};
    confirmar(commit);
    teste::fim_falso fim{id, true};
    completar(fim);
  }
};

std::string contexto(std::string_view rotulo) {
  return "transmitir norva-contexto " + nlohmann::json(std::string{rotulo}).dump();
}

// The label that the rules give the page at `endereco`.
std::string rotulo_de(std::string_view endereco) {
  return rotulo_da_pagina(*url::parse(endereco), "https://hub.norva.com.br", origem_das_paginas);
}

// What the rules did about an address: navigations, scripts, the system opener (the window
// brought forward and its layout aside).
std::vector<std::string> efeitos(const std::vector<std::string>& chamadas) {
  std::vector<std::string> restantes;
  for (const auto& chamada : chamadas) {
    for (const char* prefixo : {"navegar", "abrir_no_sistema", "executar_script", "limpar"}) {
      if (chamada.rfind(prefixo, 0) == 0) {
        restantes.push_back(chamada);
      }
    }
  }
  return restantes;
}

// -- NavigationStarting: the navigation policy's addresses -------------------------------------

struct caso_de_navegacao {
  const char* nome;
  const char* endereco;
  bool cancelada;
  // What the rules asked the toolkit, before any label.
  std::vector<std::string> efeitos;
};

class navegacao : public ::testing::TestWithParam<caso_de_navegacao> {};

TEST_P(navegacao, o_runtime_cancela_o_que_a_politica_tira_da_visao) {
  const auto& caso = GetParam();
  conteudo t;
  teste::inicio_falso args{caso.endereco, 7};
  t.iniciar(args);
  EXPECT_EQ(args.cancelada, caso.cancelada);
  EXPECT_EQ(efeitos(t.falsa.chamadas), caso.efeitos);
  // Started labels what loads, and only that.
  EXPECT_EQ(t.falsa.chamadas_de("transmitir norva-contexto").empty(), caso.cancelada);
}

INSTANTIATE_TEST_SUITE_P(
    enderecos, navegacao,
    ::testing::Values(
        caso_de_navegacao{"hub", "https://hub.norva.com.br/fechamento", false, {}},
        caso_de_navegacao{"modulo", "https://bi.norva.com.br/", false, {}},
        caso_de_navegacao{"login_microsoft", "https://login.microsoftonline.com/x", false, {}},
        caso_de_navegacao{"pagina_embutida", "norva-app://norva.localhost/index.html", false, {}},
        caso_de_navegacao{"dados", "data:text/html,oi", false, {}},
        caso_de_navegacao{"site_de_fora",
                          "https://example.com/a",
                          true,
                          {"abrir_no_sistema https://example.com/a"}},
        caso_de_navegacao{"produto_em_http",
                          "http://bi.norva.com.br/",
                          true,
                          {"abrir_no_sistema http://bi.norva.com.br/"}},
        caso_de_navegacao{"correio", "mailto:a@b.com", true, {"abrir_no_sistema mailto:a@b.com"}},
        caso_de_navegacao{"ftp", "ftp://example.com/", true, {}},
        caso_de_navegacao{"blob_de_fora", "blob:https://example.com/1", true, {}},
        // What passes for the embedded pages goes nowhere: Chromium would take the pages' host
        // to the loopback, and the scheme's other addresses are nobody's.
        caso_de_navegacao{"paginas_em_outra_porta", "http://norva.localhost:8080/", true, {}},
        caso_de_navegacao{"paginas_por_https", "https://norva.localhost/", true, {}},
        caso_de_navegacao{"paginas_com_usuario", "http://eu@norva.localhost/", true, {}},
        caso_de_navegacao{"paginas_com_ponto_final", "http://norva.localhost./", true, {}},
        caso_de_navegacao{"paginas_por_http", "http://norva.localhost/index.html", true, {}},
        caso_de_navegacao{"esquema_em_outra_porta", "norva-app://norva.localhost:8080/", true, {}},
        caso_de_navegacao{"esquema_com_usuario", "norva-app://eu@norva.localhost/", true, {}},
        caso_de_navegacao{"esquema_com_ponto_final", "norva-app://norva.localhost./", true, {}},
        caso_de_navegacao{"outro_host_do_esquema", "norva-app://outro/index.html", true, {}},
        caso_de_navegacao{"entrada",
                          "norva://sessao?codigo=abc",
                          true,
                          {"navegar content https://hub.norva.com.br/entrar"}}),
    nome_do_caso<caso_de_navegacao>);

TEST(navegacao_do_conteudo, inicia_com_o_endereco_da_pagina_embutida_como_as_regras_o_nomeiam) {
  conteudo t;
  teste::inicio_falso args{"norva-app://norva.localhost/index.html?erro=1", 1};
  t.iniciar(args);
  EXPECT_THAT(t.falsa.chamadas_de("transmitir"), ElementsAre(contexto("Norva · Sem conexão")));
}

TEST(navegacao_do_conteudo, um_redirecionamento_para_fora_cancela_e_devolve_o_rotulo) {
  conteudo t;
  t.carregar("https://hub.norva.com.br/", 1);
  t.chamadas();
  teste::inicio_falso inicio{"https://hub.norva.com.br/sair", 2};
  t.iniciar(inicio);
  teste::inicio_falso redirecionamento{"https://example.com/", 2, true};
  t.iniciar(redirecionamento);
  EXPECT_FALSE(inicio.cancelada);
  EXPECT_TRUE(redirecionamento.cancelada);
  // The cancelled load ends without a document: the page on screen gets its label again.
  teste::fim_falso fim{2, false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED};
  t.completar(fim);
  const auto chamadas = t.chamadas();
  EXPECT_THAT(chamadas, ::testing::Contains("abrir_no_sistema https://example.com/"));
  EXPECT_THAT(chamadas, ::testing::Not(::testing::Contains(::testing::HasSubstr("navegar"))));
  EXPECT_EQ(chamadas.back(), "definir_titulo " + rotulo_de("https://hub.norva.com.br/"));
}

// -- NavigationCompleted: finishes, failures, the runtime's error page -------------------------

struct caso_de_fim {
  const char* nome;
  bool confirmada;
  bool pagina_de_erro;
  bool sucesso;
  COREWEBVIEW2_WEB_ERROR_STATUS estado;
  // The start page in its error state.
  bool vai_para_o_erro;
  // The page whose label the finish gives; none for the offline label.
  const char* rotulo_da_pagina;
};

class fim_de_carga : public ::testing::TestWithParam<caso_de_fim> {};

TEST_P(fim_de_carga, termina_como_as_regras_pedem) {
  const auto& caso = GetParam();
  conteudo t;
  t.carregar("norva-app://norva.localhost/index.html", 1);
  t.chamadas();
  teste::inicio_falso inicio{"https://hub.norva.com.br/bi", 2};
  t.iniciar(inicio);
  if (caso.confirmada) {
    t.web.fonte = "https://hub.norva.com.br/bi";
    teste::conteudo_falso commit{2, caso.pagina_de_erro};
    t.confirmar(commit);
  }
  t.chamadas();
  teste::fim_falso fim{2, caso.sucesso, caso.estado};
  t.completar(fim);
  const auto chamadas = t.chamadas();
  const auto navegou = std::find(chamadas.begin(), chamadas.end(),
                                 "navegar content norva-app://norva.localhost/index.html?erro=1");
  EXPECT_EQ(navegou != chamadas.end(), caso.vai_para_o_erro);
  EXPECT_THAT(chamadas, ::testing::Contains(contexto(caso.rotulo_da_pagina != nullptr
                                                         ? rotulo_de(caso.rotulo_da_pagina)
                                                         : std::string{"Norva · Sem conexão"})));
}

INSTANTIATE_TEST_SUITE_P(
    casos, fim_de_carga,
    ::testing::Values(
        caso_de_fim{"carregada", true, false, true, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN, false,
                    "https://hub.norva.com.br/bi"},
        // A 404 that the hub answered with a page of its own is a page, not an error.
        caso_de_fim{"resposta_de_erro_com_pagina", true, false, false,
                    COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN, false, "https://hub.norva.com.br/bi"},
        caso_de_fim{"pagina_de_erro_do_runtime", true, true, false,
                    COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT, true, nullptr},
        caso_de_fim{"nome_que_nao_resolve", false, false, false,
                    COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED, true, nullptr},
        // A download ends the navigation without a document: the start page keeps its label.
        caso_de_fim{"download", false, false, false,
                    COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED, false,
                    "norva-app://norva.localhost/index.html"},
        caso_de_fim{"parada", false, false, false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED,
                    false, "norva-app://norva.localhost/index.html"}),
    nome_do_caso<caso_de_fim>);

TEST(fim_de_carga_do_conteudo, a_pagina_de_erro_e_o_endereco_atual_ate_a_inicial_voltar) {
  conteudo t;
  teste::inicio_falso inicio{"https://hub.norva.com.br/", 3};
  t.iniciar(inicio);
  t.web.fonte = "https://hub.norva.com.br/";
  teste::conteudo_falso commit{3, true};
  t.confirmar(commit);
  EXPECT_EQ(t.endereco(), "chrome-error://chromewebdata/");
}

TEST(fim_de_carga_do_conteudo, o_fim_de_uma_navegacao_substituida_ou_cancelada_nao_conta) {
  conteudo t;
  t.carregar("https://hub.norva.com.br/", 1);
  teste::inicio_falso primeira{"https://hub.norva.com.br/a", 2};
  t.iniciar(primeira);
  teste::inicio_falso cancelada{"https://example.com/", 3};
  t.iniciar(cancelada);
  teste::inicio_falso segunda{"https://hub.norva.com.br/b", 4};
  t.iniciar(segunda);
  t.chamadas();
  for (const UINT64 id : {UINT64{2}, UINT64{3}}) {
    teste::fim_falso fim{id, false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED};
    t.completar(fim);
  }
  EXPECT_THAT(t.chamadas(), IsEmpty());
}

TEST(fim_de_carga_do_conteudo, a_saida_no_hub_limpa_os_dados_da_visao) {
  conteudo t;
  t.carregar("https://hub.norva.com.br/entrar?saiu=1", 1);
  EXPECT_THAT(t.falsa.chamadas_de("limpar_dados_de_navegacao"),
              ElementsAre("limpar_dados_de_navegacao content"));
}

TEST(fim_de_carga_do_conteudo, uma_mudanca_no_mesmo_documento_muda_o_endereco_atual) {
  conteudo t;
  t.carregar("https://hub.norva.com.br/", 1);
  t.web.fonte = "https://hub.norva.com.br/#bi";
  teste::mudanca_falsa nova{true};
  ao_mudar_endereco(*t.n, visao::conteudo, &t.web, &nova);
  EXPECT_EQ(t.endereco(), "https://hub.norva.com.br/");
  teste::mudanca_falsa mesma{false};
  ao_mudar_endereco(*t.n, visao::conteudo, &t.web, &mesma);
  EXPECT_EQ(t.endereco(), "https://hub.norva.com.br/#bi");
}

// -- NewWindowRequested and external schemes ----------------------------------------------------

struct caso_de_janela {
  const char* nome;
  const char* endereco;
  bool negada;
  std::vector<std::string> efeitos;
};

class nova_janela : public ::testing::TestWithParam<caso_de_janela> {};

TEST_P(nova_janela, nega_sem_janela_ou_deixa_a_do_runtime) {
  const auto& caso = GetParam();
  conteudo t;
  // The user's click in the hub's top-level document: only the policy decides.
  teste::nova_janela_falsa args{caso.endereco, teste::clique_no_hub()};
  EXPECT_EQ(ao_pedir_nova_janela(*t.n, &args, std::chrono::steady_clock::now()), !caso.negada);
  EXPECT_EQ(args.tratada, caso.negada);
  // An allowed window is the views' to give.
  EXPECT_FALSE(args.janela_dada);
  EXPECT_EQ(efeitos(t.falsa.chamadas), caso.efeitos);
}

INSTANTIATE_TEST_SUITE_P(
    enderecos, nova_janela,
    ::testing::Values(
        caso_de_janela{"hub_abre_no_conteudo",
                       "https://hub.norva.com.br/rotinas",
                       true,
                       {"navegar content https://hub.norva.com.br/rotinas"}},
        caso_de_janela{"login_microsoft", "https://login.microsoftonline.com/", false, {}},
        caso_de_janela{"power_bi", "https://app.powerbi.com/r", false, {}},
        caso_de_janela{"site_de_fora",
                       "https://example.com/",
                       true,
                       {"abrir_no_sistema https://example.com/"}},
        caso_de_janela{"pagina_embutida", "norva-app://norva.localhost/index.html", true, {}},
        caso_de_janela{"dados", "data:text/html,x", true, {}},
        caso_de_janela{"entrada",
                       "norva://sessao?codigo=xyz",
                       true,
                       {"navegar content https://hub.norva.com.br/entrar"}}),
    nome_do_caso<caso_de_janela>);

// -- NewWindowRequested: who asked ----------------------------------------------------------------

// The frame the runtime names (OriginalSourceFrameInfo) and IsUserInitiated: a frame never signs
// the user in or out nor hands anything to the system opener; the hub's top-level document does
// so only after a gesture of the user.
using quadro = teste::origem_da_janela::quadro;

struct caso_de_quem_pediu {
  const char* nome;
  const char* endereco;
  bool do_usuario;
  // Nothing: the runtime names no frame.
  const quadro* de;
  bool negada;
  std::vector<std::string> efeitos;
};

class quem_pediu_a_janela : public ::testing::TestWithParam<caso_de_quem_pediu> {};

TEST_P(quem_pediu_a_janela, so_o_topo_do_hub_com_gesto_entra_sai_ou_abre) {
  const auto& caso = GetParam();
  conteudo t;
  teste::origem_da_janela origem{caso.do_usuario, std::nullopt, std::nullopt};
  if (caso.de != nullptr) {
    origem.de = *caso.de;
  }
  teste::nova_janela_falsa args{caso.endereco, origem};
  EXPECT_EQ(ao_pedir_nova_janela(*t.n, &args, std::chrono::steady_clock::now()), !caso.negada);
  EXPECT_EQ(args.tratada, caso.negada);
  EXPECT_EQ(efeitos(t.falsa.chamadas), caso.efeitos);
}

const quadro topo_do_hub{"", "https://hub.norva.com.br/rotinas",
                         COREWEBVIEW2_FRAME_KIND_MAIN_FRAME};
const quadro iframe_de_fora{"anuncio", "https://intruso.example/", COREWEBVIEW2_FRAME_KIND_IFRAME};
const quadro iframe_do_hub{"", "https://hub.norva.com.br/quadro", COREWEBVIEW2_FRAME_KIND_IFRAME};
const quadro topo_da_microsoft{"", "https://login.microsoftonline.com/",
                               COREWEBVIEW2_FRAME_KIND_MAIN_FRAME};
// A frame that names no kind: its parent says it is not the main frame.
const quadro sem_tipo{"", "https://intruso.example/", COREWEBVIEW2_FRAME_KIND_UNKNOWN};
constexpr const char* codigo = "norva://sessao?codigo=xyz";
constexpr const char* saida = "https://hub.norva.com.br/entrar?saiu=1";

INSTANTIATE_TEST_SUITE_P(
    quadros, quem_pediu_a_janela,
    ::testing::Values(
        caso_de_quem_pediu{
            "codigo_de_um_quadro_sem_gesto", codigo, false, &iframe_de_fora, true, {}},
        caso_de_quem_pediu{
            "codigo_de_um_quadro_com_gesto", codigo, true, &iframe_de_fora, true, {}},
        caso_de_quem_pediu{"codigo_de_um_quadro_do_hub", codigo, true, &iframe_do_hub, true, {}},
        caso_de_quem_pediu{"codigo_de_quadro_sem_tipo", codigo, true, &sem_tipo, true, {}},
        caso_de_quem_pediu{"codigo_sem_quadro_conhecido", codigo, true, nullptr, true, {}},
        caso_de_quem_pediu{"codigo_do_topo_sem_gesto", codigo, false, &topo_do_hub, true, {}},
        caso_de_quem_pediu{
            "codigo_do_topo_de_outra_pagina", codigo, true, &topo_da_microsoft, true, {}},
        caso_de_quem_pediu{"codigo_do_topo_do_hub_com_gesto",
                           codigo,
                           true,
                           &topo_do_hub,
                           true,
                           {"navegar content https://hub.norva.com.br/entrar"}},
        caso_de_quem_pediu{"saida_de_um_quadro", saida, true, &iframe_do_hub, true, {}},
        caso_de_quem_pediu{"saida_do_topo_do_hub",
                           saida,
                           true,
                           &topo_do_hub,
                           true,
                           {std::string{"navegar content "} + saida}},
        caso_de_quem_pediu{
            "fora_de_um_quadro_com_gesto", "mailto:a@b.com", true, &iframe_de_fora, true, {}},
        caso_de_quem_pediu{
            "fora_do_topo_sem_gesto", "https://example.com/", false, &topo_do_hub, true, {}},
        caso_de_quem_pediu{"fora_do_topo_com_gesto",
                           "https://example.com/",
                           true,
                           &topo_da_microsoft,
                           true,
                           {"abrir_no_sistema https://example.com/"}},
        // The policy's own answers stand for the rest, whoever asks.
        caso_de_quem_pediu{"power_bi_de_um_quadro",
                           "https://app.powerbi.com/r",
                           false,
                           &iframe_de_fora,
                           false,
                           {}},
        caso_de_quem_pediu{"hub_de_um_quadro",
                           "https://hub.norva.com.br/bi",
                           false,
                           &iframe_de_fora,
                           true,
                           {"navegar content https://hub.norva.com.br/bi"}}),
    nome_do_caso<caso_de_quem_pediu>);

// Beyond three hand-offs to the system opener within five seconds the rest are dropped; the
// count starts again once the oldest is five seconds old.
TEST(quem_pediu_a_janela, o_abridor_do_sistema_recebe_tres_em_cinco_segundos) {
  using namespace std::chrono_literals;
  conteudo t;
  const auto inicio = std::chrono::steady_clock::now();
  const std::vector<std::chrono::milliseconds> instantes{0ms,    100ms,  200ms, 300ms,
                                                         4900ms, 5000ms, 5100ms};
  for (std::size_t i = 0; i < instantes.size(); ++i) {
    teste::nova_janela_falsa args{"mailto:a" + std::to_string(i) + "@b.com",
                                  teste::clique_no_hub()};
    ao_pedir_nova_janela(*t.n, &args, inicio + instantes[i]);
    EXPECT_TRUE(args.tratada);
  }
  EXPECT_THAT(efeitos(t.falsa.chamadas),
              ElementsAre("abrir_no_sistema mailto:a0@b.com", "abrir_no_sistema mailto:a1@b.com",
                          "abrir_no_sistema mailto:a2@b.com", "abrir_no_sistema mailto:a5@b.com",
                          "abrir_no_sistema mailto:a6@b.com"));
}

TEST(esquema_externo, o_runtime_nunca_lanca_nada_por_conta_propria) {
  teste::esquema_externo_falso args;
  ao_lancar_esquema_externo(&args);
  EXPECT_TRUE(args.cancelado);
}

// -- ProcessFailed --------------------------------------------------------------------------------

struct caso_de_queda {
  const char* nome;
  visao v;
  COREWEBVIEW2_PROCESS_FAILED_KIND tipo;
  std::vector<std::string> efeitos;
  // Only a new environment brings the views back.
  bool navegador_caiu = false;
};

class queda : public ::testing::TestWithParam<caso_de_queda> {};

TEST_P(queda, recupera_a_visao_so_quando_a_pagina_se_perdeu) {
  const auto& caso = GetParam();
  conteudo t;
  teste::queda_falsa args{caso.tipo};
  EXPECT_EQ(ao_falhar_processo(*t.n, caso.v, &args, std::chrono::steady_clock::now()),
            caso.navegador_caiu);
  EXPECT_EQ(t.falsa.chamadas, caso.efeitos);
}

INSTANTIATE_TEST_SUITE_P(
    tipos, queda,
    ::testing::Values(caso_de_queda{"pagina_do_conteudo",
                                    visao::conteudo,
                                    COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED,
                                    {"navegar content norva-app://norva.localhost/index.html"}},
                      caso_de_queda{"conteudo_travado",
                                    visao::conteudo,
                                    COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE,
                                    {"navegar content norva-app://norva.localhost/index.html"}},
                      caso_de_queda{"pagina_da_barra",
                                    visao::barra_de_titulo,
                                    COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED,
                                    {"navegar titlebar norva-app://norva.localhost/titlebar.html"}},
                      caso_de_queda{"quadro",
                                    visao::conteudo,
                                    COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED,
                                    {}},
                      caso_de_queda{"gpu",
                                    visao::conteudo,
                                    COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED,
                                    {}},
                      caso_de_queda{"utilitario",
                                    visao::barra_de_titulo,
                                    COREWEBVIEW2_PROCESS_FAILED_KIND_UTILITY_PROCESS_EXITED,
                                    {}}),
    nome_do_caso<caso_de_queda>);

TEST(queda_do_conteudo, quedas_seguidas_deixam_a_inicial_no_estado_de_erro) {
  conteudo t;
  const auto agora = std::chrono::steady_clock::now();
  for (int i = 0; i < 3; ++i) {
    teste::queda_falsa args{COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED};
    ao_falhar_processo(*t.n, visao::conteudo, &args, agora + std::chrono::seconds{i});
  }
  EXPECT_EQ(t.falsa.chamadas.back(),
            "navegar content norva-app://norva.localhost/index.html?erro=1");
}

// -- WebMessageReceived: who is heard -----------------------------------------------------------

struct caso_de_mensagem {
  const char* nome;
  const char* fonte;
  std::optional<std::string> texto;
  // The call that reached the shell, when one did.
  std::optional<std::string> chamada;
};

class mensagem : public ::testing::TestWithParam<caso_de_mensagem> {};

TEST_P(mensagem, so_uma_pagina_embutida_do_topo_e_ouvida) {
  const auto& caso = GetParam();
  teste::visao_falsa visao{caso.fonte};
  teste::mensagem_falsa args{caso.fonte, caso.texto};
  std::vector<std::string> atendidas;
  ao_receber_mensagem(&visao, &args,
                      [&](const nlohmann::json& chamada) -> resultado<nlohmann::json> {
                        atendidas.push_back(chamada.dump());
                        return nlohmann::json{{"hub_url", "x"}};
                      });
  if (!caso.chamada) {
    EXPECT_THAT(atendidas, IsEmpty());
    EXPECT_THAT(visao.postadas, IsEmpty());
    return;
  }
  EXPECT_THAT(atendidas, ElementsAre(*caso.chamada));
  EXPECT_THAT(visao.postadas,
              ElementsAre(R"({"id":4,"norva":"resposta","ok":true,"valor":{"hub_url":"x"}})"));
}

const std::string chamada =
    R"({"argumentos":{},"nome":"obter_config","tipo":"comando","token":"t"})";
const std::string envelope = R"({"id":4,"chamada":)" + chamada + "}";

INSTANTIATE_TEST_SUITE_P(
    remetentes, mensagem,
    ::testing::Values(
        caso_de_mensagem{"pagina_inicial", "norva-app://norva.localhost/index.html", envelope,
                         chamada},
        caso_de_mensagem{"barra_de_titulo", "norva-app://norva.localhost/titlebar.html", envelope,
                         chamada},
        caso_de_mensagem{"pagina_do_hub", "https://hub.norva.com.br/", envelope, std::nullopt},
        caso_de_mensagem{"pagina_de_fora", "https://example.com/", envelope, std::nullopt},
        caso_de_mensagem{"outra_porta", "http://norva.localhost:8796/index.html", envelope,
                         std::nullopt},
        caso_de_mensagem{"https_no_host_das_paginas", "https://norva.localhost/index.html",
                         envelope, std::nullopt},
        caso_de_mensagem{"http_no_host_das_paginas", "http://norva.localhost/index.html", envelope,
                         std::nullopt},
        caso_de_mensagem{"ponto_final", "norva-app://norva.localhost./index.html", envelope,
                         std::nullopt},
        caso_de_mensagem{"usuario", "norva-app://eu@norva.localhost/index.html", envelope,
                         std::nullopt},
        caso_de_mensagem{"outro_host_do_esquema", "norva-app://outro/index.html", envelope,
                         std::nullopt},
        caso_de_mensagem{"nao_e_texto", "norva-app://norva.localhost/index.html", std::nullopt,
                         std::nullopt},
        caso_de_mensagem{"sem_id", "norva-app://norva.localhost/index.html",
                         R"({"chamada":)" + chamada + "}", std::nullopt},
        caso_de_mensagem{"nao_e_json", "norva-app://norva.localhost/index.html", "{", std::nullopt},
        caso_de_mensagem{"grande_demais", "norva-app://norva.localhost/index.html",
                         R"({"id":4,"chamada":{"x":")" + std::string(3 * 65536, 'x') + R"("}})",
                         std::nullopt}),
    nome_do_caso<caso_de_mensagem>);

// The whole way in, through the shell's gate: the token and the view's own address count too.
TEST(mensagem_pela_ponte, a_porta_da_ponte_ainda_confere_o_token_e_o_endereco_da_visao) {
  struct caso {
    const char* token;
    const char* endereco_da_visao;
    bool ok;
  };
  for (const auto& [token, endereco, ok] :
       {caso{"certo", "norva-app://norva.localhost/index.html", true},
        caso{"errado", "norva-app://norva.localhost/index.html", false},
        caso{"certo", "https://hub.norva.com.br/", false}}) {
    cenario c{origem_das_paginas};
    c.falsa.enderecos[visao::conteudo] = endereco;
    teste::visao_falsa visao{"norva-app://norva.localhost/index.html"};
    const std::string texto = R"({"id":1,"chamada":{"token":")" + std::string{token} +
                              R"(","tipo":"comando","nome":"obter_config"}})";
    teste::mensagem_falsa args{"norva-app://norva.localhost/index.html", texto};
    ao_receber_mensagem(&visao, &args, [&](const nlohmann::json& ch) {
      return atender_chamada_lida(c.app, visao::conteudo, "certo", ch);
    });
    ASSERT_EQ(visao.postadas.size(), 1U);
    const auto resposta = nlohmann::json::parse(visao.postadas[0]);
    EXPECT_EQ(resposta["ok"], ok) << token << " " << endereco;
    EXPECT_EQ(resposta["id"], 1);
    if (ok) {
      EXPECT_EQ(resposta["valor"]["hub_url"], "https://hub.norva.com.br");
    } else {
      EXPECT_TRUE(resposta["erro"].is_string());
    }
  }
}

TEST(evento_da_ponte, chega_a_pagina_como_mensagem_do_programa) {
  EXPECT_EQ(
      nlohmann::json::parse(mensagem_de_evento("norva-contexto", R"("Norva · BI")")),
      (nlohmann::json{{"norva", "evento"}, {"evento", "norva-contexto"}, {"carga", "Norva · BI"}}));
}

// -- WebResourceRequested: the embedded pages ----------------------------------------------------

struct caso_de_recurso {
  const char* nome;
  const char* endereco;
  int status;
  const char* tipo;
  bool com_politica;
  const char* corpo;
};

class recurso : public ::testing::TestWithParam<caso_de_recurso> {};

TEST_P(recurso, serve_a_tabela_e_nada_mais) {
  const auto& caso = GetParam();
  teste::ambiente_falso ambiente;
  teste::recurso_falso args{caso.endereco};
  ao_pedir_recurso(&ambiente, &args,
                   [](std::string_view caminho) -> std::optional<std::string_view> {
                     if (caminho == "/index.html") {
                       return "<!doctype html>inicial";
                     }
                     if (caminho == "/main.js") {
                       return "main();";
                     }
                     return std::nullopt;
                   });
  ASSERT_NE(args.resposta, nullptr);
  EXPECT_EQ(args.resposta->status, caso.status);
  EXPECT_EQ(args.resposta->corpo, caso.corpo);
  EXPECT_THAT(args.resposta->cabecalhos,
              ::testing::StartsWith(std::string{"Content-Type: "} + caso.tipo));
  EXPECT_EQ(args.resposta->cabecalhos.find("Content-Security-Policy: " +
                                           std::string{manifesto::politica_de_conteudo}) !=
                std::string::npos,
            caso.com_politica);
}

INSTANTIATE_TEST_SUITE_P(
    enderecos, recurso,
    ::testing::Values(
        caso_de_recurso{"pagina", "norva-app://norva.localhost/index.html?erro=1", 200,
                        "text/html; charset=utf-8", true, "<!doctype html>inicial"},
        caso_de_recurso{"script", "norva-app://norva.localhost/main.js", 200,
                        "text/javascript; charset=utf-8", false, "main();"},
        caso_de_recurso{"fora_da_tabela", "norva-app://norva.localhost/ponte.js", 404,
                        "text/plain; charset=utf-8", false, "Não encontrado"},
        caso_de_recurso{"caminho_que_sobe", "norva-app://norva.localhost/assets/../index.html%2e",
                        404, "text/plain; charset=utf-8", false, "Não encontrado"},
        caso_de_recurso{"outra_porta", "http://norva.localhost:81/index.html", 404,
                        "text/plain; charset=utf-8", false, "Não encontrado"},
        caso_de_recurso{"com_usuario", "http://eu@norva.localhost/index.html", 404,
                        "text/plain; charset=utf-8", false, "Não encontrado"},
        caso_de_recurso{"esquema_em_outra_porta", "norva-app://norva.localhost:81/index.html", 404,
                        "text/plain; charset=utf-8", false, "Não encontrado"},
        caso_de_recurso{"esquema_com_usuario", "norva-app://eu@norva.localhost/index.html", 404,
                        "text/plain; charset=utf-8", false, "Não encontrado"},
        caso_de_recurso{"esquema_com_ponto_final", "norva-app://norva.localhost./index.html", 404,
                        "text/plain; charset=utf-8", false, "Não encontrado"},
        caso_de_recurso{"outro_host_do_esquema", "norva-app://outro/index.html", 404,
                        "text/plain; charset=utf-8", false, "Não encontrado"},
        caso_de_recurso{"pagina_por_http", "http://norva.localhost/index.html", 404,
                        "text/plain; charset=utf-8", false, "Não encontrado"}),
    nome_do_caso<caso_de_recurso>);

// A request of the pages' scheme that no answer is given for fails in the runtime: every one,
// even one that cannot be read, gets our 404.
TEST(recurso_ilegivel, recebe_404_e_nao_segue_para_a_rede) {
  for (const bool sem_pedido : {true, false}) {
    SCOPED_TRACE(sem_pedido ? "sem pedido" : "sem endereco");
    teste::ambiente_falso ambiente;
    teste::recurso_falso args{"norva-app://norva.localhost/index.html"};
    args.sem_pedido = sem_pedido;
    args.pedido.sem_uri = !sem_pedido;
    ao_pedir_recurso(&ambiente, &args, [](std::string_view) -> std::optional<std::string_view> {
      return "<!doctype html>inicial";
    });
    ASSERT_NE(args.resposta, nullptr);
    EXPECT_EQ(args.resposta->status, 404);
  }
}

// -- Scripts, navigation and clearing ------------------------------------------------------------

TEST(operacoes, navegar_entrega_o_endereco_ao_runtime) {
  teste::visao_falsa visao;
  ASSERT_TRUE(navegar(&visao, "norva-app://norva.localhost/index.html?erro=1").ok());
  ASSERT_TRUE(navegar(&visao, "https://hub.norva.com.br/entrar").ok());
  EXPECT_THAT(visao.navegacoes, ElementsAre("norva-app://norva.localhost/index.html?erro=1",
                                            "https://hub.norva.com.br/entrar"));
}

TEST(operacoes, executar_script_entrega_o_texto_inteiro) {
  teste::visao_falsa visao;
  ASSERT_TRUE(executar_script(&visao, "window.history.back(); // ç").ok());
  EXPECT_THAT(visao.scripts, ElementsAre("window.history.back(); // ç"));
  // In the page's own world, at once.
  EXPECT_THAT(visao.devtools, IsEmpty());
}

TEST(operacoes, limpar_passa_pelo_perfil_da_visao) {
  teste::visao_falsa com_perfil;
  limpar_dados_de_navegacao(&com_perfil);
  EXPECT_EQ(com_perfil.perfil.limpezas, 1);
  teste::visao_falsa sem_perfil;
  sem_perfil.com_perfil = false;
  limpar_dados_de_navegacao(&sem_perfil);
  EXPECT_EQ(sem_perfil.perfil.limpezas, 0);
}

// -- Scripts in a world of their own, through the DevTools protocol -----------------------------

// The methods that the view was asked, in order.
std::vector<std::string> metodos(const teste::visao_falsa& visao) {
  std::vector<std::string> nomes;
  for (const auto& pedido : visao.devtools) {
    nomes.push_back(pedido.metodo);
  }
  return nomes;
}

// The parameters as the protocol reads them.
nlohmann::json parametros(const teste::chamada_do_devtools& pedido) {
  return nlohmann::json::parse(pedido.parametros);
}

// A top-level frame with a child, and a world made in it, as the runtime answers them.
const std::string arvore_de_quadros =
    R"({"frameTree":{"frame":{"id":"QUADRO-1","loaderId":"C1","url":"https://hub.norva.com.br/entrar"},)"
    R"("childFrames":[{"frame":{"id":"QUADRO-2","parentId":"QUADRO-1","url":"about:blank"}}]}})";
const std::string mundo_criado = R"({"executionContextId":42})";

struct caso_de_script_isolado {
  std::string nome;
  std::string script;
};

class script_isolado : public ::testing::TestWithParam<caso_de_script_isolado> {};

TEST_P(script_isolado, cria_um_mundo_no_quadro_principal_e_avalia_o_texto_inteiro_nele) {
  const auto& caso = GetParam();
  teste::visao_falsa visao;
  ASSERT_TRUE(executar_script_isolado(&visao, caso.script).ok());
  // Each step waits for the last one's answer.
  ASSERT_THAT(metodos(visao), ElementsAre("Page.getFrameTree"));
  EXPECT_EQ(parametros(visao.devtools[0]), nlohmann::json::object());
  ASSERT_TRUE(visao.responder(S_OK, arvore_de_quadros));
  ASSERT_THAT(metodos(visao), ElementsAre("Page.getFrameTree", "Page.createIsolatedWorld"));
  // The top-level frame, the world's name, and no universal access.
  EXPECT_EQ(parametros(visao.devtools[1]),
            (nlohmann::json{{"frameId", "QUADRO-1"}, {"worldName", "norva-isolado"}}));
  ASSERT_TRUE(visao.responder(S_OK, mundo_criado));
  ASSERT_THAT(metodos(visao),
              ElementsAre("Page.getFrameTree", "Page.createIsolatedWorld", "Runtime.evaluate"));
  EXPECT_EQ(parametros(visao.devtools[2]),
            (nlohmann::json{{"expression", caso.script}, {"contextId", 42}}));
  ASSERT_TRUE(visao.responder(S_OK, R"({"result":{"type":"object","className":"Promise"}})"));
  EXPECT_EQ(visao.devtools.size(), 3U);
  // Never in the page's own world.
  EXPECT_THAT(visao.scripts, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    textos, script_isolado,
    ::testing::Values(
        caso_de_script_isolado{"simples", "1 + 1"},
        caso_de_script_isolado{"aspas_e_barras",
                               R"(a = "x\"y" + 'z\\' + "\u0041" + `\${b}`; // "\)"},
        caso_de_script_isolado{"fim_de_script", "s = '</script><script>alert(1)</script>';"},
        caso_de_script_isolado{"separadores_de_linha", "s = '\u2028\u2029' + '\\u2028';"},
        caso_de_script_isolado{"nao_ascii", "m = 'Não foi possível · 日本語 · 😀';"},
        caso_de_script_isolado{"controles_e_nulo", std::string("a\n\tb\r\x01 = '\0';\n\0x", 16)},
        caso_de_script_isolado{
            "script_de_sessao",
            montar_script_de_sessao("co\"d\\i</script>\u2028ç", std::nullopt, *url::parse(hub))
                .value_or("")}),
    nome_do_caso<caso_de_script_isolado>);

struct resposta_do_runtime {
  HRESULT erro;
  // Absent: a null text.
  std::optional<std::string> texto;
};

struct caso_de_cadeia_interrompida {
  const char* nome;
  std::vector<resposta_do_runtime> respostas;
  // What the view was asked: nothing after the answer that ended the chain.
  std::vector<std::string> metodos;
};

class cadeia_interrompida : public ::testing::TestWithParam<caso_de_cadeia_interrompida> {};

TEST_P(cadeia_interrompida, um_passo_que_falha_encerra_a_cadeia_sem_avaliar) {
  const auto& caso = GetParam();
  teste::visao_falsa visao;
  ASSERT_TRUE(executar_script_isolado(&visao, "fetch('/app/sessao')").ok());
  for (const auto& [erro, texto] : caso.respostas) {
    ASSERT_TRUE(visao.responder(erro, texto));
  }
  EXPECT_EQ(metodos(visao), caso.metodos);
  EXPECT_THAT(visao.sem_resposta, IsEmpty());
  // Nor does it fall back on the page's own world.
  EXPECT_THAT(visao.scripts, IsEmpty());
}

const std::vector<std::string> so_a_arvore = {"Page.getFrameTree"};
const std::vector<std::string> ate_o_mundo = {"Page.getFrameTree", "Page.createIsolatedWorld"};
const resposta_do_runtime arvore_certa{S_OK, arvore_de_quadros};

INSTANTIATE_TEST_SUITE_P(
    respostas, cadeia_interrompida,
    ::testing::Values(
        // The frame tree.
        caso_de_cadeia_interrompida{"arvore_com_erro", {{E_FAIL, arvore_de_quadros}}, so_a_arvore},
        caso_de_cadeia_interrompida{"arvore_sem_texto", {{S_OK, std::nullopt}}, so_a_arvore},
        caso_de_cadeia_interrompida{
            "arvore_que_nao_e_json", {{S_OK, R"({"frameTree":{"frame":{"id":"Q")"}}, so_a_arvore},
        caso_de_cadeia_interrompida{
            "arvore_que_nao_e_objeto", {{S_OK, R"(["QUADRO-1"])"}}, so_a_arvore},
        caso_de_cadeia_interrompida{"sem_arvore", {{S_OK, "{}"}}, so_a_arvore},
        caso_de_cadeia_interrompida{
            "arvore_sem_quadro", {{S_OK, R"({"frameTree":{"childFrames":[]}})"}}, so_a_arvore},
        caso_de_cadeia_interrompida{"quadro_que_nao_e_objeto",
                                    {{S_OK, R"({"frameTree":{"frame":"QUADRO-1"}})"}},
                                    so_a_arvore},
        caso_de_cadeia_interrompida{
            "quadro_sem_id",
            {{S_OK, R"({"frameTree":{"frame":{"url":"https://hub.norva.com.br/"}}})"}},
            so_a_arvore},
        caso_de_cadeia_interrompida{
            "id_numerico", {{S_OK, R"({"frameTree":{"frame":{"id":1}}})"}}, so_a_arvore},
        caso_de_cadeia_interrompida{
            "id_vazio", {{S_OK, R"({"frameTree":{"frame":{"id":""}}})"}}, so_a_arvore},
        caso_de_cadeia_interrompida{
            "erro_do_protocolo_na_arvore",
            {{S_OK, R"({"code":-32601,"message":"'Page.getFrameTree' wasn't found"})"}},
            so_a_arvore},
        // The world.
        caso_de_cadeia_interrompida{
            "mundo_com_erro", {arvore_certa, {E_FAIL, mundo_criado}}, ate_o_mundo},
        caso_de_cadeia_interrompida{
            "mundo_sem_texto", {arvore_certa, {S_OK, std::nullopt}}, ate_o_mundo},
        caso_de_cadeia_interrompida{"mundo_que_nao_e_json",
                                    {arvore_certa, {S_OK, R"({"executionContextId":)"}},
                                    ate_o_mundo},
        caso_de_cadeia_interrompida{
            "mundo_sem_contexto", {arvore_certa, {S_OK, "{}"}}, ate_o_mundo},
        caso_de_cadeia_interrompida{"contexto_em_texto",
                                    {arvore_certa, {S_OK, R"({"executionContextId":"42"})"}},
                                    ate_o_mundo},
        caso_de_cadeia_interrompida{"contexto_fracionario",
                                    {arvore_certa, {S_OK, R"({"executionContextId":42.5})"}},
                                    ate_o_mundo},
        caso_de_cadeia_interrompida{"contexto_booleano",
                                    {arvore_certa, {S_OK, R"({"executionContextId":true})"}},
                                    ate_o_mundo},
        caso_de_cadeia_interrompida{
            "contexto_nulo", {arvore_certa, {S_OK, R"({"executionContextId":null})"}}, ate_o_mundo},
        caso_de_cadeia_interrompida{
            "quadro_que_se_foi",
            {arvore_certa, {E_FAIL, R"({"code":-32000,"message":"No frame for given id found"})"}},
            ate_o_mundo},
        // The evaluation itself: nothing follows it, and nothing is tried again.
        caso_de_cadeia_interrompida{
            "avaliacao_com_erro",
            {arvore_certa, {S_OK, mundo_criado}, {E_FAIL, std::nullopt}},
            {"Page.getFrameTree", "Page.createIsolatedWorld", "Runtime.evaluate"}}),
    nome_do_caso<caso_de_cadeia_interrompida>);

TEST(script_isolado_recusado, uma_chamada_recusada_encerra_a_cadeia_e_so_a_primeira_e_relatada) {
  struct caso {
    const char* nome;
    // Answers given before the view starts refusing.
    std::vector<std::string> antes;
    bool relatado;
    std::vector<std::string> metodos;
  };
  for (const auto& [nome, antes, relatado, esperados] :
       {caso{"arvore", {}, true, so_a_arvore},
        caso{"mundo", {arvore_de_quadros}, false, ate_o_mundo},
        caso{"avaliacao",
             {arvore_de_quadros, mundo_criado},
             false,
             {"Page.getFrameTree", "Page.createIsolatedWorld", "Runtime.evaluate"}}}) {
    SCOPED_TRACE(nome);
    teste::visao_falsa visao;
    if (antes.empty()) {
      visao.recusa_do_devtools = E_FAIL;
    }
    const feito r = executar_script_isolado(&visao, "1");
    for (std::size_t i = 0; i < antes.size(); ++i) {
      if (i + 1 == antes.size()) {
        visao.recusa_do_devtools = E_FAIL;
      }
      ASSERT_TRUE(visao.responder(S_OK, antes[i]));
    }
    EXPECT_EQ(!r.ok(), relatado);
    EXPECT_EQ(metodos(visao), esperados);
    EXPECT_THAT(visao.sem_resposta, IsEmpty());
    EXPECT_THAT(visao.scripts, IsEmpty());
  }
}

TEST(script_isolado_recusado, um_texto_que_nao_e_utf8_nao_vai_a_lugar_nenhum) {
  teste::visao_falsa visao;
  EXPECT_FALSE(executar_script_isolado(&visao, "s = '\xff\xfe';").ok());
  EXPECT_THAT(visao.devtools, IsEmpty());
  EXPECT_THAT(visao.scripts, IsEmpty());
}

}  // namespace
}  // namespace norva::windows
