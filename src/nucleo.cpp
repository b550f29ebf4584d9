// The shell core: each entry point runs the rules for one event and says what the layer does.
#include "nucleo_interno.h"

#include <utility>

#include "comandos/ponte.h"
#include "enderecos.h"
#include "modelo_de_script.h"
#include "navegacao/barra.h"
#include "navegacao/carga.h"
#include "navegacao/download.h"
#include "navegacao/procedencia.h"
#include "texto.h"
#include "url/url.h"

namespace norva {

// The hub address moves into `estado`, and `app` and `gancho` are built from `estado` and
// `sistema`. Members are initialized in the order `nucleo` declares them, not in the order of this
// list, so moving a declaration there changes what is already built when `app` and `gancho` are
// made.
nucleo::nucleo(std::string hub_url, gerador_de_token gerar, partida_das_visoes como)
    : estado(std::move(hub_url)),
      app{estado, sistema},
      gancho{app, estado.origem_do_hub},
      gerar_token(std::move(gerar)),
      partida(como) {}

// The delete has to stand where `nucleo` is a complete type. The public header only
// forward-declares it, and this out-of-line deleter is what lets a layer hold and drop a
// `ponteiro_de_nucleo` without seeing the definition.
void apagar_nucleo::operator()(nucleo* n) const noexcept {
  delete n;  // NOLINT(cppcoreguidelines-owning-memory): the pointer's owner lets it go here
}

// All views get a token or no core comes back: on the first failure the owning pointer goes out of
// scope and frees the half-prepared core.
ponteiro_de_nucleo criar_nucleo(std::string hub_url, gerador_de_token gerar,
                                partida_das_visoes partida) {
  ponteiro_de_nucleo n{new nucleo(std::move(hub_url), std::move(gerar), partida)};
  for (auto& v : n->visoes) {
    // Calling an empty `std::function` would throw, so a missing generator is turned into the same
    // "no token" answer as one that has nothing to give.
    auto token = n->gerar_token ? n->gerar_token() : std::nullopt;
    // An empty token counts as a failure too, because `renovar_token` uses the empty string to
    // mean that a view's bridge is shut.
    if (!token || token->empty()) {
      return nullptr;
    }
    v.token = std::move(*token);
  }
  return n;
}

// Picks the address first and leaves the rest to the overload above, so both ways of creating a
// core follow the same token rule.
ponteiro_de_nucleo criar_nucleo(const fontes_do_hub& fontes, gerador_de_token gerar,
                                partida_das_visoes partida) {
  auto hub = escolher_hub_url(fontes);
  auto n = criar_nucleo(std::move(hub.endereco), std::move(gerar), partida);
  // The other overload may have returned nullptr, in which case there is no core to record the
  // source in.
  if (n) {
    n->fonte_do_hub = std::move(hub.fonte);
  }
  return n;
}

// This and the two getters below return references into the core, so a caller that outlives the
// core must copy the text.
const std::string& endereco_do_hub(const nucleo& n) { return n.estado.hub_url; }

const std::string& origem_do_hub(const nucleo& n) { return n.estado.origem_do_hub; }

const std::string& fonte_do_hub(const nucleo& n) { return n.fonte_do_hub; }

const plataforma& sistema_de(const nucleo& n) { return n.sistema; }

// The closures stored here capture the core by reference, so the core must stay at the same
// address for as long as any copy of the seam is used. Whatever the layer had put in
// `endereco_atual` and `em_navegacao` is overwritten.
void ligar_plataforma(nucleo& n, plataforma sistema) {
  sistema.endereco_atual = [&n](visao v) { return n.de(v).endereco_confirmado; };
  sistema.em_navegacao = [&n](visao v) { return n.de(v).provisoria; };
  // The view's address turns to the requested one at once, before the load starts, while the
  // page on screen stays until the new one commits.
  sistema.navegar = [&n, navegar = std::move(sistema.navegar)](visao v, std::string_view endereco) {
    auto& ev = n.de(v);
    // The earlier value is kept because a load may already be under way when this one is asked
    // for.
    const bool antes = std::exchange(ev.provisoria, true);
    // A layer that supplied no `navegar` yields an ordinary failure here instead of an exception
    // from an empty function.
    auto feito_ =
        navegar ? navegar(v, endereco) : feito{falha{std::string{textos::webview_ausente}}};
    if (!feito_.ok()) {
      // A navigation that never started puts the mark back as it was: from false it returns to
      // false, so `ao_mudar_endereco` keeps following the page, and from true it stays true for
      // the load still running.
      ev.provisoria = antes;
    }
    return feito_;
  };
  // Stored last, when `navegar` is already wrapped; rules that load a page through `n.sistema`
  // therefore pass through the provisional mark.
  n.sistema = std::move(sistema);
}

// The record's default values are the 404 answer itself: status 404, plain text, no policy, no
// file. Changing those defaults changes this answer.
resposta_embutida resposta_nao_encontrada() { return {}; }

resposta_embutida resposta_da_origem_embutida(std::string_view endereco,
                                              const origem_embutida& paginas) {
  const auto arquivo = manifesto::arquivo_para(endereco, paginas);
  if (!arquivo) {
    return resposta_nao_encontrada();
  }
  resposta_embutida r;
  r.status = 200;
  r.tipo = arquivo->tipo;
  r.arquivo = arquivo->caminho;
  // Other files of the table leave the policy absent, so the layer has no such header to send for
  // them.
  if (manifesto::eh_pagina(*arquivo)) {
    r.politica_de_conteudo = manifesto::politica_de_conteudo;
  }
  return r;
}

// The values are positional, in the field order of `ajustes_da_visao`: context menu, engine zoom,
// browser keys, windows without a gesture, agent suffix. Reordering the four flags there would
// still compile and would silently swap their meaning here.
ajustes_da_visao ajustes_de(visao v) {
  if (v == visao::barra_de_titulo) {
    return {false, false, false, false, {}};
  }
  return {true, true, true, true, identidade::sufixo_do_agente};
}

aparencia_da_pagina aparencia_inicial(visao v) {
  // A 40-pixel bar gains nothing from GPU compositing; the start page is painted on the CPU.
  return v == visao::barra_de_titulo
             ? aparencia_da_pagina{manifesto::cor_de_fundo_da_barra, false}
             : aparencia_da_pagina{manifesto::cor_de_fundo_da_pagina_inicial, false};
}

namespace {

// The start page on the CPU with its paper under it; hub pages on the GPU, over the engine's
// white where they paint no background.
aparencia_da_pagina aparencia_da_pagina_em(const nucleo& n, std::string_view endereco) {
  // An address that does not parse is not taken for an internal page and gets the look of a hub
  // page.
  const auto registro = url::parse(endereco);
  if (registro && eh_pagina_interna(*registro, n.sistema.origem_das_paginas)) {
    return {manifesto::cor_de_fundo_da_pagina_inicial, false};
  }
  return {0xffffffU, true};
}

// Hands out the bar's address once. `barra_pedida` is set by the first call, so the end of the
// content load and the end of the wait may come in either order and only the first one loads the
// bar; the later one gets nothing.
std::optional<std::string> pedir_barra(nucleo& n) {
  if (std::exchange(n.barra_pedida, true)) {
    return std::nullopt;
  }
  return n.sistema.origem_das_paginas.pagina_da_barra();
}

// Once the view has left the embedded pages, the token its process saw is replaced. Without
// randomness the view's bridge stays shut, since an empty token matches nothing.
std::optional<std::string> renovar_token(nucleo& n, visao v) {
  // Example: the start page commits and marks its token as seen; the hub page that follows gets a
  // new token and clears the mark; a second hub page changes nothing. Going back to the start page
  // marks the newer token as seen, and the next departure replaces that one too.
  auto& ev = n.de(v);
  if (!ev.endereco_confirmado) {
    return std::nullopt;
  }
  if (n.sistema.origem_das_paginas.contem(*ev.endereco_confirmado)) {
    ev.token_visto = true;
    return std::nullopt;
  }
  if (!ev.token_visto) {
    return std::nullopt;
  }
  // With no generator, or one that yields nothing, the token becomes empty. It is still returned
  // as a value, not as nullopt, so the layer learns that the old token no longer holds.
  ev.token = n.gerar_token ? n.gerar_token().value_or(std::string{}) : std::string{};
  ev.token_visto = false;
  return ev.token;
}

// The bar's page waits for the content view's first page after the start page, so that its
// web process does not start while the start page's starts, probes and loads the hub.
void esperar_pela_barra(nucleo& n, const evento_de_carga& e, efeitos_da_carga& efeitos) {
  // Nothing is left to do once the bar was asked for, by this path or by the timeout, or when the
  // platform loads both pages together.
  if (n.barra_pedida || n.partida != partida_das_visoes::barra_depois_do_conteudo) {
    return;
  }
  const auto& conteudo = n.de(visao::conteudo);
  // The flag is raised at each content load that starts while the bar is still pending, not just
  // at the first.
  if (e.fase == fase_da_carga::iniciada) {
    efeitos.esperar_pela_barra = true;
  } else if (e.fase == fase_da_carga::terminada && conteudo.endereco_confirmado &&
             !n.sistema.origem_das_paginas.contem(*conteudo.endereco_confirmado)) {
    efeitos.carregar_barra = pedir_barra(n);
  }
}

}  // namespace

primeiras_cargas ao_criar_visoes(nucleo& n) {
  primeiras_cargas cargas{n.sistema.origem_das_paginas.pagina_inicial(), std::nullopt};
  if (n.partida == partida_das_visoes::juntas) {
    // Goes through `pedir_barra` so that the request is recorded and a later call cannot load the
    // bar a second time.
    cargas.barra = pedir_barra(n);
  }
  return cargas;
}

std::optional<std::string> ao_esgotar_espera_da_barra(nucleo& n) { return pedir_barra(n); }

// Keeps two facts for each view: `endereco_confirmado`, the page on screen, and `provisoria`,
// whether a load is under way. The load, zoom and appearance rules apply to the content view; a
// finish in the bar goes to the recovery rules instead.
efeitos_da_carga ao_mudar_carga(nucleo& n, const evento_de_carga& e) {
  efeitos_da_carga efeitos;
  auto& ev = n.de(e.v);
  const bool eh_conteudo = e.v == visao::conteudo;
  if (eh_conteudo) {
    // At a finish this reads the address that the earlier commit stored, so a load that ends with
    // the start page still committed does not release the bar.
    esperar_pela_barra(n, e, efeitos);
  }
  switch (e.fase) {
    case fase_da_carga::iniciada:
      ev.provisoria = true;
      if (eh_conteudo) {
        ao_iniciar_carga(n.gancho, n.carga, e.endereco);
      }
      break;
    case fase_da_carga::redirecionada:
      // The rules see a load at its start and at its end only; the address a redirect reaches
      // becomes current at the commit.
      break;
    case fase_da_carga::confirmada:
      ev.provisoria = false;
      // Must be stored before `renovar_token` runs below, since that function decides by the
      // committed address and not by the event's.
      ev.endereco_confirmado = e.endereco;
      if (eh_conteudo) {
        efeitos.aparencia = aparencia_da_pagina_em(n, e.endereco);
        ao_confirmar_carga(n.carga);
        confirmar_documento(n.etapas);
        efeitos.zoom = zoom_do_endereco(n.zoom, e.endereco);
      }
      // Done for both views: a bar that left the embedded pages would lose its token in the same
      // way.
      efeitos.novo_token = renovar_token(n, e.v);
      break;
    case fase_da_carga::terminada:
      ev.provisoria = false;
      if (eh_conteudo) {
        // A load may finish with nothing ever committed in the view; the event's own address then
        // stands in.
        ao_terminar_carga(n.gancho, n.carga, ev.endereco_confirmado.value_or(e.endereco));
        // `provisoria` was cleared just above, so finding it set here means that a navigation
        // began inside `ao_terminar_carga`. The page is then on its way out and is not given the
        // code.
        if (ev.endereco_confirmado && !ev.provisoria) {
          entregar_codigo_a_pagina_do_hub(n.gancho, visao::conteudo, *ev.endereco_confirmado);
        }
      } else {
        ao_terminar_carga_da_barra(n.app, n.recuperacao);
      }
      break;
  }
  return efeitos;
}

void ao_falhar_carga(nucleo& n, const evento_de_falha& e) {
  try {
    std::optional<std::string> entregar;
    // For an engine that numbers its requests, the record of that request is consulted first. When
    // it accounts for the failure, the general rule below is skipped; when it does not, or there
    // is no number, the general rule decides.
    if (e.pedido_principal && falhar_pedido_do_topo(n.etapas, n.gancho, n.carga, e.tipo,
                                                    *e.pedido_principal, e.quando, entregar)) {
      if (entregar) {
        // The answer says whether the view may load the address, and no load is waiting for it
        // here.
        static_cast<void>(ao_navegar(n.gancho, *entregar));
      }
      return;
    }
    ao_falhar_carga(n.gancho, n.carga, e.tipo, e.endereco);
  } catch (...) {
    // A failure that the rules could not take: the finish that follows says nothing.
    n.carga.proximo_fim = seguimento_de_carga::apos_falha::calar;
    // Rethrown after the state is put right, so the caller still learns of the error.
    throw;
  }
}

void ao_mudar_endereco(nucleo& n, visao v, std::string endereco) {
  auto& ev = n.de(v);
  // Same-document moves change the page on screen without a commit; during a load the
  // address is the provisional one and says nothing about the page.
  if (!ev.provisoria && ev.endereco_confirmado) {
    // Downloads, permissions and zoom are judged by this address, so they follow the page's own
    // moves as well.
    ev.endereco_confirmado = std::move(endereco);
  }
}

namespace {

// True means only that the frame rule has no objection; `ao_navegar` still has its say afterwards.
bool sinal_de_quadro_admite(nucleo& n, const pedido_de_navegacao& pedido) {
  const iniciativa_apurada apurada =
      apurar_iniciativa(n.etapas.anuncios,
                        acao_vista{pedido.endereco, via_de_navegacao::topo, pedido.tipo,
                                   pedido.gesto_do_usuario, false, pedido.referencia},
                        pedido.quando);
  const auto registro = url::parse(pedido.endereco);
  // An address that cannot be parsed has no effect to judge here, so the decision is left to
  // `ao_navegar`.
  if (!registro) {
    return true;
  }
  const efeito_da_navegacao efeito = efeito_do_endereco(n.gancho, *registro);
  // Hand-offs to the system opener keep their own count in the rules that follow.
  if (efeito != efeito_da_navegacao::entrada && efeito != efeito_da_navegacao::saida_da_sessao) {
    return true;
  }
  return decidir_iniciativa(apurada.i, efeito, n.etapas.aberturas, pedido.quando) ==
         permissao_da_iniciativa::seguir;
}

}  // namespace

// Two kinds of engine meet here. With `definitiva` the answer is settled now, by the frame rule
// and then by `ao_navegar`; otherwise `decidir_acao` answers from the records in `etapas`, which
// `ao_receber_resposta` and the request entry points share.
veredito ao_pedir_navegacao(nucleo& n, const pedido_de_navegacao& pedido) {
  if (pedido.definitiva) {
    // The engine names no frame: the frames' announcements say whose a sign-in or sign-out is,
    // and one that none explains is a frame's when the gesture came from a frame's input. A
    // redirect is the server's answer to a request already decided.
    if (!pedido.redirecionamento && !sinal_de_quadro_admite(n, pedido)) {
      return veredito::ignorar;
    }
    if (!ao_navegar(n.gancho, pedido.endereco)) {
      return veredito::ignorar;
    }
    // A redirect is the load let through already.
    if (!pedido.redirecionamento) {
      // Done only after both checks passed, so a refused address is never noted as let through.
      liberar_navegacao(n.carga, pedido.endereco);
    }
    return veredito::usar;
  }
  return decidir_acao(n.etapas, n.gancho, n.carga,
                      acao_vista{pedido.endereco, via_de_navegacao::topo, pedido.tipo,
                                 pedido.gesto_do_usuario, false, pedido.referencia},
                      pedido.redirecionamento, pedido.quando);
}

std::optional<resposta_adiada> ao_receber_resposta(nucleo& n, const resposta_de_navegacao& r) {
  return decidir_resposta(n.etapas, n.gancho, r.endereco, r.quadro_principal, r.pedido, r.quando);
}

bool ao_iniciar_pedido(nucleo& n, const pedido_de_recurso& p) {
  return iniciar_pedido(n.etapas, n.gancho, p.pedido, p.endereco, p.principal);
}

void ao_redirecionar_pedido(nucleo& n, const pedido_de_recurso& p) {
  redirecionar_pedido(n.etapas, n.gancho, p.pedido, p.endereco, p.principal);
}

void ao_encerrar_pedido(nucleo& n, std::uint64_t pedido) { encerrar_pedido(n.etapas, pedido); }

void ao_anunciar_quadro(nucleo& n, std::string_view texto,
                        std::chrono::steady_clock::time_point quando) {
  // The announcement is kept for `sinal_de_quadro_admite`, which can use it only if it arrives
  // before the navigation it explains.
  if (auto anuncio = ler_anuncio(texto)) {
    anotar_anuncio(n.etapas.anuncios, std::move(*anuncio), quando);
  }
}

// Only takes note of the action; the answer comes from the `acao_de_janela` overload of
// `ao_pedir_janela`, which works on the same `etapas`.
void ao_ver_pedido_de_janela(nucleo& n, const acao_de_janela& a) {
  anotar_pedido_de_janela(n.etapas,
                          acao_vista{a.endereco, via_de_navegacao::nova_janela, a.tipo,
                                     a.gesto_do_usuario, a.quadro_mirou_o_topo, std::nullopt},
                          a.quando);
}

decisao_de_janela ao_pedir_janela(nucleo& n, const acao_de_janela& a) {
  return decidir_janela(n.etapas, n.gancho, a.endereco, a.gesto_do_usuario, a.quando);
}

void ao_entregar(nucleo& n, std::string_view endereco) { entregar_adiada(n.gancho, endereco); }

// Applies the window rules alone, with no question of who asked; the overload with
// `pedido_de_janela` ends here after its own checks.
decisao_de_janela ao_pedir_janela(nucleo& n, std::string_view endereco) {
  return ao_pedir_janela(n.gancho, endereco);
}

decisao_de_janela ao_pedir_janela(nucleo& n, const pedido_de_janela& pedido,
                                  std::chrono::steady_clock::time_point agora) {
  const auto endereco = url::parse(pedido.endereco);
  if (!endereco) {
    return decisao_de_janela::negar;
  }
  const auto efeito = efeito_do_endereco(n.gancho, *endereco);
  // A copy, because the initiator may be lowered to a sub-frame below.
  iniciativa quem = pedido.quem;
  if (efeito == efeito_da_navegacao::entrada || efeito == efeito_da_navegacao::saida_da_sessao) {
    const auto documento =
        pedido.documento ? url::parse(*pedido.documento) : std::optional<url::url_record>{};
    // A named document that does not parse counts as foreign to the hub. When the engine names
    // none, its own word on the initiator stands.
    if (pedido.documento && !(documento && eh_origem_do_hub(*documento, n.estado.origem_do_hub))) {
      quem.quem = iniciador::subquadro;
    }
  }
  // The same record that `sinal_de_quadro_admite` consults, so window requests and top-level
  // navigations are weighed together.
  auto& aberturas = n.etapas.aberturas;
  if (decidir_iniciativa(quem, efeito, aberturas, agora) == permissao_da_iniciativa::descartar) {
    return decisao_de_janela::negar;
  }
  // The rule leaves the user's own clicks uncounted; an engine that reports a gesture for them
  // cannot tell one from a script inside it, so every hand-off counts here.
  if (efeito == efeito_da_navegacao::abridor_do_sistema && pedido.gesto_sem_clique &&
      !admitir_abertura(aberturas, agora)) {
    return decisao_de_janela::negar;
  }
  return ao_pedir_janela(n.gancho, pedido.endereco);
}

// Passing `gancho` selects the rules' overload of the same name, so this is no recursion. Several
// entry points below forward in this way.
bool ao_navegar_na_janela_avulsa(nucleo& n, std::string_view endereco) {
  return ao_navegar_na_janela_avulsa(n.gancho, endereco);
}

bool sai_da_janela_avulsa(nucleo& /*n*/, std::string_view endereco) {
  return sai_da_janela_avulsa(endereco);
}

bool barra_aceita_navegacao(nucleo& n, std::string_view endereco) {
  return barra_aceita_navegacao(n.sistema.origem_das_paginas, endereco);
}

// `recuperacao` is also what a finished load of the bar is reported to in `ao_mudar_carga`.
void ao_cair_processo(nucleo& n, const evento_de_queda& e) {
  ao_cair_processo(n.app, n.recuperacao, e.v, e.quando);
}

// Compares against the token the sending view holds now, so a page that still has one replaced by
// `renovar_token` is measured against the new one.
resultado<nlohmann::json> ao_receber_mensagem(nucleo& n, const mensagem_da_ponte& m) {
  return atender_chamada_lida(n.app, m.remetente, n.de(m.remetente).token, m.chamada);
}

bool aceita_download(const nucleo& n, visao v) {
  const auto& endereco = n.de(v).endereco_confirmado;
  // The bar, or a view with nothing committed, gives an empty record and so a refusal. While a
  // load is under way the page still on screen decides, not the one requested.
  const auto pagina =
      v == visao::conteudo && endereco ? url::parse(*endereco) : std::optional<url::url_record>{};
  return pagina && eh_origem_do_hub(*pagina, n.estado.origem_do_hub);
}

std::optional<std::string> endereco_atual(const nucleo& n, visao v) {
  return n.de(v).endereco_confirmado;
}

decisao_de_permissao ao_pedir_permissao(nucleo& n, const pedido_de_permissao& pedido) {
  // The content view's page stands in only when the engine names none; a named page that does not
  // parse is not replaced by it.
  const auto& pagina = pedido.pagina ? pedido.pagina : n.de(visao::conteudo).endereco_confirmado;
  return decidir_permissao(pedido.tipo, pagina ? url::parse(*pagina) : std::nullopt,
                           n.estado.origem_do_hub);
}

void ao_clicar_em_aviso(nucleo& n) { mostrar_janela_principal(n.app); }

std::vector<visao> visoes_que_ouvem(const nucleo& n) { return visoes_que_ouvem_eventos(n.sistema); }

std::optional<std::string> script_da_ponte(std::string_view modelo, std::string_view token,
                                           const origem_embutida& paginas) {
  return preencher_modelo(modelo, {lacuna{"__NORVA_ORIGEM_DAS_PAGINAS__", paginas.origem()},
                                   lacuna{"__NORVA_TOKEN__", std::string{token}}});
}

disposicao disposicao_inicial() {
  return calcular_disposicao(1.0, {largura_inicial, altura_inicial});
}

std::optional<std::filesystem::path> pasta_de_config_do_usuario(
    const leitor_de_ambiente& ambiente) {
  return pasta_local_do_usuario(ambiente);
}

const std::string& token_da_visao(const nucleo& n, visao v) { return n.de(v).token; }

double ao_pedir_zoom(nucleo& n, passo_de_zoom passo, double atual) {
  const auto& endereco = n.de(visao::conteudo).endereco_confirmado;
  // Before any commit the step is taken for an empty address. The level is kept in `n.zoom`, which
  // `ao_mudar_carga` reads again at each commit of the content view.
  return mudar_zoom(n.zoom, endereco.value_or(std::string{}), atual, passo);
}

std::string script_de_configuracao_da_pagina(const nucleo& n, sistema_da_casca sistema) {
  return script_de_configuracao(n.estado, sistema);
}

std::optional<passo_de_zoom> ao_rolar_com_ctrl(nucleo& n, double delta_y) {
  return passo_da_rolagem(n.zoom, delta_y);
}

feito ao_iniciar(nucleo& n, const passos_de_inicio& passos,
                 const std::vector<std::string>& argumentos) {
  return configurar_aplicativo(n.app, passos, argumentos);
}

void ao_receber_segunda_partida(nucleo& n, const std::vector<std::string>& argumentos) {
  receber_segunda_partida(n.app, argumentos);
}

void ao_mudar_tamanho(nucleo& n) { ajustar_layout(n.app); }

fechamento ao_pedir_fechar(nucleo& n) { return ao_pedir_fechamento(n.app); }

std::optional<abertura_da_janela> ao_abrir_janela(nucleo& n, std::optional<std::string> texto,
                                                  std::span<const retangulo_de_tela> areas) {
  return abrir_janela_salva(n.janela, std::move(texto),
                            retangulo_de_tela{0, 0, largura_inicial, altura_inicial}, areas,
                            retangulo_de_tela{0, 0, largura_minima, altura_minima});
}

void ao_amostrar_janela(nucleo& n, const amostra_da_janela& a) { seguir_janela(n.janela.atual, a); }

// Fills `n.janela` from the saved text, asks the layer for the scale of the saved monitor, and
// only then computes the opening place, since that depends on the scale.
abertura_na_escala ao_abrir_janela_na_escala(
    nucleo& n, std::optional<std::string> texto, std::span<const retangulo_de_tela> areas,
    const std::function<double(const estado_da_janela* salvo)>& escala_de) {
  auto& s = n.janela;
  // Without a text, whatever `n.janela` already holds stays as it is.
  if (texto) {
    s.texto_no_disco = std::move(*texto);
    // Parsed from the stored copy, since `texto` has just been moved from.
    s.estados = ler_estados(s.texto_no_disco);
  }
  // The initial size goes in first and a saved entry then replaces the whole reading.
  s.atual.largura = largura_inicial;
  s.atual.altura = altura_inicial;
  const auto entrada = s.estados.find(rotulo_da_janela_principal);
  // Points into the `estados` map, so that entry must not be removed before the opening place is
  // computed below.
  const estado_da_janela* salvo = entrada != s.estados.end() ? &entrada->second : nullptr;
  if (salvo != nullptr) {
    s.atual = *salvo;
  }
  // `escala_de` receives nullptr when nothing was saved, and has to cope with it. With no function
  // at all the scale is 1.0.
  const double escala = escala_de ? escala_de(salvo) : 1.0;
  return {abrir_na_escala(salvo, escala, areas,
                          retangulo_de_tela{0, 0, largura_inicial, altura_inicial},
                          retangulo_de_tela{0, 0, largura_minima, altura_minima}),
          escala};
}

std::optional<std::string> ao_salvar_janela(nucleo& n, const amostra_da_janela& a, bool visivel,
                                            bool decorada, bool arquivo_existe) {
  return texto_a_salvar(n.janela, a, visivel, decorada, arquivo_existe);
}

// To be called once the text from `ao_salvar_janela` is really in the file: `n.janela` keeps a
// copy of the text on disk, which a failed write would not match.
void ao_gravar_estado_da_janela(nucleo& n, std::string texto) {
  gravado(n.janela, std::move(texto));
}

bool deve_salvar(const resposta_do_motor& r) {
  return deve_baixar(r.status, r.tipo_exibivel, r.disposicao);
}

std::string nome_para_salvar(std::string_view sugerido) { return nome_seguro(sugerido); }

std::optional<std::string> criar_arquivo_livre(
    std::string_view nome, const std::function<tentativa_de_criar(const std::string&)>& criar) {
  return criar_com_nome_livre(nome, criar);
}

std::optional<std::string> procedencia_para_arquivo(std::string_view endereco,
                                                    const origem_embutida& paginas) {
  return procedencia_do_endereco(endereco, paginas);
}

bool eh_texto_utf8(std::string_view texto) { return eh_utf8_valido(texto); }

std::span<const item_do_menu> menu_da_bandeja() { return itens_do_menu(); }

void ao_clicar_na_bandeja(nucleo& n) { ao_ativar_icone(n.app); }

void ao_escolher_na_bandeja(nucleo& n, std::string_view id) { ao_escolher_item(n.app, id); }

// Goes straight to `sair`, without asking the close rule that `ao_pedir_fechar` consults.
void ao_sair(nucleo& n) { sair(n.app); }

}  // namespace norva
