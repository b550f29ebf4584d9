// The shell core and its inbound side: the one record that owns the shell's state, and the few
// entry points through which a platform layer hands it the toolkit's events as plain records
// and gets back what to do. A platform layer includes this header and the seam, nothing else of
// the rules: the outbound effects go through `plataforma`, the answers come back as records.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bandeja/bandeja.h"
#include "comandos/configuracao_da_pagina.h"
#include "estado_da_janela.h"
#include "hub_url.h"
#include "identidade.h"
#include "inicio.h"
#include "janela.h"
#include "manifesto.h"
#include "navegacao/anuncios.h"
#include "navegacao/eventos_do_conteudo.h"
#include "navegacao/iniciativa.h"
#include "navegacao/nome_livre.h"
#include "navegacao/permissao.h"
#include "navegacao/politica.h"
#include "navegacao/seguimento_de_carga.h"
#include "navegacao/zoom.h"
#include "plataforma.h"
#include "politicas.h"
#include "textos.h"

namespace norva {

// The shell core; what it holds is its own (nucleo_interno.h), the layers reach it through the
// entry points below.
struct nucleo;
struct apagar_nucleo {
  void operator()(nucleo* n) const noexcept;
};
using ponteiro_de_nucleo = std::unique_ptr<nucleo, apagar_nucleo>;

// 32 random bytes in hex from the platform; nothing when it has no randomness to give.
using gerador_de_token = std::function<std::optional<std::string>()>;

// How a platform's engine starts its views' pages.
enum class partida_das_visoes {
  // Web processes that start side by side each start more slowly: the title bar's page waits
  // for the content view's first page after the start page, for `espera_maxima_da_barra` at
  // most.
  barra_depois_do_conteudo,
  // One browser process serves both views: both pages load as soon as the views exist.
  juntas,
};

inline constexpr std::chrono::milliseconds espera_maxima_da_barra{1000};

// The core with a token for each view; nullptr when the platform gave no randomness.
ponteiro_de_nucleo criar_nucleo(std::string hub_url, gerador_de_token gerar,
                                partida_das_visoes partida);
// The same on the hub address that the sources yield, chosen once, here.
ponteiro_de_nucleo criar_nucleo(const fontes_do_hub& fontes, gerador_de_token gerar,
                                partida_das_visoes partida);

// What a layer reads of the core's state: the hub address as chosen, its origin, and which of
// the sources gave it (for the self-check's report); and the seam as the core holds it.
const std::string& endereco_do_hub(const nucleo& n);
const std::string& origem_do_hub(const nucleo& n);
const std::string& fonte_do_hub(const nucleo& n);
const plataforma& sistema_de(const nucleo& n);

// Takes the layer's seam. The core answers `endereco_atual` from its own records and marks a
// view's address provisional when the rules load a page in it, so the layer fills neither.
void ligar_plataforma(nucleo& n, plataforma sistema);

// What the embedded-page origin answers for an address: a file of the table, its bytes read by
// the layer from its resources, with its type and (the two pages) the content policy; or 404
// with a short text, also when the layer cannot read the file.
struct resposta_embutida {
  int status = 404;
  std::string_view tipo = "text/plain; charset=utf-8";
  std::optional<std::string_view> politica_de_conteudo;
  // The file's path under the origin; when absent the body is `corpo`.
  std::optional<std::string_view> arquivo;
  std::string_view corpo = textos::nao_encontrado;
};
resposta_embutida resposta_da_origem_embutida(std::string_view endereco,
                                              const origem_embutida& paginas);
resposta_embutida resposta_nao_encontrada();

// A page's look in a view, decided by the page and the view: what the view paints where the
// page paints nothing (0xRRGGBB), and whether it composites on the GPU.
struct aparencia_da_pagina {
  unsigned fundo = 0xffffffU;
  bool gpu = true;
};

// Before the view's first page.
aparencia_da_pagina aparencia_inicial(visao v);

// What each view lets its engine do on its own. The title bar is the window's caption: no page
// menu, no zoom, none of the browser's keys (its shortcuts are the page's). The content view
// keeps the engine's, opens a window a script asks for without a gesture through the
// new-window hook, and names the shell in its user agent. An engine without one of these
// facilities has nothing to switch off.
struct ajustes_da_visao {
  bool menu_de_contexto = true;
  bool zoom_do_motor = true;
  bool teclas_do_navegador = true;
  bool janelas_sem_gesto = false;
  // Appended to the engine's user agent; empty for none.
  std::string_view sufixo_do_agente;
};
ajustes_da_visao ajustes_de(visao v);

// The first loads, in order: the content view's page at once; the title bar's now, or once
// `ao_mudar_carga` or `ao_esgotar_espera_da_barra` says so.
struct primeiras_cargas {
  std::string conteudo;
  std::optional<std::string> barra;
};
primeiras_cargas ao_criar_visoes(nucleo& n);

// The bar's wait ran out: its page, unless it was asked for already.
std::optional<std::string> ao_esgotar_espera_da_barra(nucleo& n);

enum class fase_da_carga { iniciada, redirecionada, confirmada, terminada };

// A load phase of a view's top-level frame; `endereco` is the view's address at that moment.
struct evento_de_carga {
  visao v = visao::conteudo;
  fase_da_carga fase = fase_da_carga::iniciada;
  std::string endereco;
};

// What the layer does after a load phase, in this order.
struct efeitos_da_carga {
  // Start the bar's wait of `espera_maxima_da_barra`.
  bool esperar_pela_barra = false;
  // Load the title bar's page now (the wait, if any, is over).
  std::optional<std::string> carregar_barra;
  // At a commit: the new page's look.
  std::optional<aparencia_da_pagina> aparencia;
  // At a commit: the view's bridge token changed; the layer re-installs its script with it.
  std::optional<std::string> novo_token;
  // At a commit of the content view: the page's zoom level.
  std::optional<double> zoom;
};

efeitos_da_carga ao_mudar_carga(nucleo& n, const evento_de_carga& e);

// A failed top-level load of the content view.
struct evento_de_falha {
  tipo_de_falha tipo = tipo_de_falha::rede;
  std::string endereco;
  // An engine that numbers its requests: the top level's main request that failed.
  std::optional<std::uint64_t> pedido_principal;
  std::chrono::steady_clock::time_point quando{};
};
void ao_falhar_carga(nucleo& n, const evento_de_falha& e);

// The view's address moved within its page (history, fragment); ignored during a load.
void ao_mudar_endereco(nucleo& n, visao v, std::string endereco);

// A navigation the content view's engine asks about, at its action.
struct pedido_de_navegacao {
  std::string endereco;
  bool redirecionamento = false;
  // The engine asks about its top-level navigations alone and only at the action, so the answer
  // is final and no response is asked about (WebView2); otherwise frames' navigations come too,
  // and an address that would leave the view waits for its response (WebKitGTK).
  bool definitiva = false;
  // What the engine says of the action: a link, a form or anything else, and its user gesture.
  tipo_de_acao tipo = tipo_de_acao::outra;
  bool gesto_do_usuario = false;
  std::chrono::steady_clock::time_point quando{};
  // The request's referrer, when the engine tells it: the document that asked for it.
  std::optional<std::string> referencia{};
};
veredito ao_pedir_navegacao(nucleo& n, const pedido_de_navegacao& pedido);

// The response of a navigation of the content view; nullopt leaves the engine's own choice.
struct resposta_de_navegacao {
  std::string endereco;
  bool quadro_principal = true;
  // The engine's number for the request (the one `ao_iniciar_pedido` was given).
  std::uint64_t pedido = 0;
  std::chrono::steady_clock::time_point quando{};
};
std::optional<resposta_adiada> ao_receber_resposta(nucleo& n, const resposta_de_navegacao& r);

// A request of the content view, numbered by the layer: one started (true when the layer must
// report its redirects and, for a sub-frame's or sub-resource's, its end), redirected, or
// ended or failed.
struct pedido_de_recurso {
  std::uint64_t pedido = 0;
  std::string endereco;
  // The top level's main request.
  bool principal = false;
};
bool ao_iniciar_pedido(nucleo& n, const pedido_de_recurso& p);
void ao_redirecionar_pedido(nucleo& n, const pedido_de_recurso& p);
void ao_encerrar_pedido(nucleo& n, std::uint64_t pedido);

// What the frames' own script world announces (a JSON text); anything else is ignored.
void ao_anunciar_quadro(nucleo& n, std::string_view texto,
                        std::chrono::steady_clock::time_point quando);
// What a top-level response left, once the cancelled load has stopped.
void ao_entregar(nucleo& n, std::string_view endereco);

// A window a page of the content view asks for, and the navigations inside one allowed.
decisao_de_janela ao_pedir_janela(nucleo& n, std::string_view endereco);
// The engine's new-window decision, ahead of the window request, and the window request of the
// content view itself, with what the engine knows of who asked.
struct acao_de_janela {
  std::string endereco;
  tipo_de_acao tipo = tipo_de_acao::outra;
  bool gesto_do_usuario = false;
  // The engine turned a frame's target=_top into a new-window request.
  bool quadro_mirou_o_topo = false;
  std::chrono::steady_clock::time_point quando{};
};
void ao_ver_pedido_de_janela(nucleo& n, const acao_de_janela& a);
decisao_de_janela ao_pedir_janela(nucleo& n, const acao_de_janela& a);

// The same with what the engine says of who asked. A sign-in, a sign-out or a hand-off to the
// system opener that the frame rule refuses is dropped: no window, nothing else.
struct pedido_de_janela {
  std::string endereco;
  iniciativa quem{via_de_navegacao::nova_janela, iniciador::subquadro, false, false};
  // The address of the document that asked, when the engine names it: a sign-in or sign-out
  // that no hub document asked for counts as a frame's.
  std::optional<std::string> documento;
  // The engine's user-gesture flag stands for the trusted click too: it cannot tell the user's
  // click on the element from a script run inside a gesture, and hand-offs to the system opener
  // are counted all the same.
  bool gesto_sem_clique = false;
};
decisao_de_janela ao_pedir_janela(nucleo& n, const pedido_de_janela& pedido,
                                  std::chrono::steady_clock::time_point agora);
bool ao_navegar_na_janela_avulsa(nucleo& n, std::string_view endereco);
bool sai_da_janela_avulsa(nucleo& n, std::string_view endereco);

// The title bar view loads its own page and nothing else.
bool barra_aceita_navegacao(nucleo& n, std::string_view endereco);

// A view's web process died, not at the program's request.
struct evento_de_queda {
  visao v = visao::conteudo;
  std::chrono::steady_clock::time_point quando;
};
void ao_cair_processo(nucleo& n, const evento_de_queda& e);

// A bridge call, already parsed, and the view whose handler delivered it.
struct mensagem_da_ponte {
  visao remetente = visao::conteudo;
  nlohmann::json chamada;
};
resultado<nlohmann::json> ao_receber_mensagem(nucleo& n, const mensagem_da_ponte& m);

// A download that a view's engine starts by itself: only the content view's goes on, while a
// hub page is its top-level document.
bool aceita_download(const nucleo& n, visao v);

// The view's current address, as the core keeps it.
std::optional<std::string> endereco_atual(const nucleo& n, visao v);

// A permission a page asks for: from `pagina` when the engine names it, otherwise from the
// content view's current page.
struct pedido_de_permissao {
  tipo_de_permissao tipo = tipo_de_permissao::outra;
  std::optional<std::string> pagina;
};
decisao_de_permissao ao_pedir_permissao(nucleo& n, const pedido_de_permissao& pedido);

// A click on a notification of the hub's: the window comes forward.
void ao_clicar_em_aviso(nucleo& n);

// The views that an event broadcast reaches: those showing an embedded page.
std::vector<visao> visoes_que_ouvem(const nucleo& n);

// The bridge's script from its template, with the embedded pages' origin and the view's token
// as string literals where their markers stand; nothing when the token cannot be written (it
// is always hex).
std::optional<std::string> script_da_ponte(std::string_view modelo, std::string_view token,
                                           const origem_embutida& paginas);

// The bridge token of a view, for the layer's script.
const std::string& token_da_visao(const nucleo& n, visao v);

// The start page's configuration as a document-start script; the layer puts it only into the
// top-level documents of the embedded-page origin.
std::string script_de_configuracao_da_pagina(const nucleo& n, sistema_da_casca sistema);

// Zoom of the content view: a step from `atual`, and a smooth Ctrl+scroll that may make one.
double ao_pedir_zoom(nucleo& n, passo_de_zoom passo, double atual);
std::optional<passo_de_zoom> ao_rolar_com_ctrl(nucleo& n, double delta_y);

// The views' places before the window's first allocation, at the size it is created with.
disposicao disposicao_inicial();

// Where the hub sources look for the per-user config.json.
std::optional<std::filesystem::path> pasta_de_config_do_usuario(const leitor_de_ambiente& ambiente);

// Start-up, a later start's command line, the window's size or state changed, a close asked.
feito ao_iniciar(nucleo& n, const passos_de_inicio& passos,
                 const std::vector<std::string>& argumentos);
void ao_receber_segunda_partida(nucleo& n, const std::vector<std::string>& argumentos);
void ao_mudar_tamanho(nucleo& n);
fechamento ao_pedir_fechar(nucleo& n);

// The window state: where the main window opens from the state file's text (nothing when none
// was saved), each raw reading of it, and at hide and quit the file's new text when it changed
// (the layer writes it and says so).
std::optional<abertura_da_janela> ao_abrir_janela(nucleo& n, std::optional<std::string> texto,
                                                  std::span<const retangulo_de_tela> areas);
void ao_amostrar_janela(nucleo& n, const amostra_da_janela& a);
// The same where the window opens in the desktop's own pixels at the scale of the monitor it
// was saved on (Win32): `escala_de` gives the scale of the monitor a saved entry lies on (none
// saved: the primary's); the window opens at the initial size when nothing was saved. The
// place it opens at then comes back as a reading.
struct abertura_na_escala {
  abertura_da_janela abertura;
  double escala = 1.0;
};
abertura_na_escala ao_abrir_janela_na_escala(
    nucleo& n, std::optional<std::string> texto, std::span<const retangulo_de_tela> areas,
    const std::function<double(const estado_da_janela* salvo)>& escala_de);
std::optional<std::string> ao_salvar_janela(nucleo& n, const amostra_da_janela& a, bool visivel,
                                            bool decorada, bool arquivo_existe);
void ao_gravar_estado_da_janela(nucleo& n, std::string texto);

// Downloads of the content view: whether a response the engine would show or save is saved, the
// safe name of a suggested file, a free name for it in its folder (`criar` makes one file
// exclusively), and what a saved file keeps of an address.
struct resposta_do_motor {
  int status = 0;
  bool tipo_exibivel = true;
  std::string_view disposicao;
};
bool deve_salvar(const resposta_do_motor& r);
std::string nome_para_salvar(std::string_view sugerido);
std::optional<std::string> criar_arquivo_livre(
    std::string_view nome, const std::function<tentativa_de_criar(const std::string&)>& criar);
std::optional<std::string> procedencia_para_arquivo(std::string_view endereco,
                                                    const origem_embutida& paginas);

// Whether a text is valid UTF-8 (a desktop entry holds nothing else).
bool eh_texto_utf8(std::string_view texto);

// The tray: its menu, a click on the icon, a chosen item, and quitting.
std::span<const item_do_menu> menu_da_bandeja();
void ao_clicar_na_bandeja(nucleo& n);
void ao_escolher_na_bandeja(nucleo& n, std::string_view id);
void ao_sair(nucleo& n);

// The self-check (`--diagnostico`), which only runs when asked for: the layer starts a run
// with the steps it will report, hands over each step, the core's views and each bridge call
// as they happen, and at the end the platform's facts; the run judges them all and gives back
// the report's text and the exit status. Times count from `iniciar_diagnostico`.
struct execucao_do_diagnostico;
struct apagar_diagnostico {
  void operator()(execucao_do_diagnostico* d) const noexcept;
};
using ponteiro_de_diagnostico = std::unique_ptr<execucao_do_diagnostico, apagar_diagnostico>;

// How often the layer hands the run its views while it waits.
inline constexpr std::chrono::milliseconds intervalo_do_diagnostico{10};

// Whether `--diagnostico` is among the arguments after the program path.
[[nodiscard]] bool pedido_de_diagnostico(const std::vector<std::string>& argumentos);

// `esperadas`: the layer's own steps, by name, that must all come; `paginas`: where this
// platform serves the embedded pages.
ponteiro_de_diagnostico iniciar_diagnostico(origem_embutida paginas,
                                            std::vector<std::string> esperadas);

// The name of the step that says a view was made.
std::string etapa_da_visao(visao v);

// A step of the layer's, done, with what it showed (the hub's source, say).
void diagnostico_ao_passar_etapa(execucao_do_diagnostico& d, std::string_view nome,
                                 std::string_view detalhe = {});

// The core exists: the run reads the hub, its source and the views' addresses from it, which
// must outlive the run.
void diagnostico_ao_criar_nucleo(execucao_do_diagnostico& d, const nucleo& n);

// A step failed in a way that ends start-up: the report is due at once.
void diagnostico_ao_interromper(execucao_do_diagnostico& d, std::string_view nome,
                                std::string_view detalhe);

// On the layer's timer: reads the views' committed addresses; true once everything waited for
// has come, start-up was interrupted, or the bound has passed: the report is due.
[[nodiscard]] bool diagnostico_ao_passar_intervalo(execucao_do_diagnostico& d);

// A bridge call from the view's page, by command name, and whether it got a result.
void diagnostico_ao_atender_ponte(execucao_do_diagnostico& d, visao v, std::string_view comando,
                                  bool respondida);

// A check that only the platform can make (the scheme's registration, the monitor).
struct verificacao_da_plataforma {
  std::string nome;
  bool passou = false;
  std::string detalhe;
};

// What the platform tells of this machine for the report, and how it writes the report's file.
struct fatos_da_plataforma {
  // Unknown ones are left out of the report.
  std::optional<std::string> caminho_do_programa;
  std::string sistema;
  std::optional<std::string> motor;
  std::string pasta_de_dados;
  // Shown only once the core exists.
  std::vector<verificacao_da_plataforma> verificacoes;
  // Where the report is written; empty when there is no such place.
  std::string arquivo;
  // Writes a new file, never one that is there already.
  std::function<feito(const std::string& caminho, std::string_view texto)> gravar;
};

// What the layer prints and the process's exit status, once the file was written (or not).
struct saida_do_diagnostico {
  std::string texto;
  int codigo = 1;
};

saida_do_diagnostico concluir_diagnostico(const execucao_do_diagnostico& d,
                                          const fatos_da_plataforma& fatos);

// Another Norva runs in this session: the run is not handed to it (it would only bring that
// window forward); the report says why it did not run.
saida_do_diagnostico recusar_diagnostico(const fatos_da_plataforma& fatos);

}  // namespace norva
