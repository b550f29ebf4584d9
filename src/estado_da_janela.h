// The window state file: its records, its JSON text, and keeping a saved window reachable.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace norva {

inline constexpr std::string_view nome_do_arquivo_de_estado = ".window-state.json";
inline constexpr std::string_view rotulo_da_janela_principal = "main";
// The file holds a few entries of a few hundred bytes; a larger one is not the shell's.
inline constexpr std::size_t limite_do_arquivo_de_estado = std::size_t{64} * 1024;

// One window's entry. Sizes and positions are in logical pixels.
struct estado_da_janela {
  // The size when not maximised, kept while maximised so that a restore returns to it.
  int largura = 0;
  int altura = 0;
  // Where the window is now (the maximised position while maximised).
  int x = 0;
  int y = 0;
  // Where it goes back to when not maximised.
  int x_anterior = 0;
  int y_anterior = 0;
  bool maximizada = false;
  // Written for the file's readers; the shell does not apply these three.
  bool visivel = true;
  bool decorada = false;
  bool tela_cheia = false;

  bool operator==(const estado_da_janela&) const = default;
};

// By window label.
using estados_das_janelas = std::map<std::string, estado_da_janela, std::less<>>;

// A text that is not a JSON object gives no entries; an entry whose width, height, x, y or
// maximized is missing or out of range is left out, so the window opens as if never saved.
estados_das_janelas ler_estados(std::string_view texto);
std::string escrever_estados(const estados_das_janelas& estados);

struct retangulo_de_tela {
  int x = 0;
  int y = 0;
  int largura = 0;
  int altura = 0;

  bool operator==(const retangulo_de_tela&) const = default;
};

// Where and how large to open a saved window so that it can be reached: the size is kept
// between `minimo` and the work area, and the position is kept only when the window's top
// strip lies inside some work area; otherwise the window is pulled into the work area it
// overlaps most (the first one when it overlaps none). No areas: only the minimum applies.
retangulo_de_tela manter_em_monitor_visivel(retangulo_de_tela janela,
                                            std::span<const retangulo_de_tela> areas,
                                            retangulo_de_tela minimo);

// One raw reading of the main window, as the toolkit reports it.
struct amostra_da_janela {
  bool mapeada = false;
  // The toolkit could say the window's state (it has a native window).
  bool estado_conhecido = true;
  // The platform lets a program place its own window (X11, Win32; not Wayland).
  bool posiciona = true;
  int x = 0;
  int y = 0;
  int largura = 0;
  int altura = 0;
  bool minimizada = false;
  bool maximizada = false;
  bool tela_cheia = false;
  bool retirada = false;
};

// The entry after a reading. The size and place to restore to are taken only from a window in
// its normal state, so a maximised window keeps the geometry it had before; a minimised one
// changes nothing but its position.
void seguir_janela(estado_da_janela& e, const amostra_da_janela& a);

// What the window state follower keeps: the file's entries and text as last read or written,
// and the main window as last seen.
struct seguimento_da_janela {
  estados_das_janelas estados;
  std::string texto_no_disco;
  estado_da_janela atual;
};

// Where the main window opens, from the state file's text when there was one: the saved entry
// kept reachable in `areas` (primary first) and at least `minimo`, and whether it is to be
// maximised; nothing when no entry was saved (the window opens at `tamanho_inicial`).
struct abertura_da_janela {
  retangulo_de_tela onde;
  bool maximizada = false;
};
std::optional<abertura_da_janela> abrir_janela_salva(seguimento_da_janela& s,
                                                     std::optional<std::string> texto,
                                                     retangulo_de_tela tamanho_inicial,
                                                     std::span<const retangulo_de_tela> areas,
                                                     retangulo_de_tela minimo);

// The monitor that `janela` lies on most among `areas`, else the nearest one; nothing when there
// is none.
std::optional<retangulo_de_tela> area_mais_proxima(const retangulo_de_tela& janela,
                                                   std::span<const retangulo_de_tela> areas);

// Where a window opens on a desktop that places windows in its own pixels at each monitor's
// scale (Win32): the saved entry (its logical size at `escala`, its place as saved), or
// `tamanho_inicial` at `escala` centred in the first of `areas` (primary first); either kept on
// a visible monitor, the one it lies on most (else the nearest) first, and at least `minimo` at
// `escala`. A saved place that no monitor shows any more comes onto the nearest one.
abertura_da_janela abrir_na_escala(const estado_da_janela* salvo, double escala,
                                   std::span<const retangulo_de_tela> areas,
                                   retangulo_de_tela tamanho_inicial, retangulo_de_tela minimo);

// At hide and quit: the file's new text after a last reading, or nothing when the file holds it
// already (`arquivo_existe`); `gravado` records a write that went through.
std::optional<std::string> texto_a_salvar(seguimento_da_janela& s, const amostra_da_janela& a,
                                          bool visivel, bool decorada, bool arquivo_existe);
void gravado(seguimento_da_janela& s, std::string texto);

}  // namespace norva
