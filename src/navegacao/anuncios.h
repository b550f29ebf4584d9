// Who started a navigation, from what the frames' own script world says just before it is
// asked for: each link activation and form submission that targets the top level or a new
// window, and each trusted input of the user, with whether its frame is the top-level one.
//
// An engine that does not say which frame started a navigation learns it here; what was not
// announced is the top level's script or the engine's own, unless the engine's user gesture
// came from an input of the user in a frame.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "navegacao/iniciativa.h"

namespace norva {

enum class tipo_de_anuncio { link, formulario, ativacao };

// Where the announced link or form sends its navigation.
enum class alvo_do_anuncio { topo, nova_janela };

struct anuncio_de_quadro {
  tipo_de_anuncio tipo = tipo_de_anuncio::ativacao;
  alvo_do_anuncio alvo = alvo_do_anuncio::topo;
  // The absolute address it navigates to; empty for an input of the user.
  std::string endereco;
  bool do_topo = false;
  // The event was the user's (isTrusted), not a script's.
  bool confiavel = false;

  bool operator==(const anuncio_de_quadro&) const = default;
};

// A message of the frames' script world: nothing when it is not one.
std::optional<anuncio_de_quadro> ler_anuncio(std::string_view texto);

using instante = std::chrono::steady_clock::time_point;

// Announcements older than this explain no navigation.
inline constexpr std::chrono::milliseconds validade_do_anuncio{2000};
// An input of the user lends its gesture for as long as the engine keeps one.
inline constexpr std::chrono::milliseconds validade_da_ativacao{5000};
inline constexpr std::size_t maximo_de_anuncios = 16;

struct anuncio_recebido {
  anuncio_de_quadro anuncio;
  instante quando;
};

struct anuncios_dos_quadros {
  // Links and forms, oldest first.
  std::deque<anuncio_recebido> recentes;
  // The last input of the user, and whether it was in the top-level document.
  std::optional<anuncio_recebido> ultima_ativacao;
};

void anotar_anuncio(anuncios_dos_quadros& a, anuncio_de_quadro anuncio, instante agora);

// How the engine asks about a navigation.
enum class tipo_de_acao {
  link,
  formulario,
  historico,  // back, forward or reload: the user's, or the history's own
  outra,
};

struct acao_vista {
  std::string endereco;
  via_de_navegacao via = via_de_navegacao::topo;
  tipo_de_acao tipo = tipo_de_acao::outra;
  // The engine's user-gesture flag.
  bool gesto_do_usuario = false;
  // The engine turned a frame's link or form aimed at the top level into a request for a new
  // window: it is a frame's, and it would navigate the top level.
  bool quadro_mirou_o_topo = false;
  // The request's referrer, when the engine gives it.
  std::optional<std::string> referencia{};
};

struct iniciativa_apurada {
  iniciativa i;
  // An announcement says it navigates the top level: decided at the action, before anything is
  // fetched.
  bool vai_ao_topo = false;
};

// Takes the announcement that explains the action, if any.
iniciativa_apurada apurar_iniciativa(anuncios_dos_quadros& a, const acao_vista& acao,
                                     instante agora);

}  // namespace norva
