// Navigations of the content view waiting for their response, fail-closed.
//
// An engine that decides at the response whether an address was the top level's keeps here what
// it let through at the action. Entries are matched by frame and by request, never by address
// alone, so that a frame's navigation never settles another's; a sub-frame's entry goes when
// its load ends, fails or its frame goes; and no cap can push out an entry that may be the top
// level's. A top-level response with no entry, for an address that the policy does not let load
// in the view, is refused rather than left to the engine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "navegacao/iniciativa.h"

namespace norva {

// The engine's own numbers for a frame and for one of its navigations.
struct chave_de_espera {
  std::uint64_t quadro = 0;
  std::uint64_t pedido = 0;

  bool operator==(const chave_de_espera&) const = default;
};

// Whether the layer already knows the navigation is a sub-frame's.
enum class alcance_da_espera { subquadro, talvez_topo };

struct navegacao_em_espera {
  chave_de_espera chave;
  std::string endereco;
  // The address that started it: itself, or for a redirect the one sent out first.
  std::string origem;
  alcance_da_espera alcance = alcance_da_espera::talvez_topo;
  // Who started it, for the effect its response may have; a redirect keeps it.
  iniciativa quem{};

  bool operator==(const navegacao_em_espera&) const = default;
};

struct lista_de_espera {
  std::vector<navegacao_em_espera> entradas;
};

// Sub-frame entries beyond this many are dropped oldest first (each drop ends that frame's
// wait as if its load had failed); the others are never dropped, and are bounded by the
// navigations of the one top level.
inline constexpr std::size_t maximo_de_subquadros_em_espera = 32;

// A navigation let through to its response. The same key again replaces its entry.
void esperar_resposta(lista_de_espera& l, chave_de_espera chave, std::string endereco,
                      alcance_da_espera alcance, iniciativa quem = {});

// A redirect of the navigation with this key: its entry now waits for the new address and
// keeps the address that started it. False when that navigation was not waiting.
bool redirecionar_espera(lista_de_espera& l, chave_de_espera chave, std::string endereco);

// The response of the navigation with this key: its entry, taken out, or nothing.
std::optional<navegacao_em_espera> tomar_espera(lista_de_espera& l, chave_de_espera chave);

// A frame's load ended or failed, or the frame was removed: its entries go.
std::vector<navegacao_em_espera> encerrar_quadro(lista_de_espera& l, std::uint64_t quadro);

// The top level committed a new document: the frames of the old one are gone with their
// entries; the top frame's own stay.
void confirmar_documento_do_topo(lista_de_espera& l, std::uint64_t quadro_do_topo);

// What a top-level response comes to.
enum class resposta_do_topo {
  carregar,  // an address the policy lets load in the view
  entregar,  // a waiting one: cancel it and hand `origem` to the navigation hook
  recusar,   // cancel it, hand nothing on
};

struct decisao_da_resposta_do_topo {
  resposta_do_topo r = resposta_do_topo::recusar;
  std::optional<std::string> origem;
  // For `entregar`: who started the navigation.
  iniciativa quem{};
};

// `politica_deixa_carregar`: whether the navigation policy lets the response's address load
// in the view.
decisao_da_resposta_do_topo decidir_resposta_do_topo(lista_de_espera& l, chave_de_espera chave,
                                                     bool politica_deixa_carregar);

}  // namespace norva
