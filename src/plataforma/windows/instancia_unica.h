// Single-instance data for the Windows build: the object names and the hand-over message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva {

// The named mutex, and the class and title of the hidden window that receives hand-overs.
struct nomes_de_instancia {
  std::string mutex;
  std::string classe_da_janela;
  std::string titulo_da_janela;
};

nomes_de_instancia nomes_de_instancia_unica(std::string_view identificador);

// Data tags of the copy-data message: the current form, and the older one with "|".
inline constexpr std::uint32_t etiqueta_de_passagem = 1543;
inline constexpr std::uint32_t etiqueta_de_passagem_antiga = 1542;

// What a second start hands over: its working directory and its arguments, program first.
struct passagem {
  std::string pasta_de_trabalho;
  std::vector<std::string> argumentos;

  bool operator==(const passagem&) const = default;
};

// The data of a message with etiqueta_de_passagem.
std::string codificar_passagem(const passagem& p);

// Any bytes are accepted under the two known tags; any other tag is refused.
std::optional<passagem> decodificar_passagem(std::uint32_t etiqueta, std::string_view dados);

}  // namespace norva
