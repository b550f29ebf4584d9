// The content view's navigations decided at the action and at the response, per request.
#include "navegacao/duas_etapas.h"

#include <algorithm>
#include <utility>

#include "enderecos.h"
#include "navegacao/carga.h"
#include "url/url.h"

namespace norva {

namespace {

chave_de_espera chave_do(std::uint64_t pedido) { return {pedido, pedido}; }

bool eh_web(const url::url_record& endereco) {
  return endereco.scheme == "http" || endereco.scheme == "https";
}

// The initiative of the action that let this top-level request's address through, taken. Every
// top-level request has its action first; one whose action was pushed out by a flood of others
// is taken for a frame's.
iniciativa tomar_deixada_passar(navegacoes_em_duas_etapas& e, std::string_view endereco) {
  // The newest: a frame's earlier action for the same address is not the top level's.
  const auto achada = std::find_if(e.deixadas_passar.rbegin(), e.deixadas_passar.rend(),
                                   [endereco](const auto& d) { return d.endereco == endereco; });
  if (achada == e.deixadas_passar.rend()) {
    return iniciativa{via_de_navegacao::topo, iniciador::subquadro, false, false};
  }
  iniciativa quem = achada->quem;
  e.deixadas_passar.erase(std::next(achada).base());
  return quem;
}

bool pode_ter_efeito(navegacoes_em_duas_etapas& e, const gancho_de_conteudo& gancho,
                     const iniciativa& quem, std::string_view endereco, instante agora) {
  const auto registro = url::parse(endereco);
  return registro && decidir_iniciativa(quem, efeito_do_endereco(gancho, *registro), e.aberturas,
                                        agora) == permissao_da_iniciativa::seguir;
}

bool politica_deixa_carregar(const gancho_de_conteudo& gancho, std::string_view endereco) {
  const auto registro = url::parse(endereco);
  return registro && decidir_navegacao(gancho.origem_do_hub, gancho.app.sistema.origem_das_paginas,
                                       *registro) == destino::carregar;
}

// A frame's script may send the top level to a page of the top level's own site, and the frames'
// world cannot see it: the sign-out page is taken only from a document the view may show at the
// top level (the hub, a sign-in page), as the request's referrer says. A frame on any other
// origin, or one that sends no referrer, does not sign the user out.
bool referencia_explica_a_saida(const gancho_de_conteudo& gancho,
                                const std::optional<std::string>& referencia) {
  const auto registro = referencia ? url::parse(*referencia) : std::nullopt;
  return registro && eh_web(*registro) && politica_deixa_carregar(gancho, registro->href());
}

}  // namespace

efeito_da_navegacao efeito_do_endereco(const gancho_de_conteudo& gancho,
                                       const url::url_record& endereco) {
  const auto d =
      decidir_navegacao(gancho.origem_do_hub, gancho.app.sistema.origem_das_paginas, endereco);
  return efeito_de(d, d == destino::carregar && eh_origem_do_hub(endereco, gancho.origem_do_hub) &&
                          eh_pagina_de_saida(endereco));
}

veredito decidir_acao(navegacoes_em_duas_etapas& e, const gancho_de_conteudo& gancho,
                      seguimento_de_carga& carga, const acao_vista& acao, bool redirecionamento,
                      instante agora) {
  // A redirect is the server's answer to a request already decided; its own entry, if it goes
  // out, comes with the request's redirect.
  const iniciativa_apurada apurada =
      redirecionamento ? iniciativa_apurada{} : apurar_iniciativa(e.anuncios, acao, agora);
  if (apurada.vai_ao_topo) {
    if (!pode_ter_efeito(e, gancho, apurada.i, acao.endereco, agora)) {
      return veredito::ignorar;
    }
  } else if (const auto registro = url::parse(acao.endereco);
             !redirecionamento && acao.tipo != tipo_de_acao::historico && registro &&
             efeito_do_endereco(gancho, *registro) == efeito_da_navegacao::saida_da_sessao &&
             !referencia_explica_a_saida(gancho, acao.referencia)) {
    return veredito::ignorar;
  } else if (sai_da_visao(gancho, acao.endereco)) {
    if (e.deixadas_passar.size() >= maximo_de_acoes_deixadas_passar) {
      e.deixadas_passar.erase(e.deixadas_passar.begin());
    }
    e.deixadas_passar.push_back({acao.endereco, apurada.i});
    carga.endereco_liberado.reset();
    carga.acao_adiada = true;
    return veredito::usar;
  }
  if (ao_navegar(gancho, acao.endereco)) {
    liberar_navegacao(carga, acao.endereco);
    return veredito::usar;
  }
  return veredito::ignorar;
}

bool iniciar_pedido(navegacoes_em_duas_etapas& e, const gancho_de_conteudo& gancho,
                    std::uint64_t pedido, std::string_view endereco, bool principal) {
  if (!sai_da_visao(gancho, endereco)) {
    // The top level's request is followed for a redirect that would take it out.
    return principal;
  }
  // A sub-frame's or sub-resource's entry never hands anything out: who asked does not matter.
  const iniciativa quem = principal ? tomar_deixada_passar(e, endereco) : iniciativa{};
  if (principal) {
    // A new top-level request replaces every earlier one.
    std::erase_if(e.espera.entradas,
                  [](const auto& n) { return n.alcance == alcance_da_espera::talvez_topo; });
  }
  esperar_resposta(e.espera, chave_do(pedido), std::string{endereco},
                   principal ? alcance_da_espera::talvez_topo : alcance_da_espera::subquadro, quem);
  return true;
}

void redirecionar_pedido(navegacoes_em_duas_etapas& e, const gancho_de_conteudo& gancho,
                         std::uint64_t pedido, std::string_view endereco, bool principal) {
  if (redirecionar_espera(e.espera, chave_do(pedido), std::string{endereco}) ||
      !sai_da_visao(gancho, endereco)) {
    return;
  }
  const iniciativa quem = principal ? tomar_deixada_passar(e, endereco) : iniciativa{};
  esperar_resposta(e.espera, chave_do(pedido), std::string{endereco},
                   principal ? alcance_da_espera::talvez_topo : alcance_da_espera::subquadro, quem);
}

void encerrar_pedido(navegacoes_em_duas_etapas& e, std::uint64_t pedido) {
  static_cast<void>(encerrar_quadro(e.espera, pedido));
}

std::optional<resposta_adiada> decidir_resposta(navegacoes_em_duas_etapas& e,
                                                const gancho_de_conteudo& gancho,
                                                std::string_view endereco, bool principal,
                                                std::uint64_t pedido, instante agora) {
  if (!principal) {
    if (!sai_da_visao(gancho, endereco)) {
      return std::nullopt;
    }
    static_cast<void>(encerrar_quadro(e.espera, pedido));
    // In a frame a web address loads; nothing else of what would leave the view does.
    const auto registro = url::parse(endereco);
    return resposta_adiada{registro && eh_web(*registro) ? veredito::usar : veredito::ignorar,
                           std::nullopt};
  }
  auto d = decidir_resposta_do_topo(e.espera, chave_do(pedido),
                                    politica_deixa_carregar(gancho, endereco));
  switch (d.r) {
    case resposta_do_topo::carregar:
      return std::nullopt;
    case resposta_do_topo::recusar:
      return resposta_adiada{veredito::ignorar, std::nullopt};
    case resposta_do_topo::entregar:
      break;
  }
  if (!d.origem || !pode_ter_efeito(e, gancho, d.quem, *d.origem, agora)) {
    return resposta_adiada{veredito::ignorar, std::nullopt};
  }
  return resposta_adiada{veredito::ignorar, std::move(d.origem)};
}

bool falhar_pedido_do_topo(navegacoes_em_duas_etapas& e, const gancho_de_conteudo& gancho,
                           seguimento_de_carga& carga, tipo_de_falha tipo, std::uint64_t pedido,
                           instante agora, std::optional<std::string>& entregar) {
  auto espera = tomar_espera(e.espera, chave_do(pedido));
  if (!espera || espera->alcance != alcance_da_espera::talvez_topo) {
    return false;
  }
  if (tipo == tipo_de_falha::parada) {
    carga.proximo_fim = seguimento_de_carga::apos_falha::restaurar_rotulo;
    return true;
  }
  // A top-level address that never got an answer still leaves the view.
  carga.proximo_fim = seguimento_de_carga::apos_falha::calar;
  if (pode_ter_efeito(e, gancho, espera->quem, espera->origem, agora)) {
    entregar = std::move(espera->origem);
  }
  return true;
}

void confirmar_documento(navegacoes_em_duas_etapas& e) {
  e.espera.entradas.clear();
  e.deixadas_passar.clear();
}

void anotar_pedido_de_janela(navegacoes_em_duas_etapas& e, const acao_vista& acao, instante agora) {
  e.janela = janela_pedida{acao.endereco, apurar_iniciativa(e.anuncios, acao, agora)};
}

decisao_de_janela decidir_janela(navegacoes_em_duas_etapas& e, const gancho_de_conteudo& gancho,
                                 std::string_view endereco, bool gesto_do_usuario, instante agora) {
  auto pedida = std::exchange(e.janela, std::nullopt);
  const iniciativa_apurada apurada =
      pedida && pedida->endereco == endereco
          ? pedida->apurada
          : apurar_iniciativa(
                e.anuncios,
                acao_vista{std::string{endereco}, via_de_navegacao::nova_janela,
                           tipo_de_acao::outra, gesto_do_usuario, false, std::nullopt},
                agora);
  if (!pode_ter_efeito(e, gancho, apurada.i, endereco, agora)) {
    return decisao_de_janela::negar;
  }
  return ao_pedir_janela(gancho, endereco);
}

}  // namespace norva
