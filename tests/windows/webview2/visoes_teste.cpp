// The WebView2 views' wiring, over a fake runtime that answers when the test says: the
// environment, both controllers and their settings, the document-created scripts, navigations
// asked before a view is ready, and the recovery after a process died.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <map>
#include <thread>

#include "../../apoio/plataforma_falsa.h"
#include "comandos/configuracao_da_pagina.h"
#include "falsos.h"
#include "identidade.h"
#include "manifesto.h"
#include "nucleo_interno.h"
#include "plataforma/windows/adiamento.h"
#include "plataforma/windows/com.h"
#include "plataforma/windows/janela_avulsa.h"
#include "plataforma/windows/medidas.h"
#include "plataforma/windows/paginas.h"
#include "plataforma/windows/visoes_webview2.h"

namespace norva::windows {
namespace {

using ::norva::teste::plataforma_falsa;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr wchar_t pasta_de_dados[] = L"C:\\dados\\EBWebView";

// The main window's views over a fake runtime, their events going to a core over the recording
// double of the toolkit, whose views are these.
class janela_de_visoes {
 public:
  // First, so that it outlives every fake and reports what the program did against it.
  teste::runtime_falso runtime;
  janela_de_visoes() {
    // The program's UI thread is an STA before anything touches COM; so is the test's.
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    auto& s = falsa.plataforma;
    s.tem_visao = [this](visao v) { return visoes->existe(v); };
    s.navegar = [this](visao v, std::string_view endereco) { return visoes->navegar(v, endereco); };
    s.executar_script = [this](visao v, std::string_view script) {
      return visoes->executar_script(v, script);
    };
    s.executar_script_isolado = [this](visao v, std::string_view script) {
      return visoes->executar_script_isolado(v, script);
    };
    // The system opener as the program's: ShellExecuteW runs a message loop of its own, so it
    // goes through the same posting, and here pumps as it would.
    s.abrir_no_sistema = abrir_depois([this, registrar = s.abrir_no_sistema](std::string_view e) {
      const feito aberto = registrar(e);
      runtime.bombear();
      return aberto;
    });
    n = criar_nucleo(
        "https://hub.norva.com.br",
        [this] { return std::optional<std::string>{"tok-" + std::to_string(++tokens)}; },
        partida_das_visoes::juntas);
    ligar_plataforma(*n, falsa.plataforma);
    visoes = criar_visoes_webview2(
        [this](PCWSTR, PCWSTR pasta, ICoreWebView2EnvironmentOptions* opcoes,
               ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* fim) {
          if (const HRESULT apartamento = teste::apartamento_do_chamador(); FAILED(apartamento)) {
            return apartamento;
          }
          if (!runtime.da_thread_certa("CreateCoreWebView2EnvironmentWithOptions")) {
            return RPC_E_WRONG_THREAD;
          }
          auto registros = teste::registros_do_ambiente(opcoes);
          if (const HRESULT lista = teste::conferir_registros(registros); FAILED(lista)) {
            return lista;
          }
          pastas.emplace_back(pasta != nullptr ? pasta : L"");
          com_opcoes.push_back(opcoes != nullptr);
          esquemas_pedidos.push_back(std::move(registros));
          fim->AddRef();
          ambientes_pedidos.push_back(fim);
          return S_OK;
        },
        std::wstring{pasta_de_dados},
        [this](std::string_view caminho) {
          const auto achada = paginas.find(caminho);
          return achada == paginas.end() ? std::nullopt
                                         : std::optional<std::string_view>{achada->second};
        });
  }
  janela_de_visoes(const janela_de_visoes&) = delete;
  janela_de_visoes& operator=(const janela_de_visoes&) = delete;
  // As the program ends: the views closed, then let go.
  ~janela_de_visoes() {
    visoes->destruir();
    visoes.reset();
    for (auto* fim : ambientes_pedidos) {
      fim->Release();
    }
    ::CoUninitialize();
  }

  // Creates the views, as the main window does; they load the core's first pages.
  void abrir() {
    avisos_da_janela avisos;
    avisos.ao_ficar_pronta = [this](visao v) { prontas.push_back(v); };
    avisos.ao_falhar = [this](std::string_view d) { falhas.emplace_back(d); };
    ASSERT_TRUE(visoes->criar(nullptr, *n, avisos).ok());
  }

  // The runtime's answers, in the order it gives them.
  void criar_ambientes() {
    while (!ambientes_pedidos.empty()) {
      auto* fim = ambientes_pedidos.front();
      ambientes_pedidos.pop_front();
      auto* novo = &ambientes.emplace_back();
      novo->esquemas = std::move(esquemas_pedidos.front());
      esquemas_pedidos.pop_front();
      runtime.postar([fim, novo] {
        fim->Invoke(S_OK, novo);
        fim->Release();
      });
    }
    runtime.bombear();
  }
  void criar_controladores() {
    for (auto& a : ambientes) {
      a.criar_controladores();
    }
  }
  void responder_scripts() {
    for (auto& a : ambientes) {
      for (auto& controlador : a.controladores) {
        controlador.web.responder_scripts();
      }
    }
  }
  void responder() {
    criar_ambientes();
    criar_controladores();
    responder_scripts();
  }

  // The newest environment's controller of each view: the content view's is asked for first.
  teste::controlador_falso& controlador(visao v) {
    return ambientes.back().controladores.at(v == visao::conteudo ? 0 : 1);
  }
  teste::visao_falsa& web(visao v) { return controlador(v).web; }
  [[nodiscard]] std::string token(visao v) const { return token_da_visao(*n, v); }
  [[nodiscard]] std::optional<std::string> endereco(visao v) const { return endereco_atual(*n, v); }

  // The bridge's template with every mark, and the two scripts that go in or beside it.
  std::map<std::string, std::string, std::less<>> paginas{
      {"/ponte-webview2.js",
       "ponte(__NORVA_ORIGEM_DAS_PAGINAS__, __NORVA_TOKEN__);/* __NORVA_PONTE__ */"},
      {"/ponte.js", "pontejs();"},
      {"/init-conteudo.js", "inicio();"},
      {"/index.html", "<p>inicial</p>"}};
  std::vector<std::wstring> pastas;
  std::vector<bool> com_opcoes;
  std::deque<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler*> ambientes_pedidos;
  // The schemes each environment asked for is created with, read as the runtime reads them.
  std::deque<std::vector<teste::esquema_registrado>> esquemas_pedidos;
  // Stable addresses: each is handed out by pointer.
  std::deque<teste::ambiente_falso> ambientes;
  plataforma_falsa falsa{origem_das_paginas};
  int tokens = 0;
  ponteiro_de_nucleo n;
  std::vector<visao> prontas;
  std::vector<std::string> falhas;
  // Last, so that it lets the fakes go before they go.
  std::unique_ptr<par_de_visoes> visoes;
};

// A case of a table is printed by its name.
template <class Caso>
requires requires(const Caso& c) { c.nome; }
void PrintTo(const Caso& caso, std::ostream* saida) { *saida << caso.nome; }

std::string ponte_esperada(const std::string& token) {
  return "ponte(" + nlohmann::json(origem_das_paginas.origem()).dump() + ", " +
         nlohmann::json(token).dump() + ");pontejs();";
}

// -- Start-up --------------------------------------------------------------------------------

TEST(inicio_das_visoes, um_ambiente_na_pasta_de_dados_e_dois_controladores_mostrados_no_lugar) {
  janela_de_visoes j;
  const RECT lugar{0, 0, 1280, 40};
  j.visoes->posicionar(visao::barra_de_titulo, lugar);
  j.abrir();
  EXPECT_THAT(j.pastas, ElementsAre(pasta_de_dados));
  EXPECT_THAT(j.com_opcoes, ElementsAre(true));
  j.criar_ambientes();
  ASSERT_EQ(j.ambientes.size(), 1U);
  EXPECT_EQ(j.ambientes.back().controladores_pedidos.size(), 2U);
  j.criar_controladores();
  for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
    EXPECT_TRUE(j.controlador(v).visivel);
    EXPECT_THAT(j.web(v).filtros, ElementsAre("norva-app:* todos de todas as fontes"));
    EXPECT_EQ(j.web(v).ao_falhar.size(), 1U);
    EXPECT_EQ(j.web(v).ao_pedir_recurso.size(), 1U);
  }
  // What was placed before the controller came is where it comes.
  ASSERT_TRUE(j.controlador(visao::barra_de_titulo).limites.has_value());
  EXPECT_TRUE(::EqualRect(&*j.controlador(visao::barra_de_titulo).limites, &lugar));
  EXPECT_FALSE(j.controlador(visao::conteudo).limites.has_value());
  EXPECT_THAT(j.falhas, IsEmpty());
}

TEST(inicio_das_visoes, os_scripts_do_documento_vem_antes_da_primeira_navegacao_que_sai_uma_vez) {
  janela_de_visoes j;
  j.abrir();
  j.criar_ambientes();
  j.criar_controladores();
  // Scripts added, unanswered: not ready, and the pages asked for still wait.
  EXPECT_THAT(j.web(visao::barra_de_titulo).documento_criado,
              ElementsAre(ponte_esperada(j.token(visao::barra_de_titulo))));
  // The start page's configuration, for the embedded origin's top-level document only.
  const std::string configuracao =
      "if(window===window.top&&window.location.origin===\"" + origem_das_paginas.origem() + "\"){" +
      script_de_configuracao(j.n->estado, sistema_da_casca::windows) + "}";
  EXPECT_THAT(j.web(visao::conteudo).documento_criado,
              ElementsAre("inicio();", configuracao, ponte_esperada(j.token(visao::conteudo))));
  EXPECT_NE(configuracao.find("DESKTOP · WINDOWS"), std::string::npos);
  for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
    EXPECT_FALSE(j.visoes->existe(v));
    EXPECT_THAT(j.web(v).navegacoes, IsEmpty());
  }
  j.responder_scripts();
  EXPECT_THAT(j.prontas, ElementsAre(visao::conteudo, visao::barra_de_titulo));
  EXPECT_THAT(j.web(visao::barra_de_titulo).ordem,
              ElementsAre("script", "navegar " + origem_das_paginas.pagina_da_barra()));
  EXPECT_THAT(
      j.web(visao::conteudo).ordem,
      ElementsAre("script", "script", "script", "navegar " + origem_das_paginas.pagina_inicial()));
  // The content view takes the keys from the start; the bar does not.
  EXPECT_EQ(j.controlador(visao::conteudo).focos, 1);
  EXPECT_EQ(j.controlador(visao::barra_de_titulo).focos, 0);
  // Once ready, a navigation goes out at once.
  ASSERT_TRUE(j.visoes->navegar(visao::conteudo, "https://hub.norva.com.br/").ok());
  EXPECT_THAT(j.web(visao::conteudo).navegacoes,
              ElementsAre(origem_das_paginas.pagina_inicial(), "https://hub.norva.com.br/"));
}

TEST(inicio_das_visoes, as_paginas_embutidas_saem_do_leitor_dado) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  teste::recurso_falso pedido{"norva-app://norva.localhost/index.html"};
  j.web(visao::conteudo).disparar(j.web(visao::conteudo).ao_pedir_recurso, &pedido);
  ASSERT_NE(pedido.resposta, nullptr);
  EXPECT_EQ(pedido.resposta->status, 200);
  EXPECT_EQ(pedido.resposta->corpo, "<p>inicial</p>");
}

struct caso_de_ajustes {
  const char* nome;
  visao v;
  std::optional<bool> menus_de_contexto;
  std::optional<bool> zoom;
  std::optional<bool> teclas_do_navegador;
  bool com_agente;
};

class ajustes : public ::testing::TestWithParam<caso_de_ajustes> {};

TEST_P(ajustes, cada_visao_recebe_os_seus) {
  const auto& caso = GetParam();
  janela_de_visoes j;
  j.abrir();
  j.responder();
  const auto& a = j.web(caso.v).ajustes;
  EXPECT_EQ(a.barra_de_status, std::optional<bool>{false});
  EXPECT_EQ(a.menus_de_contexto, caso.menus_de_contexto);
  EXPECT_EQ(a.zoom, caso.zoom);
  EXPECT_EQ(a.teclas_do_navegador, caso.teclas_do_navegador);
  ASSERT_EQ(a.agente.has_value(), caso.com_agente);
  if (caso.com_agente) {
    EXPECT_THAT(*a.agente, ::testing::StartsWith("Mozilla/5.0 (Windows NT 10.0; Win64; x64) "));
    EXPECT_THAT(*a.agente, ::testing::EndsWith(std::string{identidade::sufixo_do_agente}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    visoes, ajustes,
    ::testing::Values(caso_de_ajustes{"barra", visao::barra_de_titulo, false, false, false, false},
                      caso_de_ajustes{"conteudo", visao::conteudo, std::nullopt, std::nullopt,
                                      std::nullopt, true}),
    [](const auto& caso) { return std::string{caso.param.nome}; });

// -- Focus and the window's moves ------------------------------------------------------------

// Reference of ICoreWebView2Controller: the keyboard goes into a view only through MoveFocus, and
// the runtime places its popups anew when told that the host window moved.
TEST(foco_e_movimento, o_foco_vai_a_visao_pronta_e_o_movimento_as_duas) {
  janela_de_visoes j;
  j.abrir();
  // Before its view is ready there is nothing to take it.
  j.visoes->focar(visao::conteudo);
  j.visoes->avisar_movimento();
  j.criar_ambientes();
  j.criar_controladores();
  j.visoes->focar(visao::conteudo);
  EXPECT_EQ(j.controlador(visao::conteudo).focos, 0);
  j.responder_scripts();
  const int ao_ficar_pronta = j.controlador(visao::conteudo).focos;
  j.visoes->focar(visao::conteudo);
  EXPECT_EQ(j.controlador(visao::conteudo).focos, ao_ficar_pronta + 1);
  EXPECT_EQ(j.controlador(visao::barra_de_titulo).focos, 0);
  j.visoes->avisar_movimento();
  j.visoes->avisar_movimento();
  EXPECT_EQ(j.controlador(visao::conteudo).posicoes_avisadas, 2);
  EXPECT_EQ(j.controlador(visao::barra_de_titulo).posicoes_avisadas, 2);
}

// -- Background before the page paints ------------------------------------------------------

constexpr unsigned opaca(unsigned rgb) { return 0xff000000U | rgb; }

// Until its page paints, each view shows its page's colour, never the engine's white; the content
// view gives a page that is not embedded the white that such a page expects under it.
TEST(fundo_das_visoes, cada_visao_na_cor_da_sua_pagina_e_o_conteudo_branco_fora_delas) {
  janela_de_visoes j;
  j.abrir();
  j.criar_ambientes();
  j.criar_controladores();
  // Before the first page: the view must not show white while its scripts are added.
  EXPECT_THAT(j.controlador(visao::barra_de_titulo).fundos,
              ElementsAre(opaca(manifesto::cor_de_fundo_da_barra)));
  EXPECT_THAT(j.controlador(visao::conteudo).fundos,
              ElementsAre(opaca(manifesto::cor_de_fundo_da_pagina_inicial)));
  j.responder_scripts();
  struct documento {
    const char* endereco;
    unsigned fundo;
  };
  const documento documentos[] = {
      {"https://hub.norva.com.br/", opaca(0xffffff)},
      {"norva-app://norva.localhost/index.html?erro=1",
       opaca(manifesto::cor_de_fundo_da_pagina_inicial)},
      {"https://login.microsoftonline.com/", opaca(0xffffff)},
      {"http://norva.localhost.exemplo.com/index.html", opaca(0xffffff)},
  };
  auto& conteudo = j.controlador(visao::conteudo);
  UINT64 id = 1;
  for (const auto& d : documentos) {
    SCOPED_TRACE(d.endereco);
    conteudo.web.fonte = d.endereco;
    teste::conteudo_falso carregando{id++, false};
    conteudo.web.disparar(conteudo.web.ao_carregar, &carregando);
    ASSERT_FALSE(conteudo.fundos.empty());
    EXPECT_EQ(conteudo.fundos.back(), d.fundo);
  }
  // The bar's colour never changes with what the content view shows.
  EXPECT_EQ(j.controlador(visao::barra_de_titulo).fundos.size(), 1U);
}

// -- A process that died ---------------------------------------------------------------------

struct caso_de_queda {
  const char* nome;
  visao v;
  COREWEBVIEW2_PROCESS_FAILED_KIND tipo;
  // The browser process: a new environment and new controllers.
  bool recria;
  // What each view loads once it can.
  std::vector<std::string> paginas_da_barra;
  std::vector<std::string> paginas_do_conteudo;
};

class queda_de_processo : public ::testing::TestWithParam<caso_de_queda> {};

TEST_P(queda_de_processo, cada_visao_perdida_carrega_a_pagina_que_a_recupera_quando_pode) {
  const auto& caso = GetParam();
  janela_de_visoes j;
  j.abrir();
  j.responder();
  // The bar's first page has its label: only a recovered one needs it again.
  teste::fim_falso carregada{1, true};
  j.web(visao::barra_de_titulo).disparar(j.web(visao::barra_de_titulo).ao_completar, &carregada);
  const std::size_t navegacoes_antes_barra = j.web(visao::barra_de_titulo).navegacoes.size();
  const std::size_t navegacoes_antes_conteudo = j.web(visao::conteudo).navegacoes.size();
  j.falsa.chamadas.clear();

  teste::queda_falsa queda{caso.tipo};
  auto& antigo = j.ambientes.back();
  antigo.controladores[caso.v == visao::conteudo ? 0 : 1].web.disparar(
      antigo.controladores[caso.v == visao::conteudo ? 0 : 1].web.ao_falhar, &queda);
  if (caso.recria) {
    // Both views report the browser process; the second changes nothing.
    const std::size_t outra = caso.v == visao::conteudo ? 1 : 0;
    antigo.controladores[outra].web.disparar(antigo.controladores[outra].web.ao_falhar, &queda);
    EXPECT_TRUE(antigo.controladores[0].fechado);
    EXPECT_TRUE(antigo.controladores[1].fechado);
    EXPECT_EQ(j.pastas.size(), 2U);
    j.responder();
    ASSERT_EQ(j.ambientes.size(), 2U);
    ASSERT_EQ(j.ambientes.back().controladores.size(), 2U);
  }
  EXPECT_EQ(j.ambientes.size(), caso.recria ? 2U : 1U);
  const auto depois = [&j](visao v, std::size_t antes) {
    const auto& n = j.web(v).navegacoes;
    return std::vector<std::string>(n.begin() + static_cast<std::ptrdiff_t>(antes), n.end());
  };
  EXPECT_EQ(depois(visao::barra_de_titulo, caso.recria ? 0 : navegacoes_antes_barra),
            caso.paginas_da_barra);
  EXPECT_EQ(depois(visao::conteudo, caso.recria ? 0 : navegacoes_antes_conteudo),
            caso.paginas_do_conteudo);
  // A reloaded bar gets its label back once its page has loaded (the content view's own load
  // gives it too, so only the bar's case says anything).
  if (!caso.paginas_da_barra.empty()) {
    EXPECT_THAT(j.web(visao::barra_de_titulo).eventos,
                ::testing::Contains("NavigationCompleted ok"));
    EXPECT_FALSE(j.falsa.chamadas_de("transmitir norva-contexto").empty());
  }
  EXPECT_THAT(j.falhas, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    tipos, queda_de_processo,
    ::testing::Values(caso_de_queda{"pagina_da_barra",
                                    visao::barra_de_titulo,
                                    COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED,
                                    false,
                                    {origem_das_paginas.pagina_da_barra()},
                                    {}},
                      caso_de_queda{"pagina_do_conteudo",
                                    visao::conteudo,
                                    COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED,
                                    false,
                                    {},
                                    {origem_das_paginas.pagina_inicial()}},
                      caso_de_queda{"navegador_pela_barra",
                                    visao::barra_de_titulo,
                                    COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED,
                                    true,
                                    {origem_das_paginas.pagina_da_barra()},
                                    {origem_das_paginas.pagina_inicial()}},
                      caso_de_queda{"navegador_pelo_conteudo",
                                    visao::conteudo,
                                    COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED,
                                    true,
                                    {origem_das_paginas.pagina_da_barra()},
                                    {origem_das_paginas.pagina_inicial()}}),
    [](const auto& caso) { return std::string{caso.param.nome}; });

// -- The runtime's documented contract --------------------------------------------------------

// A runtime that is installed but whose views do not start tells the user its code, once.
TEST(contrato_do_runtime, controladores_que_falham_dao_o_codigo_ao_usuario_uma_vez) {
  janela_de_visoes j;
  j.abrir();
  j.criar_ambientes();
  j.ambientes.back().falha_dos_controladores = E_ACCESSDENIED;
  j.criar_controladores();
  ASSERT_EQ(j.falhas.size(), 1U);
  EXPECT_THAT(j.falhas[0], ::testing::HasSubstr("está instalado"));
  EXPECT_THAT(j.falhas[0], ::testing::HasSubstr("(código 0x80070005)"));
  EXPECT_FALSE(j.visoes->existe(visao::conteudo));
  EXPECT_FALSE(j.visoes->navegar(visao::conteudo, "https://hub.norva.com.br/").ok());
}

// A thread outside a single-threaded apartment cannot make the environment, and the user is told
// the runtime's code ("Threading model for WebView2 apps").
TEST(contrato_do_runtime, fora_de_um_sta_o_ambiente_falha_com_o_codigo_documentado) {
  struct caso {
    const char* nome;
    // Nothing: COM was never started on the thread.
    std::optional<DWORD> modo;
    const char* codigo;
  };
  for (const auto& [nome, modo, codigo] :
       {caso{"sem_com", std::nullopt, "0x800401F0"},
        caso{"mta", DWORD{COINIT_MULTITHREADED}, "0x80010106"}}) {
    SCOPED_TRACE(nome);
    janela_de_visoes j;
    std::optional<std::string> erro;
    std::thread outra([&] {
      if (modo) {
        ::CoInitializeEx(nullptr, *modo);
      }
      const feito criadas = j.visoes->criar(nullptr, *j.n, {});
      erro = criadas.ok() ? std::nullopt : std::optional<std::string>{criadas.erro().mensagem};
      if (modo) {
        ::CoUninitialize();
      }
    });
    outra.join();
    ASSERT_TRUE(erro.has_value());
    EXPECT_THAT(*erro, ::testing::HasSubstr(codigo));
    EXPECT_THAT(j.pastas, IsEmpty());
  }
}

// "Navigation events for WebView2 apps": the first pages load through the runtime's own events,
// in its order, and the content view is then on its start page with its label.
TEST(contrato_do_runtime, as_primeiras_paginas_carregam_pelos_eventos_na_ordem_documentada) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
    const std::string pagina = v == visao::conteudo ? origem_das_paginas.pagina_inicial()
                                                    : origem_das_paginas.pagina_da_barra();
    EXPECT_THAT(j.web(v).eventos,
                ElementsAre("NavigationStarting " + pagina, "SourceChanged", "ContentLoading",
                            "HistoryChanged", "DOMContentLoaded", "NavigationCompleted ok"));
    EXPECT_EQ(j.endereco(v), pagina);
  }
  EXPECT_THAT(j.falsa.chamadas,
              ::testing::Contains(::testing::StartsWith("transmitir norva-contexto")));
}

// A redirect raises NavigationStarting again with IsRedirected: one out of the view is cancelled
// there, goes to the system opener, and the page on screen stays.
TEST(contrato_do_runtime, um_redirecionamento_para_fora_e_cancelado_no_novo_inicio) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  auto& conteudo = j.web(visao::conteudo);
  conteudo.eventos.clear();
  conteudo.redirecionamentos["https://hub.norva.com.br/sair"] = "https://example.com/";
  j.falsa.chamadas.clear();
  ASSERT_TRUE(j.visoes->navegar(visao::conteudo, "https://hub.norva.com.br/sair").ok());
  // Nothing is raised inside the call that caused it.
  EXPECT_THAT(conteudo.eventos, IsEmpty());
  j.runtime.bombear();
  EXPECT_THAT(conteudo.eventos, ElementsAre("NavigationStarting https://hub.norva.com.br/sair",
                                            "NavigationStarting https://example.com/ redirecionada",
                                            "NavigationCompleted cancelada"));
  EXPECT_THAT(j.falsa.chamadas, ::testing::Contains("abrir_no_sistema https://example.com/"));
  EXPECT_EQ(j.endereco(visao::conteudo), origem_das_paginas.pagina_inicial());
}

// "Threading model for WebView2 apps", Reentrancy: an address the policy sends out of the view,
// from a navigation, a new window or a bridge call, opens after the handler has returned, never
// inside it.
TEST(contrato_do_runtime, o_que_sai_da_visao_abre_depois_do_manipulador) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  auto& conteudo = j.web(visao::conteudo);
  j.falsa.chamadas.clear();
  ASSERT_TRUE(j.visoes->navegar(visao::conteudo, "https://example.com/a").ok());
  j.runtime.bombear();
  conteudo.pedir_janela("mailto:a@b.com", teste::clique_no_hub());
  EXPECT_THAT(
      j.falsa.chamadas_de("abrir_no_sistema"),
      ElementsAre("abrir_no_sistema https://example.com/a", "abrir_no_sistema mailto:a@b.com"));
  EXPECT_THAT(conteudo.eventos, ::testing::Contains("NavigationCompleted cancelada"));
}

// Reference of ICoreWebView2Controller::Close: once the program closes the views nothing more
// reaches it, and it calls nothing on them.
TEST(contrato_do_runtime, depois_de_fechar_nenhum_evento_chega_ao_programa) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  ASSERT_TRUE(j.visoes->navegar(visao::conteudo, "https://hub.norva.com.br/bi").ok());
  j.falsa.chamadas.clear();
  j.visoes->destruir();
  j.runtime.bombear();
  EXPECT_TRUE(j.controlador(visao::conteudo).fechado);
  EXPECT_TRUE(j.controlador(visao::barra_de_titulo).fechado);
  EXPECT_THAT(j.falsa.chamadas, IsEmpty());
  EXPECT_FALSE(j.visoes->existe(visao::conteudo));
}

// Reference of ICoreWebView2NewWindowRequestedEventArgs: what the handler answers is what the
// runtime does once it returns.
TEST(contrato_do_runtime, um_pedido_de_janela_negado_nao_abre_janela_nenhuma) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  j.falsa.chamadas.clear();
  auto& conteudo = j.web(visao::conteudo);
  conteudo.pedir_janela("https://example.com/", teste::clique_no_hub());
  conteudo.pedir_janela("https://hub.norva.com.br/rotinas", teste::clique_no_hub());
  EXPECT_THAT(conteudo.janelas, ElementsAre("https://example.com/ nenhuma",
                                            "https://hub.norva.com.br/rotinas nenhuma"));
  EXPECT_THAT(j.falsa.chamadas, ::testing::Contains("abrir_no_sistema https://example.com/"));
}

// -- Permissions and downloads -----------------------------------------------------------------

// Reference of ICoreWebView2PermissionRequestedEventArgs (and its Args3's SavesInProfile): the
// rule's answer is what the runtime does, and none is kept in the profile.
struct caso_de_permissao {
  const char* nome;
  visao v;
  const char* origem;
  COREWEBVIEW2_PERMISSION_KIND tipo;
  const char* estado;
};

class permissao : public ::testing::TestWithParam<caso_de_permissao> {};

TEST_P(permissao, a_regra_decide_e_nada_fica_no_perfil) {
  const auto& caso = GetParam();
  janela_de_visoes j;
  j.abrir();
  j.responder();
  j.web(caso.v).pedir_permissao(caso.origem, caso.tipo);
  EXPECT_THAT(j.web(caso.v).permissoes,
              ElementsAre(std::string{caso.origem} + " " +
                          std::to_string(static_cast<int>(caso.tipo)) + " " + caso.estado));
}

INSTANTIATE_TEST_SUITE_P(
    pedidos, permissao,
    ::testing::Values(
        caso_de_permissao{"notificacoes_do_hub", visao::conteudo, "https://hub.norva.com.br",
                          COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, "concedida"},
        caso_de_permissao{"notificacoes_de_fora", visao::conteudo, "https://example.com",
                          COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, "negada"},
        caso_de_permissao{"notificacoes_do_hub_noutra_porta", visao::conteudo,
                          "https://hub.norva.com.br:8443",
                          COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, "negada"},
        caso_de_permissao{"notificacoes_do_hub_por_http", visao::conteudo,
                          "http://hub.norva.com.br", COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS,
                          "negada"},
        caso_de_permissao{"camera_do_hub", visao::conteudo, "https://hub.norva.com.br",
                          COREWEBVIEW2_PERMISSION_KIND_CAMERA, "negada"},
        caso_de_permissao{"microfone_do_hub", visao::conteudo, "https://hub.norva.com.br",
                          COREWEBVIEW2_PERMISSION_KIND_MICROPHONE, "negada"},
        caso_de_permissao{"localizacao_do_hub", visao::conteudo, "https://hub.norva.com.br",
                          COREWEBVIEW2_PERMISSION_KIND_GEOLOCATION, "negada"},
        caso_de_permissao{"area_de_transferencia_do_hub", visao::conteudo,
                          "https://hub.norva.com.br", COREWEBVIEW2_PERMISSION_KIND_CLIPBOARD_READ,
                          "negada"},
        caso_de_permissao{"outra_do_hub", visao::conteudo, "https://hub.norva.com.br",
                          COREWEBVIEW2_PERMISSION_KIND_WINDOW_MANAGEMENT, "negada"},
        caso_de_permissao{"origem_ilegivel", visao::conteudo, "",
                          COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, "negada"},
        caso_de_permissao{"pagina_embutida", visao::conteudo, "norva-app://norva.localhost",
                          COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, "negada"},
        caso_de_permissao{"barra_de_titulo", visao::barra_de_titulo, "norva-app://norva.localhost",
                          COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, "negada"}),
    [](const ::testing::TestParamInfo<caso_de_permissao>& caso) { return caso.param.nome; });

// Reference of ICoreWebView2DownloadStartingEventArgs: a download goes on unless the handler
// cancels it; only one that starts while a hub page is the content view's top-level document
// does.
struct caso_de_download {
  const char* nome;
  visao v;
  // Where the view is sent first; none: its first page.
  const char* pagina;
  const char* endereco;
  const char* resultado;
};

class download : public ::testing::TestWithParam<caso_de_download> {};

TEST_P(download, so_de_uma_pagina_do_hub_no_topo_do_conteudo) {
  const auto& caso = GetParam();
  janela_de_visoes j;
  j.abrir();
  j.responder();
  if (caso.pagina != nullptr) {
    ASSERT_TRUE(j.visoes->navegar(caso.v, caso.pagina).ok());
    j.runtime.bombear();
    ASSERT_EQ(j.endereco(caso.v), caso.pagina);
  }
  j.web(caso.v).baixar(caso.endereco);
  EXPECT_THAT(j.web(caso.v).downloads,
              ElementsAre(std::string{caso.endereco} + " " + caso.resultado));
}

INSTANTIATE_TEST_SUITE_P(
    inicios, download,
    ::testing::Values(caso_de_download{"do_hub", visao::conteudo,
                                       "https://hub.norva.com.br/relatorios",
                                       "https://hub.norva.com.br/relatorio.pdf", "segue"},
                      caso_de_download{"arquivo_de_outro_host_pedido_pelo_hub", visao::conteudo,
                                       "https://hub.norva.com.br/relatorios",
                                       "https://arquivos.example.com/relatorio.pdf", "segue"},
                      caso_de_download{"de_uma_pagina_do_login", visao::conteudo,
                                       "https://login.microsoftonline.com/",
                                       "https://example.com/a.exe", "cancelado"},
                      caso_de_download{"do_power_bi", visao::conteudo, "https://app.powerbi.com/r",
                                       "https://app.powerbi.com/export.pdf", "cancelado"},
                      caso_de_download{"da_pagina_inicial", visao::conteudo, nullptr,
                                       "https://hub.norva.com.br/relatorio.pdf", "cancelado"},
                      caso_de_download{"da_barra_de_titulo", visao::barra_de_titulo, nullptr,
                                       "https://hub.norva.com.br/relatorio.pdf", "cancelado"}),
    [](const ::testing::TestParamInfo<caso_de_download>& caso) { return caso.param.nome; });

// -- The bridge's token -------------------------------------------------------------------------

// A bridge call as the runtime delivers it from the view's start page, and whether the core
// took it.
bool chamada_aceita(teste::visao_falsa& web, const std::string& token) {
  const std::string texto =
      R"({"id":1,"chamada":{"token":")" + token + R"(","tipo":"comando","nome":"obter_config"}})";
  teste::mensagem_falsa args{origem_das_paginas.pagina_inicial(), texto};
  web.postadas.clear();
  web.disparar(web.ao_receber, &args);
  return !web.postadas.empty() && nlohmann::json::parse(web.postadas.back())["ok"] == true;
}

// Reference of AddScriptToExecuteOnDocumentCreated: the runtime runs the script in every
// document the view makes, whatever its origin. The bridge's script holds the view's token, so
// it is in place only for the embedded pages; a view that left them and came back has another
// token, and the one the view's processes saw before opens nothing.
TEST(token_da_ponte, sai_das_paginas_embutidas_e_volta_com_outro_que_nenhuma_pagina_de_fora_viu) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  auto& conteudo = j.web(visao::conteudo);
  const std::string inicial = origem_das_paginas.pagina_inicial();
  const std::string primeiro = j.token(visao::conteudo);
  ASSERT_EQ(j.endereco(visao::conteudo), inicial);
  EXPECT_THAT(conteudo.documentos.back().scripts, ::testing::Contains(ponte_esperada(primeiro)));
  EXPECT_TRUE(chamada_aceita(conteudo, primeiro));

  for (const char* pagina : {"https://hub.norva.com.br/", "https://hub.norva.com.br/bi"}) {
    ASSERT_TRUE(j.visoes->navegar(visao::conteudo, pagina).ok());
    j.runtime.bombear();
    ASSERT_EQ(j.endereco(visao::conteudo), pagina);
  }
  const std::string segundo = j.token(visao::conteudo);
  EXPECT_NE(segundo, primeiro);

  // Back on the start page (the rules send it there after a failure): it waits until the
  // bridge's script with the new token is in place.
  ASSERT_TRUE(j.visoes->navegar(visao::conteudo, inicial).ok());
  j.runtime.bombear();
  EXPECT_EQ(j.endereco(visao::conteudo), "https://hub.norva.com.br/bi");
  j.responder_scripts();
  ASSERT_EQ(j.endereco(visao::conteudo), inicial);
  EXPECT_THAT(conteudo.documentos.back().scripts, ::testing::Contains(ponte_esperada(segundo)));
  EXPECT_FALSE(chamada_aceita(conteudo, primeiro));
  EXPECT_TRUE(chamada_aceita(conteudo, segundo));

  // No document but the embedded pages' ever ran a script with a token in it.
  for (const auto& documento : conteudo.documentos) {
    if (origem_das_paginas.contem(documento.endereco)) {
      continue;
    }
    for (const auto& script : documento.scripts) {
      EXPECT_EQ(script.find("tok-"), std::string::npos) << documento.endereco << ": " << script;
    }
  }
  EXPECT_THAT(j.falhas, IsEmpty());
}

// A page elsewhere that commits while an embedded one waits for the bridge's script changes the
// token: the waiting page still loads, with a script that carries the new one.
TEST(token_da_ponte, a_pagina_embutida_que_espera_carrega_com_o_token_que_mudou_enquanto_isso) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  auto& conteudo = j.web(visao::conteudo);
  const std::string inicial = origem_das_paginas.pagina_inicial();
  const std::string primeiro = j.token(visao::conteudo);
  // Both asked before the runtime raised anything: the hub's load goes on, the start page waits.
  ASSERT_TRUE(j.visoes->navegar(visao::conteudo, "https://hub.norva.com.br/").ok());
  ASSERT_TRUE(j.visoes->navegar(visao::conteudo, inicial).ok());
  j.runtime.bombear();
  ASSERT_EQ(j.endereco(visao::conteudo), "https://hub.norva.com.br/");
  const std::string segundo = j.token(visao::conteudo);
  ASSERT_NE(segundo, primeiro);
  // The script asked for before the commit carries the old token: it goes, another comes.
  j.responder_scripts();
  j.responder_scripts();
  ASSERT_EQ(j.endereco(visao::conteudo), inicial);
  EXPECT_THAT(conteudo.documentos.back().scripts, ::testing::Contains(ponte_esperada(segundo)));
  EXPECT_THAT(conteudo.documentos.back().scripts,
              ::testing::Not(::testing::Contains(ponte_esperada(primeiro))));
  EXPECT_TRUE(chamada_aceita(conteudo, segundo));
}

// The title bar's view shows its own page and nothing else: a link or a script's location there
// is cancelled at its start.
TEST(barra_de_titulo, nao_sai_da_sua_pagina) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  auto& barra = j.web(visao::barra_de_titulo);
  barra.eventos.clear();
  ASSERT_TRUE(j.visoes->navegar(visao::barra_de_titulo, "https://example.com/").ok());
  j.runtime.bombear();
  EXPECT_THAT(barra.eventos, ElementsAre("NavigationStarting https://example.com/",
                                         "NavigationCompleted cancelada"));
  EXPECT_EQ(j.endereco(visao::barra_de_titulo), origem_das_paginas.pagina_da_barra());
  EXPECT_THAT(j.falsa.chamadas_de("abrir_no_sistema"), IsEmpty());
}

// -- The embedded pages' scheme ------------------------------------------------------------------

// Reference of ICoreWebView2CustomSchemeRegistration: the scheme is registered when the
// environment is created, once, and for good.
TEST(esquema_das_paginas, registrado_na_criacao_do_ambiente_seguro_com_host_e_so_para_si) {
  janela_de_visoes j;
  j.abrir();
  ASSERT_EQ(j.esquemas_pedidos.size(), 1U);
  const auto& registros = j.esquemas_pedidos.front();
  ASSERT_EQ(registros.size(), 1U);
  EXPECT_EQ(registros[0].nome, origem_das_paginas.esquema);
  EXPECT_TRUE(registros[0].seguro);
  EXPECT_TRUE(registros[0].com_autoridade);
  EXPECT_THAT(registros[0].origens_permitidas, ElementsAre(origem_das_paginas.origem()));
}

// The first pages load through the filter with their status, type and content policy, and
// nothing of the embedded origin goes to the network.
TEST(esquema_das_paginas, as_primeiras_paginas_vem_do_filtro_e_nada_vai_a_rede) {
  janela_de_visoes j;
  j.paginas.emplace("/titlebar.html", "<p>barra</p>");
  j.abrir();
  j.responder();
  EXPECT_THAT(j.web(visao::conteudo).documentos_pedidos,
              ElementsAre(origem_das_paginas.pagina_inicial() + " 200"));
  EXPECT_THAT(j.web(visao::barra_de_titulo).documentos_pedidos,
              ElementsAre(origem_das_paginas.pagina_da_barra() + " 200"));
  ASSERT_EQ(j.ambientes.back().respostas.size(), 2U);
  for (const auto& r : j.ambientes.back().respostas) {
    EXPECT_EQ(r.status, 200);
    EXPECT_THAT(r.cabecalhos, ::testing::StartsWith("Content-Type: text/html; charset=utf-8"));
    EXPECT_THAT(r.cabecalhos, ::testing::HasSubstr("Content-Security-Policy: " +
                                                   std::string{manifesto::politica_de_conteudo}));
  }
  EXPECT_EQ(j.endereco(visao::conteudo), origem_das_paginas.pagina_inicial());
  EXPECT_EQ(j.endereco(visao::barra_de_titulo), origem_das_paginas.pagina_da_barra());
  for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
    EXPECT_THAT(j.web(v).rede, IsEmpty());
  }
}

// On a runtime without source kinds the filter is the older one: the pages still load, and
// what a frame of another origin or a worker asks of the scheme fails in the runtime rather than
// reaching the network.
TEST(esquema_das_paginas, num_runtime_sem_fontes_de_pedido_o_filtro_antigo_ainda_serve) {
  janela_de_visoes j;
  j.paginas.emplace("/main.js", "main();");
  j.abrir();
  j.criar_ambientes();
  j.ambientes.back().sem_interface_22 = true;
  j.criar_controladores();
  j.responder_scripts();
  auto& web = j.web(visao::conteudo);
  EXPECT_THAT(web.filtros, ElementsAre("norva-app:* todos"));
  EXPECT_EQ(j.endereco(visao::conteudo), origem_das_paginas.pagina_inicial());
  EXPECT_EQ(web.pedir("norva-app://norva.localhost/main.js"), "200");
  EXPECT_EQ(web.pedir("norva-app://norva.localhost/main.js",
                      teste::fonte_do_pedido::worker_compartilhado),
            "falhou: sem resposta");
  EXPECT_THAT(web.rede, IsEmpty());
}

struct caso_de_imitacao {
  const char* nome;
  const char* endereco;
};

class imitacao_das_paginas : public ::testing::TestWithParam<caso_de_imitacao> {};

// A page of the hub (or a redirect, or a link) sends the content view to an address that
// passes for the embedded pages: the navigation is cancelled at its start, nothing is asked of
// the network or of the system, the view keeps its page and label, and the bridge would not
// hear the address anyway.
TEST_P(imitacao_das_paginas, nao_carrega_nao_sai_e_a_ponte_nao_ouve) {
  const auto& caso = GetParam();
  janela_de_visoes j;
  j.abrir();
  j.responder();
  auto& web = j.web(visao::conteudo);
  ASSERT_TRUE(j.visoes->navegar(visao::conteudo, "https://hub.norva.com.br/").ok());
  j.runtime.bombear();
  ASSERT_EQ(j.endereco(visao::conteudo), "https://hub.norva.com.br/");
  web.rede.clear();
  web.documentos_pedidos.clear();
  web.eventos.clear();
  const auto rotulos = j.falsa.chamadas_de("transmitir norva-contexto").size();
  j.runtime.postar([&web, &caso] { web.iniciar(caso.endereco, 900, false); });
  j.runtime.bombear();
  EXPECT_THAT(web.eventos, ElementsAre(std::string{"NavigationStarting "} + caso.endereco,
                                       "NavigationCompleted cancelada"));
  EXPECT_THAT(web.documentos_pedidos, IsEmpty());
  EXPECT_THAT(web.rede, IsEmpty());
  EXPECT_EQ(j.endereco(visao::conteudo), "https://hub.norva.com.br/");
  EXPECT_EQ(j.falsa.chamadas_de("transmitir norva-contexto").size(), rotulos);
  EXPECT_THAT(j.falsa.chamadas_de("abrir_no_sistema"), IsEmpty());
  EXPECT_FALSE(eh_pagina_embutida_no_runtime(caso.endereco));
}

INSTANTIATE_TEST_SUITE_P(
    enderecos, imitacao_das_paginas,
    ::testing::Values(
        caso_de_imitacao{"outra_porta", "http://norva.localhost:8080/"},
        caso_de_imitacao{"https", "https://norva.localhost/"},
        caso_de_imitacao{"usuario", "http://eu@norva.localhost/"},
        caso_de_imitacao{"ponto_final", "http://norva.localhost./"},
        caso_de_imitacao{"por_http", "http://norva.localhost/index.html"},
        caso_de_imitacao{"esquema_em_outra_porta", "norva-app://norva.localhost:8080/index.html"},
        caso_de_imitacao{"esquema_com_usuario", "norva-app://eu@norva.localhost/index.html"},
        caso_de_imitacao{"esquema_com_ponto_final", "norva-app://norva.localhost./index.html"},
        caso_de_imitacao{"outro_host_do_esquema", "norva-app://outro/index.html"}),
    [](const ::testing::TestParamInfo<caso_de_imitacao>& caso) { return caso.param.nome; });

struct caso_de_pedido {
  const char* nome;
  const char* endereco;
  teste::fonte_do_pedido fonte;
  std::optional<std::string> origem;
  const char* resultado;
};

class pedido_de_recurso : public ::testing::TestWithParam<caso_de_pedido> {};

// What a page, a frame or a worker asks for, as the runtime routes it: every request of the
// pages' scheme is answered by the program, whoever asks, unless it carries the Origin header
// of another origin; the start page's probe of the hub still goes out.
TEST_P(pedido_de_recurso, cada_pedido_vai_aonde_o_runtime_o_leva) {
  const auto& caso = GetParam();
  janela_de_visoes j;
  j.paginas.emplace("/main.js", "main();");
  j.abrir();
  j.responder();
  auto& web = j.web(visao::conteudo);
  web.rede.clear();
  EXPECT_EQ(web.pedir(caso.endereco, caso.fonte, caso.origem), caso.resultado);
  if (std::string_view{caso.resultado} == "rede") {
    EXPECT_THAT(web.rede, ElementsAre(caso.endereco));
  } else {
    EXPECT_THAT(web.rede, IsEmpty());
  }
}

using teste::fonte_do_pedido;
const std::string de_si = "norva-app://norva.localhost";

INSTANTIATE_TEST_SUITE_P(
    pedidos, pedido_de_recurso,
    ::testing::Values(
        caso_de_pedido{"script_da_pagina", "norva-app://norva.localhost/main.js",
                       fonte_do_pedido::documento, std::nullopt, "200"},
        caso_de_pedido{"modulo_ou_fetch_da_pagina", "norva-app://norva.localhost/main.js",
                       fonte_do_pedido::documento, de_si, "200"},
        caso_de_pedido{"de_um_quadro", "norva-app://norva.localhost/main.js",
                       fonte_do_pedido::quadro_de_outra_origem, std::nullopt, "200"},
        caso_de_pedido{"de_um_worker_compartilhado", "norva-app://norva.localhost/main.js",
                       fonte_do_pedido::worker_compartilhado, std::nullopt, "200"},
        caso_de_pedido{"de_um_service_worker", "norva-app://norva.localhost/main.js",
                       fonte_do_pedido::service_worker, std::nullopt, "200"},
        caso_de_pedido{"fora_da_tabela", "norva-app://norva.localhost/nada.js",
                       fonte_do_pedido::documento, std::nullopt, "404"},
        caso_de_pedido{"esquema_em_outra_porta", "norva-app://norva.localhost:8080/main.js",
                       fonte_do_pedido::documento, std::nullopt, "404"},
        caso_de_pedido{"esquema_com_usuario", "norva-app://eu@norva.localhost/main.js",
                       fonte_do_pedido::service_worker, std::nullopt, "404"},
        caso_de_pedido{"outro_host_do_esquema", "norva-app://outro/main.js",
                       fonte_do_pedido::quadro_de_outra_origem, std::nullopt, "404"},
        caso_de_pedido{"fetch_do_hub", "norva-app://norva.localhost/index.html",
                       fonte_do_pedido::documento, "https://hub.norva.com.br",
                       "falhou: origem fora da lista"},
        caso_de_pedido{"fetch_de_uma_imitacao", "norva-app://norva.localhost/index.html",
                       fonte_do_pedido::documento, "http://norva.localhost:8080",
                       "falhou: origem fora da lista"},
        // The start page's probe: a no-cors fetch of the hub, which is the network's.
        caso_de_pedido{"sonda_do_hub", "https://hub.norva.com.br/v1/saude?t=1",
                       fonte_do_pedido::documento, de_si, "rede"}),
    [](const ::testing::TestParamInfo<caso_de_pedido>& caso) { return caso.param.nome; });

// The title bar's page on the scheme still reaches the core through the bridge.
TEST(esquema_das_paginas, a_barra_fala_com_o_nucleo_pela_ponte) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  auto& barra = j.web(visao::barra_de_titulo);
  ASSERT_EQ(j.endereco(visao::barra_de_titulo), origem_das_paginas.pagina_da_barra());
  const std::string texto = R"({"id":2,"chamada":{"token":")" + j.token(visao::barra_de_titulo) +
                            R"(","tipo":"comando","nome":"obter_config"}})";
  teste::mensagem_falsa args{origem_das_paginas.pagina_da_barra(), texto};
  barra.disparar(barra.ao_receber, &args);
  ASSERT_EQ(barra.postadas.size(), 1U);
  const auto resposta = nlohmann::json::parse(barra.postadas[0]);
  EXPECT_EQ(resposta["ok"], true);
  EXPECT_EQ(resposta["valor"]["hub_url"], "https://hub.norva.com.br");
}

// Nothing but its own page: a dropped link, a link of its own, a script's location or a sign-in
// address is cancelled at its start, and a window it asks for opens nowhere, not even as the
// runtime's own popup.
TEST(barra_de_titulo, recusa_todo_endereco_e_toda_janela) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  auto& barra = j.web(visao::barra_de_titulo);
  j.falsa.chamadas.clear();
  for (const char* endereco :
       {"https://hub.norva.com.br/rotinas", "norva://sessao?codigo=xyz", "mailto:a@b.com",
        "http://norva.localhost/index.html", "https://hub.norva.com.br/entrar?saiu=1"}) {
    SCOPED_TRACE(endereco);
    barra.eventos.clear();
    ASSERT_TRUE(j.visoes->navegar(visao::barra_de_titulo, endereco).ok());
    j.runtime.bombear();
    EXPECT_THAT(barra.eventos, ElementsAre(std::string{"NavigationStarting "} + endereco,
                                           "NavigationCompleted cancelada"));
    barra.pedir_janela(endereco, teste::clique_no_hub());
  }
  EXPECT_THAT(barra.janelas, ::testing::Each(::testing::EndsWith(" nenhuma")));
  EXPECT_EQ(j.endereco(visao::barra_de_titulo), origem_das_paginas.pagina_da_barra());
  EXPECT_THAT(j.falsa.chamadas_de("abrir_no_sistema"), IsEmpty());
  EXPECT_THAT(j.falsa.chamadas_de("navegar"), IsEmpty());
}

// -- Popups ------------------------------------------------------------------------------------

void conferir_manipuladores(const teste::visao_falsa& web);

// Logical pixels at the desktop's scale (the test prefix runs at 150 %).
int fisico(int logico) { return para_fisico(logico, ::GetDpiForSystem() / 96.0); }

// A popup window of this test's thread (tests run side by side on one desktop).
HWND janela_avulsa_aberta() {
  HWND achada = nullptr;
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND janela, LPARAM l) -> BOOL {
        wchar_t classe[64]{};
        ::GetClassNameW(janela, classe, 64);
        if (std::wstring_view{classe} == classe_da_janela_avulsa) {
          *reinterpret_cast<HWND*>(l) = janela;  // NOLINT: EnumThreadWindows's own argument
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&achada));  // NOLINT: EnumThreadWindows's own argument
  return achada;
}

constexpr const char* entrada_da_microsoft = "https://login.microsoftonline.com/common/oauth2";

// The content view's request for a Microsoft sign-in window, answered as far as the runtime's
// controller for it: the popup's view, the third controller of the environment.
teste::visao_falsa& abrir_avulsa(janela_de_visoes& j) {
  auto& conteudo = j.web(visao::conteudo);
  conteudo.pedir_janela(entrada_da_microsoft, teste::clique_no_hub());
  // Reference of ICoreWebView2NewWindowRequestedEventArgs::GetDeferral: nothing is decided
  // until the view of ours is ready.
  EXPECT_THAT(conteudo.janelas, IsEmpty());
  j.criar_controladores();
  EXPECT_EQ(j.ambientes.back().controladores.size(), 3U);
  return j.ambientes.back().controladores.back().web;
}

std::vector<std::string> eventos_postos(const teste::visao_falsa& web) {
  std::vector<std::string> postos;
  for (const auto& linha : web.manipuladores()) {
    if (linha.rfind("add ", 0) == 0) {
      postos.push_back(linha.substr(4, linha.rfind(' ') - 4));
    }
  }
  return postos;
}

// An allowed window is ours: its view from the opener's environment, handed over under the
// deferral, with the content view's policies; it then loads the address the page asked for.
TEST(janelas_avulsas, um_pedido_permitido_abre_uma_janela_nossa_com_as_nossas_regras) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  auto& conteudo = j.web(visao::conteudo);
  auto& avulsa = abrir_avulsa(j);
  EXPECT_THAT(conteudo.janelas, ElementsAre(std::string{entrada_da_microsoft} + " do programa"));
  EXPECT_THAT(avulsa.eventos,
              ::testing::Contains(std::string{"NavigationStarting "} + entrada_da_microsoft));
  EXPECT_THAT(avulsa.eventos, ::testing::Contains("NavigationCompleted ok"));
  EXPECT_TRUE(j.ambientes.back().controladores.back().visivel);
  EXPECT_THAT(
      eventos_postos(avulsa),
      ::testing::IsSupersetOf({"NavigationStarting", "NewWindowRequested", "WebResourceRequested",
                               "PermissionRequested", "DownloadStarting", "WindowCloseRequested"}));
  EXPECT_THAT(avulsa.filtros, ElementsAre("norva-app:* todos de todas as fontes"));
  // The content view's settings, and none of its scripts or bridge.
  EXPECT_EQ(avulsa.ajustes.agente, j.web(visao::conteudo).ajustes.agente);
  EXPECT_THAT(avulsa.documento_criado, IsEmpty());
  // At its default size in logical pixels, as the page named none.
  RECT cliente{};
  ::GetClientRect(janela_avulsa_aberta(), &cliente);
  EXPECT_EQ(cliente.right - cliente.left, fisico(largura_da_avulsa));
  EXPECT_EQ(cliente.bottom - cliente.top, fisico(altura_da_avulsa));
  EXPECT_EQ(j.ambientes.back().controladores.back().limites->right, fisico(largura_da_avulsa));
  // Titled by its page once the page names itself.
  avulsa.mudar_titulo("Entrar na sua conta");
  wchar_t titulo[64]{};
  ::GetWindowTextW(janela_avulsa_aberta(), titulo, 64);
  EXPECT_EQ(std::wstring_view{titulo}, L"Entrar na sua conta");
  // To look at it: the window stays on screen this long (milliseconds), its messages pumped.
  if (const char* mostrar = std::getenv("NORVA_MOSTRAR_AVULSA")) {
    const auto ate =
        std::chrono::steady_clock::now() + std::chrono::milliseconds{std::atoi(mostrar)};
    while (std::chrono::steady_clock::now() < ate) {
      j.runtime.bombear();
      ::Sleep(20);
    }
  }

  j.falsa.chamadas.clear();
  // A mail address leaves it for the system opener; another sign-in host (a company's own)
  // stays in it, as the sign-in goes on there.
  ASSERT_EQ(avulsa.Navigate(L"mailto:suporte@empresa.example"), S_OK);
  ASSERT_EQ(avulsa.Navigate(L"https://adfs.empresa.example/entrar"), S_OK);
  j.runtime.bombear();
  EXPECT_THAT(j.falsa.chamadas_de("abrir_no_sistema"),
              ElementsAre("abrir_no_sistema mailto:suporte@empresa.example"));
  EXPECT_EQ(avulsa.fonte, "https://adfs.empresa.example/entrar");
  // Its own windows go through the same rules: an outside page to the browser, after a click.
  avulsa.pedir_janela(
      "https://example.com/ajuda",
      {true, teste::origem_da_janela::quadro{"", avulsa.fonte, COREWEBVIEW2_FRAME_KIND_MAIN_FRAME},
       std::nullopt});
  EXPECT_THAT(avulsa.janelas, ElementsAre("https://example.com/ajuda nenhuma"));
  EXPECT_THAT(j.falsa.chamadas_de("abrir_no_sistema"),
              ElementsAre("abrir_no_sistema mailto:suporte@empresa.example",
                          "abrir_no_sistema https://example.com/ajuda"));
  // Permissions by the rule, never kept; downloads only from the content view.
  avulsa.pedir_permissao("https://login.microsoftonline.com",
                         COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS);
  avulsa.pedir_permissao("https://hub.norva.com.br", COREWEBVIEW2_PERMISSION_KIND_CAMERA);
  EXPECT_THAT(
      avulsa.permissoes,
      ElementsAre("https://login.microsoftonline.com " +
                      std::to_string(COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS) + " negada",
                  "https://hub.norva.com.br " +
                      std::to_string(COREWEBVIEW2_PERMISSION_KIND_CAMERA) + " negada"));
  avulsa.baixar("https://login.microsoftonline.com/arquivo");
  EXPECT_THAT(avulsa.downloads, ElementsAre("https://login.microsoftonline.com/arquivo cancelado"));
  EXPECT_THAT(j.falhas, IsEmpty());
}

// window.open's width and height size the popup's page, and the view fills it.
TEST(janelas_avulsas, do_tamanho_que_a_pagina_pediu) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  auto origem = teste::clique_no_hub();
  origem.tamanho = SIZE{420, 310};
  j.web(visao::conteudo).pedir_janela("https://app.powerbi.com/r", origem);
  j.criar_controladores();
  RECT cliente{};
  ASSERT_NE(janela_avulsa_aberta(), nullptr);
  ::GetClientRect(janela_avulsa_aberta(), &cliente);
  EXPECT_EQ(cliente.right - cliente.left, fisico(420));
  EXPECT_EQ(cliente.bottom - cliente.top, fisico(310));
  const auto& limites = j.ambientes.back().controladores.back().limites;
  ASSERT_TRUE(limites.has_value());
  EXPECT_EQ(limites->right - limites->left, fisico(420));
  EXPECT_EQ(limites->bottom - limites->top, fisico(310));
}

// window.close() closes it once the handler has returned, the user's close too, and so does
// the end of the program: each time every handler goes, in reverse, before Close.
struct caso_de_fechamento {
  const char* nome;
  std::function<void(janela_de_visoes&, teste::visao_falsa&)> fechar;
};

class fechar_avulsa : public ::testing::TestWithParam<caso_de_fechamento> {};

TEST_P(fechar_avulsa, tira_os_manipuladores_fecha_a_visao_e_a_janela) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  auto& avulsa = abrir_avulsa(j);
  auto& controlador = j.ambientes.back().controladores.back();
  HWND janela = janela_avulsa_aberta();
  ASSERT_NE(janela, nullptr);
  GetParam().fechar(j, avulsa);
  j.runtime.bombear();
  EXPECT_TRUE(controlador.fechado);
  EXPECT_FALSE(::IsWindow(janela));
  conferir_manipuladores(avulsa);
}

INSTANTIATE_TEST_SUITE_P(
    modos, fechar_avulsa,
    ::testing::Values(
        caso_de_fechamento{"window_close",
                           [](janela_de_visoes&, teste::visao_falsa& a) { a.pedir_fechar(); }},
        caso_de_fechamento{"usuario",
                           [](janela_de_visoes&, teste::visao_falsa&) {
                             ::SendMessageW(janela_avulsa_aberta(), WM_CLOSE, 0, 0);
                           }},
        caso_de_fechamento{"fim_do_programa",
                           [](janela_de_visoes& j, teste::visao_falsa&) { j.visoes->destruir(); }}),
    [](const auto& caso) { return std::string{caso.param.nome}; });

// A request that gets no view of ours is denied after all: the opener's window never loads,
// and the runtime opens no popup of its own.
struct caso_sem_visao {
  const char* nome;
  std::function<void(teste::ambiente_falso&)> preparar;
};

class avulsa_sem_visao : public ::testing::TestWithParam<caso_sem_visao> {};

TEST_P(avulsa_sem_visao, o_pedido_e_negado_sem_janela_do_runtime) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  GetParam().preparar(j.ambientes.back());
  auto& conteudo = j.web(visao::conteudo);
  conteudo.pedir_janela(entrada_da_microsoft, teste::clique_no_hub());
  j.criar_controladores();
  EXPECT_THAT(conteudo.janelas, ElementsAre(std::string{entrada_da_microsoft} + " nenhuma"));
  EXPECT_EQ(janela_avulsa_aberta(), nullptr);
  for (auto& controlador : j.ambientes.back().controladores) {
    if (&controlador.web != &j.web(visao::conteudo) &&
        &controlador.web != &j.web(visao::barra_de_titulo)) {
      EXPECT_TRUE(controlador.fechado);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    recusas, avulsa_sem_visao,
    ::testing::Values(caso_sem_visao{"controlador_falha",
                                     [](teste::ambiente_falso& a) {
                                       a.falha_dos_controladores = E_FAIL;
                                     }},
                      // Reference of put_NewWindow: a view that has navigated is refused.
                      caso_sem_visao{"visao_ja_navegou",
                                     [](teste::ambiente_falso& a) {
                                       a.ao_criar = [](teste::controlador_falso& c) {
                                         c.web.navegacoes.emplace_back("https://hub.norva.com.br/");
                                       };
                                     }},
                      // Reference of put_NewWindow: a view of another environment is refused.
                      caso_sem_visao{"de_outro_ambiente",
                                     [](teste::ambiente_falso& a) {
                                       a.ao_criar = [](teste::controlador_falso& c) {
                                         c.web.ambiente = &c;
                                       };
                                     }}),
    [](const auto& caso) { return std::string{caso.param.nome}; });

// -- Scripts -----------------------------------------------------------------------------------

std::vector<std::string> metodos(const teste::visao_falsa& visao) {
  std::vector<std::string> nomes;
  for (const auto& pedido : visao.devtools) {
    nomes.push_back(pedido.metodo);
  }
  return nomes;
}

// -- Frames' announcements --------------------------------------------------------------------

// The binding and the script of the frames' world are asked for before the first page loads:
// the binding first, the script once it has answered, both only in that world.
TEST(anuncios_dos_quadros, o_vinculo_e_o_script_vao_ao_mundo_dos_quadros_antes_da_primeira_pagina) {
  janela_de_visoes j;
  j.paginas["/anuncios-dos-quadros.js"] = "anuncios();";
  j.abrir();
  j.criar_ambientes();
  j.criar_controladores();
  auto& pagina = j.web(visao::conteudo);
  ASSERT_THAT(metodos(pagina), ElementsAre("Runtime.addBinding"));
  const auto vinculo = nlohmann::json::parse(pagina.devtools[0].parametros);
  EXPECT_EQ(vinculo,
            (nlohmann::json{{"name", "norvaQuadros"}, {"executionContextName", "norva-quadros"}}));
  EXPECT_THAT(pagina.navegacoes, IsEmpty());
  ASSERT_TRUE(pagina.responder(S_OK, "{}"));
  ASSERT_THAT(metodos(pagina),
              ElementsAre("Runtime.addBinding", "Page.addScriptToEvaluateOnNewDocument"));
  const auto script = nlohmann::json::parse(pagina.devtools[1].parametros);
  EXPECT_EQ(script.at("worldName"), "norva-quadros");
  EXPECT_THAT(script.at("source").get<std::string>(), ::testing::EndsWith("anuncios();"));
  EXPECT_THAT(j.web(visao::barra_de_titulo).devtools, IsEmpty());
  j.responder_scripts();
  EXPECT_THAT(pagina.navegacoes, ::testing::SizeIs(1));
}

// What the content view's runtime says before a top-level navigation: the frames' world's calls
// of the binding (Runtime.bindingCalled), then NavigationStarting with its IsUserInitiated.
struct caso_de_anuncio {
  const char* nome;
  // The announcement's text, as the frames' script posts it; empty: none.
  std::string anuncio;
  std::string destino;
  bool gesto;
  // "entrada" (the session script ran), "saida" (the sign-out page loaded) or "nada".
  std::string efeito;
};

std::string clique(bool do_topo, const std::string& endereco) {
  return nlohmann::json{{"tipo", "link"},
                        {"alvo", "topo"},
                        {"endereco", endereco},
                        {"confiavel", true},
                        {"topo", do_topo}}
      .dump();
}

std::string toque(bool do_topo) {
  return nlohmann::json{{"tipo", "ativacao"}, {"confiavel", true}, {"topo", do_topo}}.dump();
}

constexpr const char* codigo = "norva://sessao?codigo=alheio";
constexpr const char* saida = "https://hub.norva.com.br/entrar?saiu=1";

class anuncios_dos_quadros_no_topo : public ::testing::TestWithParam<caso_de_anuncio> {};

TEST_P(anuncios_dos_quadros_no_topo, decidem_de_quem_e_a_navegacao) {
  const auto& caso = GetParam();
  janela_de_visoes j;
  j.paginas["/anuncios-dos-quadros.js"] = "anuncios();";
  j.abrir();
  j.responder();
  auto& pagina = j.web(visao::conteudo);
  ASSERT_TRUE(j.visoes->navegar(visao::conteudo, "https://hub.norva.com.br/").ok());
  j.runtime.bombear();
  ASSERT_EQ(j.endereco(visao::conteudo), "https://hub.norva.com.br/");
  pagina.devtools.clear();
  pagina.redirecionamentos["https://hub.norva.com.br/ir"] = codigo;
  if (!caso.anuncio.empty()) {
    pagina.chamar_vinculo(nlohmann::json{
        {"name", "norvaQuadros"}, {"payload", caso.anuncio}, {"executionContextId", 7}}
                              .dump());
  }
  pagina.navegar_pela_pagina(caso.destino, caso.gesto);
  j.runtime.bombear();
  const auto chamados = metodos(pagina);
  const std::string efeito =
      std::find(chamados.begin(), chamados.end(), "Page.getFrameTree") != chamados.end() ? "entrada"
      : j.endereco(visao::conteudo) == saida                                             ? "saida"
                                                                                         : "nada";
  EXPECT_EQ(efeito, caso.efeito);
}

INSTANTIATE_TEST_SUITE_P(
    casos, anuncios_dos_quadros_no_topo,
    ::testing::Values(
        caso_de_anuncio{"clique_de_um_quadro_nao_entra", clique(false, codigo), codigo, true,
                        "nada"},
        caso_de_anuncio{"clique_do_topo_entra", clique(true, codigo), codigo, true, "entrada"},
        caso_de_anuncio{"script_do_hub_sem_anuncio_entra", "", codigo, false, "entrada"},
        caso_de_anuncio{"redirecionamento_do_hub_entra", "", "https://hub.norva.com.br/ir", false,
                        "entrada"},
        caso_de_anuncio{"saida_pedida_por_um_quadro_nao_sai", clique(false, saida), saida, true,
                        "nada"},
        caso_de_anuncio{"clique_do_topo_na_saida_sai", clique(true, saida), saida, true, "saida"},
        // Unannounced, with the gesture of an input the user gave in a frame: the frame's.
        caso_de_anuncio{"gesto_vindo_de_um_quadro_nao_entra", toque(false), codigo, true, "nada"},
        caso_de_anuncio{"gesto_vindo_do_topo_entra", toque(true), codigo, true, "entrada"},
        // What no script of ours posted says nothing.
        caso_de_anuncio{"anuncio_ilegivel_nao_conta", "{\"tipo\":\"link\"", codigo, false,
                        "entrada"}),
    [](const auto& caso) { return std::string{caso.param.nome}; });

// A binding of another name is none of ours: it announces nothing.
TEST(anuncios_dos_quadros, outro_vinculo_nao_anuncia) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  auto& pagina = j.web(visao::conteudo);
  ASSERT_TRUE(j.visoes->navegar(visao::conteudo, "https://hub.norva.com.br/").ok());
  j.runtime.bombear();
  pagina.devtools.clear();
  pagina.chamar_vinculo(
      nlohmann::json{{"name", "outro"}, {"payload", toque(false)}, {"executionContextId", 7}}
          .dump());
  pagina.navegar_pela_pagina(codigo, true);
  j.runtime.bombear();
  EXPECT_THAT(metodos(pagina), ElementsAre("Page.getFrameTree"));
}

// A code handed over while the content view is between two hub pages waits for the page that
// then finishes: run in the page being replaced, its request would be cut off with it.
TEST(scripts_das_visoes, codigo_entregue_entre_duas_paginas_vai_a_que_termina) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  auto& pagina = j.web(visao::conteudo);
  ASSERT_TRUE(j.visoes->navegar(visao::conteudo, "https://hub.norva.com.br/").ok());
  j.runtime.bombear();
  ASSERT_EQ(j.endereco(visao::conteudo), "https://hub.norva.com.br/");
  pagina.devtools.clear();
  std::size_t na_entrega = 0;
  // In the runtime's order: the page's navigation starts, the hand-over arrives before its
  // commit, then the navigation goes on.
  j.runtime.postar([&pagina] { pagina.iniciar("https://hub.norva.com.br/rotinas", 901, false); });
  j.runtime.postar([&j] {
    ao_receber_segunda_partida(*j.n, {"norva.exe", "norva://sessao?codigo=entre-paginas"});
  });
  j.runtime.postar([&] { na_entrega = pagina.devtools.size(); });
  j.runtime.bombear();
  EXPECT_EQ(na_entrega, 0U);
  EXPECT_EQ(j.endereco(visao::conteudo), "https://hub.norva.com.br/rotinas");
  EXPECT_THAT(metodos(pagina), ElementsAre("Page.getFrameTree"));
}

// The session script never reaches the page's own world, where a page script that wrapped fetch
// would read the sign-in code; and a view that is not ready runs nothing.
TEST(scripts_das_visoes, cada_operacao_vai_ao_seu_mundo_e_nenhuma_sem_a_visao_pronta) {
  janela_de_visoes j;
  j.abrir();
  EXPECT_FALSE(j.visoes->executar_script(visao::conteudo, "history.back()").ok());
  EXPECT_FALSE(j.visoes->executar_script_isolado(visao::conteudo, "fetch('/app/sessao')").ok());
  j.responder();
  auto& pagina = j.web(visao::conteudo);
  auto& barra = j.web(visao::barra_de_titulo);
  ASSERT_TRUE(j.visoes->executar_script(visao::conteudo, "history.back()").ok());
  EXPECT_THAT(pagina.scripts, ElementsAre("history.back()"));
  EXPECT_THAT(pagina.devtools, IsEmpty());
  ASSERT_TRUE(j.visoes->executar_script_isolado(visao::conteudo, "fetch('/app/sessao')").ok());
  EXPECT_THAT(pagina.scripts, ElementsAre("history.back()"));
  EXPECT_THAT(metodos(pagina), ElementsAre("Page.getFrameTree"));
  EXPECT_THAT(barra.scripts, IsEmpty());
  EXPECT_THAT(barra.devtools, IsEmpty());
  j.visoes->destruir();
  EXPECT_FALSE(j.visoes->executar_script(visao::conteudo, "history.back()").ok());
  EXPECT_FALSE(j.visoes->executar_script_isolado(visao::conteudo, "fetch('/app/sessao')").ok());
  EXPECT_EQ(pagina.scripts.size(), 1U);
  EXPECT_EQ(pagina.devtools.size(), 1U);
}

// -- Handlers --------------------------------------------------------------------------------

// The handlers a view was given, and whether each was taken off with its own token, the last
// first, and all before Close.
void conferir_manipuladores(const teste::visao_falsa& web) {
  const auto& m = web.manipuladores();
  std::vector<std::string> postos;
  std::vector<std::string> tirados;
  for (const auto& linha : m) {
    if (linha.rfind("add ", 0) == 0) {
      EXPECT_THAT(tirados, IsEmpty()) << "registrado depois de uma remoção: " << linha;
      postos.push_back(linha.substr(4));
    } else if (linha.rfind("remove ", 0) == 0) {
      tirados.push_back(linha.substr(7));
    }
  }
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.back(), "Close");
  EXPECT_FALSE(postos.empty());
  EXPECT_EQ(tirados, std::vector<std::string>(postos.rbegin(), postos.rend()));
  EXPECT_TRUE(web.ao_iniciar.empty() && web.ao_carregar.empty() && web.ao_mudar.empty() &&
              web.ao_completar.empty() && web.ao_receber.empty() && web.ao_falhar.empty() &&
              web.ao_pedir_janela.empty() && web.ao_pedir_recurso.empty() &&
              web.ao_pedir_permissao.empty() && web.ao_iniciar_download.empty() &&
              web.ao_pedir_fechar.empty() && web.ao_mudar_titulo.empty() &&
              web.ao_chamar_vinculo.empty());
}

// References of each remove_* and of ICoreWebView2Controller::Close: the views take off every
// handler they added, with the token it came with, in reverse order, before they close, as the
// program ends and as the views are remade after the browser process died.
TEST(contrato_do_runtime, cada_manipulador_sai_com_a_sua_marca_e_em_ordem_inversa_antes_de_close) {
  janela_de_visoes j;
  j.abrir();
  j.responder();
  auto& antigo = j.ambientes.back();
  teste::queda_falsa queda{COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED};
  antigo.controladores[0].web.disparar(antigo.controladores[0].web.ao_falhar, &queda);
  for (auto& controlador : antigo.controladores) {
    SCOPED_TRACE("visões refeitas");
    conferir_manipuladores(controlador.web);
  }
  j.responder();
  j.visoes->destruir();
  for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
    SCOPED_TRACE(rotulo_da_visao(v));
    conferir_manipuladores(j.web(v));
  }
}

// The double itself: it refuses what the documentation refuses, so that a fault of the program
// shows as a failed test.
TEST(contrato_do_runtime, o_duble_recusa_outra_thread_chamada_depois_de_close_e_reentrada) {
  teste::runtime_falso runtime;
  teste::controlador_falso controlador;
  HRESULT de_outra = S_OK;
  std::thread([&] { de_outra = controlador.put_IsVisible(TRUE); }).join();
  EXPECT_EQ(de_outra, RPC_E_WRONG_THREAD);
  EXPECT_EQ(controlador.Close(), S_OK);
  EXPECT_EQ(controlador.web.Navigate(L"https://hub.norva.com.br/"),
            HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
  runtime.postar([&runtime] {
    runtime.postar([] {});
    runtime.bombear();
  });
  runtime.bombear();
  // The nested loop, and the delivery it ran inside the handler.
  EXPECT_EQ(runtime.violacoes.size(), 4U);
  runtime.violacoes.clear();
}

// The double's new-window request (reference of ICoreWebView2NewWindowRequestedEventArgs and of
// its put_NewWindow): a view of the opener's environment that has not navigated, given once
// before the runtime acts; anything else is refused, and a request left alone is the runtime's
// own popup.
TEST(contrato_do_runtime, o_duble_so_aceita_uma_visao_nova_do_mesmo_ambiente_antes_de_agir) {
  teste::runtime_falso runtime;
  teste::ambiente_falso ambiente;
  teste::ambiente_falso outro;
  ambiente.controladores.emplace_back().web.ambiente = &ambiente;
  ambiente.controladores.emplace_back().web.ambiente = &ambiente;
  ambiente.controladores.emplace_back().web.ambiente = &ambiente;
  outro.controladores.emplace_back().web.ambiente = &outro;
  auto& abridora = ambiente.controladores[0].web;
  auto& nova = ambiente.controladores[1].web;
  auto& navegada = ambiente.controladores[2].web;
  navegada.navegacoes.emplace_back("https://hub.norva.com.br/");
  std::vector<HRESULT> respostas;
  auto h = manipular<ICoreWebView2NewWindowRequestedEventHandler,
                     IID_ICoreWebView2NewWindowRequestedEventHandler>(
      [&](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
        for (ICoreWebView2* candidata :
             {static_cast<ICoreWebView2*>(&abridora), static_cast<ICoreWebView2*>(&navegada),
              static_cast<ICoreWebView2*>(&outro.controladores[0].web),
              static_cast<ICoreWebView2*>(&nova), static_cast<ICoreWebView2*>(&nova)}) {
          respostas.push_back(args->put_NewWindow(candidata));
        }
        return S_OK;
      });
  EventRegistrationToken marca{};
  ASSERT_EQ(abridora.add_NewWindowRequested(h.get(), &marca), S_OK);
  abridora.pedir_janela("https://app.powerbi.com/r");
  EXPECT_THAT(respostas, ElementsAre(E_INVALIDARG, E_INVALIDARG, E_INVALIDARG, S_OK,
                                     HRESULT_FROM_WIN32(ERROR_INVALID_STATE)));
  EXPECT_THAT(abridora.janelas, ElementsAre("https://app.powerbi.com/r do programa"));
  runtime.bombear();
  EXPECT_THAT(nova.eventos, ::testing::Contains("NavigationStarting https://app.powerbi.com/r"));
  // Once the runtime has acted, the request takes nothing more.
  auto& pedido = *abridora.pedidos_de_janela.back();
  EXPECT_EQ(pedido.put_Handled(TRUE), HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
  ICoreWebView2Deferral* adiamento = nullptr;
  EXPECT_EQ(pedido.GetDeferral(&adiamento), HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
  ASSERT_EQ(abridora.remove_NewWindowRequested(marca), S_OK);
  abridora.pedir_janela("https://app.powerbi.com/s");
  EXPECT_THAT(abridora.janelas, ElementsAre("https://app.powerbi.com/r do programa",
                                            "https://app.powerbi.com/s do runtime"));
}

// The double's remove_*: the handler goes at once, even from an event being raised, is never
// called again and is let go; after Close taking one off is a call after Close.
TEST(contrato_do_runtime, o_duble_nunca_chama_um_manipulador_tirado_e_o_solta) {
  teste::runtime_falso runtime;
  teste::controlador_falso controlador;
  auto& web = controlador.web;
  int chamadas = 0;
  EventRegistrationToken segundo{};
  auto primeiro_h =
      manipular<ICoreWebView2ProcessFailedEventHandler, IID_ICoreWebView2ProcessFailedEventHandler>(
          [&](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs*) {
            ++chamadas;
            web.remove_ProcessFailed(segundo);
            return S_OK;
          });
  auto segundo_h =
      manipular<ICoreWebView2ProcessFailedEventHandler, IID_ICoreWebView2ProcessFailedEventHandler>(
          [&](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs*) {
            chamadas += 100;
            return S_OK;
          });
  EventRegistrationToken primeiro{};
  ASSERT_EQ(web.add_ProcessFailed(primeiro_h.get(), &primeiro), S_OK);
  ASSERT_EQ(web.add_ProcessFailed(segundo_h.get(), &segundo), S_OK);
  teste::queda_falsa queda{COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED};
  web.disparar(web.ao_falhar, &queda);
  EXPECT_EQ(chamadas, 1);
  ASSERT_EQ(web.remove_ProcessFailed(primeiro), S_OK);
  web.disparar(web.ao_falhar, &queda);
  EXPECT_EQ(chamadas, 1);
  EXPECT_TRUE(web.ao_falhar.empty());
  ASSERT_EQ(controlador.Close(), S_OK);
  EXPECT_EQ(web.remove_ProcessFailed(primeiro), HRESULT_FROM_WIN32(ERROR_INVALID_STATE));
  EXPECT_THAT(runtime.violacoes, ElementsAre("remove_* depois de Close"));
  runtime.violacoes.clear();
}

// The double routes requests as the reference pages say: an unregistered scheme loads nothing,
// a registered one reaches only the event, the filter without source kinds sees neither frames
// of another origin nor workers, and an Origin header outside AllowedOrigins is stopped before
// any handler hears of it.
TEST(contrato_do_runtime, o_duble_leva_cada_pedido_so_aonde_o_runtime_o_levaria) {
  teste::runtime_falso runtime;
  teste::controlador_falso controlador;
  auto& web = controlador.web;
  std::vector<teste::esquema_registrado> esquemas;
  web.esquemas = &esquemas;
  int ouvidos = 0;
  auto h = manipular<ICoreWebView2WebResourceRequestedEventHandler,
                     IID_ICoreWebView2WebResourceRequestedEventHandler>(
      [&](ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs*) {
        ++ouvidos;
        return S_OK;
      });
  EventRegistrationToken marca{};
  ASSERT_EQ(web.add_WebResourceRequested(h.get(), &marca), S_OK);
  ASSERT_EQ(
      web.AddWebResourceRequestedFilter(L"norva-app:*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL),
      S_OK);
  const std::string pagina = "norva-app://norva.localhost/index.html";
  using teste::fonte_do_pedido;

  // Not registered: nothing at all, and a navigation there commits no document.
  EXPECT_EQ(web.pedir(pagina), "falhou: esquema sem registro");
  ASSERT_EQ(web.Navigate(L"norva-app://norva.localhost/index.html"), S_OK);
  runtime.bombear();
  EXPECT_THAT(web.documentos, IsEmpty());
  EXPECT_EQ(web.eventos.back(), "NavigationCompleted cancelada");
  EXPECT_EQ(ouvidos, 0);

  esquemas.push_back({"norva-app", true, {"norva-app://norva.localhost"}, true});
  EXPECT_EQ(web.pedir(pagina), "falhou: sem resposta");
  EXPECT_EQ(ouvidos, 1);
  for (const auto quem : {fonte_do_pedido::quadro_de_outra_origem,
                          fonte_do_pedido::worker_compartilhado, fonte_do_pedido::service_worker}) {
    EXPECT_EQ(web.pedir(pagina, quem), "falhou: sem resposta");
  }
  EXPECT_EQ(ouvidos, 1);
  ASSERT_EQ(web.AddWebResourceRequestedFilterWithRequestSourceKinds(
                L"norva-app:*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL,
                COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL),
            S_OK);
  for (const auto quem : {fonte_do_pedido::quadro_de_outra_origem,
                          fonte_do_pedido::worker_compartilhado, fonte_do_pedido::service_worker}) {
    EXPECT_EQ(web.pedir(pagina, quem), "falhou: sem resposta");
  }
  EXPECT_EQ(ouvidos, 4);
  EXPECT_EQ(web.pedir(pagina, fonte_do_pedido::documento, "https://hub.norva.com.br"),
            "falhou: origem fora da lista");
  EXPECT_EQ(web.pedir(pagina, fonte_do_pedido::documento, "norva-app://norva.localhost"),
            "falhou: sem resposta");
  EXPECT_EQ(ouvidos, 5);
  // The web's schemes go on to the network when nothing answers them.
  EXPECT_EQ(web.pedir("http://norva.localhost:8080/"), "rede");
  EXPECT_THAT(web.rede, ElementsAre("http://norva.localhost:8080/"));
  EXPECT_THAT(runtime.violacoes, IsEmpty());
}

// AllowedOrigins and the filter match with `*` for any run and `?` for one character or none.
TEST(contrato_do_runtime, o_curinga_casa_como_o_do_filtro) {
  struct caso {
    const char* padrao;
    const char* texto;
    bool casa;
  };
  for (const auto& c : {caso{"norva-app:*", "norva-app://norva.localhost/x", true},
                        caso{"norva-app:*", "http://norva.localhost/", false},
                        caso{"http://*.example.com:80", "http://a.example.com:80", true},
                        caso{"http://*.example.com:80", "http://example.com:80", false},
                        caso{"a?c", "ac", true}, caso{"a?c", "abc", true},
                        caso{"a?c", "abbc", false}, caso{"", "", true}, caso{"x", "", false}}) {
    EXPECT_EQ(teste::casa_com_curinga(c.padrao, c.texto), c.casa) << c.padrao << " " << c.texto;
  }
}

}  // namespace
}  // namespace norva::windows
