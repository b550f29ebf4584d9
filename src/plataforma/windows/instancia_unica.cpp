// Single-instance names and the hand-over message text.
#include "plataforma/windows/instancia_unica.h"

namespace norva {

nomes_de_instancia nomes_de_instancia_unica(std::string_view identificador) {
  const std::string base{identificador};
  return {base + "-sim", base + "-sic", base + "-siw"};
}

std::string codificar_passagem(const passagem& p) {
  std::string dados = p.pasta_de_trabalho;
  for (const auto& argumento : p.argumentos) {
    dados += '\0';
    dados += argumento;
  }
  return dados;
}

namespace {

passagem separar_campos(std::string_view dados, char separador) {
  passagem p;
  const auto fim = dados.find(separador);
  p.pasta_de_trabalho = std::string{dados.substr(0, fim)};
  if (fim == std::string_view::npos) {
    return p;
  }
  dados.remove_prefix(fim + 1);
  for (;;) {
    const auto proximo = dados.find(separador);
    p.argumentos.emplace_back(dados.substr(0, proximo));
    if (proximo == std::string_view::npos) {
      return p;
    }
    dados.remove_prefix(proximo + 1);
  }
}

}  // namespace

std::optional<passagem> decodificar_passagem(std::uint32_t etiqueta, std::string_view dados) {
  if (etiqueta == etiqueta_de_passagem) {
    return separar_campos(dados, '\0');
  }
  if (etiqueta == etiqueta_de_passagem_antiga) {
    return separar_campos(dados.substr(0, dados.find('\0')), '|');
  }
  return std::nullopt;
}

}  // namespace norva
