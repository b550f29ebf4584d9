// The content view's navigations on an engine that decides in two stages (WebKitGTK): at the
// navigation action, where it cannot tell a frame's navigation from the top level's, and at the
// response, where it can. Fail-closed: what would leave the view waits in the list of
// navigations waiting for their response, one entry per request; a frame never causes a
// sign-in hand-off, a sign-out or a hand-off to the system opener; and a navigation that an
// announcement says goes to the top level is decided at once, before anything is fetched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "navegacao/anuncios.h"
#include "navegacao/eventos_do_conteudo.h"
#include "navegacao/iniciativa.h"
#include "navegacao/lista_de_espera.h"
#include "navegacao/politica.h"
#include "navegacao/seguimento_de_carga.h"

namespace norva {

// An address let through at its action because it would leave the view, waiting for its
// request to start.
struct acao_deixada_passar {
  std::string endereco;
  iniciativa quem;
};

inline constexpr std::size_t maximo_de_acoes_deixadas_passar = 32;

// A window asked for at the engine's new-window decision, for the window request that follows.
struct janela_pedida {
  std::string endereco;
  iniciativa_apurada apurada;
};

struct navegacoes_em_duas_etapas {
  anuncios_dos_quadros anuncios;
  lista_de_espera espera;
  aberturas_recentes aberturas;
  std::vector<acao_deixada_passar> deixadas_passar;
  std::optional<janela_pedida> janela;
};

// What a navigation to this address does, apart from who asked for it.
efeito_da_navegacao efeito_do_endereco(const gancho_de_conteudo& gancho,
                                       const url::url_record& endereco);

// At a navigation action of the content view.
veredito decidir_acao(navegacoes_em_duas_etapas& e, const gancho_de_conteudo& gancho,
                      seguimento_de_carga& carga, const acao_vista& acao, bool redirecionamento,
                      instante agora);

// A request of the content view started (`principal`: the top level's main resource); true when
// the layer must report its redirects and its end.
bool iniciar_pedido(navegacoes_em_duas_etapas& e, const gancho_de_conteudo& gancho,
                    std::uint64_t pedido, std::string_view endereco, bool principal);
void redirecionar_pedido(navegacoes_em_duas_etapas& e, const gancho_de_conteudo& gancho,
                         std::uint64_t pedido, std::string_view endereco, bool principal);
// A sub-frame's or a sub-resource's request ended or failed (its frame gone with it).
void encerrar_pedido(navegacoes_em_duas_etapas& e, std::uint64_t pedido);

// At a response; nullopt leaves the engine's own choice.
std::optional<resposta_adiada> decidir_resposta(navegacoes_em_duas_etapas& e,
                                                const gancho_de_conteudo& gancho,
                                                std::string_view endereco, bool principal,
                                                std::uint64_t pedido, instante agora);

// A failed top-level load whose main resource was `pedido`: true when it was waiting for its
// response, which a network failure still hands on (the address to hand on in `entregar`).
bool falhar_pedido_do_topo(navegacoes_em_duas_etapas& e, const gancho_de_conteudo& gancho,
                           seguimento_de_carga& carga, tipo_de_falha tipo, std::uint64_t pedido,
                           instante agora, std::optional<std::string>& entregar);

// The top level committed a new document: every request of the old one is gone.
void confirmar_documento(navegacoes_em_duas_etapas& e);

// At the engine's new-window decision, and at the window request that follows it (or comes
// alone, for a script's window.open).
void anotar_pedido_de_janela(navegacoes_em_duas_etapas& e, const acao_vista& acao, instante agora);
decisao_de_janela decidir_janela(navegacoes_em_duas_etapas& e, const gancho_de_conteudo& gancho,
                                 std::string_view endereco, bool gesto_do_usuario, instante agora);

}  // namespace norva
