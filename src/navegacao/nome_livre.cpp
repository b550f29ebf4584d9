// Safe, free file names for downloads.
#include "navegacao/nome_livre.h"

#include <cstddef>

namespace norva {

namespace {

constexpr std::string_view nome_padrao = "download";
// Room under the usual 255-byte limit for " (NNN)" and the temporary suffix of the engine.
constexpr std::size_t maximo_de_bytes = 200;

bool eh_controle(unsigned char c) { return c < 0x20 || c == 0x7f; }

bool eh_espaco(char c) { return c == ' ' || c == '\t'; }

// Cuts at a code point boundary: a continuation byte is never the first one left out.
std::string cortar_utf8(std::string texto, std::size_t limite) {
  if (texto.size() <= limite) {
    return texto;
  }
  std::size_t fim = limite;
  while (fim > 0 && (static_cast<unsigned char>(texto[fim]) & 0xc0) == 0x80) {
    --fim;
  }
  texto.resize(fim);
  return texto;
}

// Where the extension starts, or npos; a name that is only an extension has none.
std::size_t inicio_da_extensao(std::string_view nome) {
  const std::size_t ponto = nome.rfind('.');
  return ponto == 0 ? std::string_view::npos : ponto;
}

}  // namespace

std::string nome_seguro(std::string_view sugerido) {
  const std::size_t separador = sugerido.find_last_of("/\\");
  if (separador != std::string_view::npos) {
    sugerido.remove_prefix(separador + 1);
  }
  std::string nome;
  for (const char c : sugerido) {
    if (!eh_controle(static_cast<unsigned char>(c))) {
      nome.push_back(c);
    }
  }
  std::size_t inicio = 0;
  while (inicio < nome.size() && (eh_espaco(nome[inicio]) || nome[inicio] == '.')) {
    ++inicio;
  }
  std::size_t fim = nome.size();
  while (fim > inicio && eh_espaco(nome[fim - 1])) {
    --fim;
  }
  nome = nome.substr(inicio, fim - inicio);
  if (nome.size() > maximo_de_bytes) {
    // Keep a short extension: it decides which program opens the file.
    const std::size_t ponto = inicio_da_extensao(nome);
    const std::string extensao =
        ponto != std::string::npos && nome.size() - ponto <= 16 ? nome.substr(ponto) : "";
    nome = cortar_utf8(nome.substr(0, nome.size() - extensao.size()),
                       maximo_de_bytes - extensao.size()) +
           extensao;
  }
  return nome.empty() ? std::string{nome_padrao} : nome;
}

std::string nome_numerado(std::string_view nome, int numero) {
  if (numero <= 0) {
    return std::string{nome};
  }
  const std::size_t ponto = inicio_da_extensao(nome);
  const std::string_view base = nome.substr(0, ponto);
  const std::string_view extensao =
      ponto == std::string_view::npos ? std::string_view{} : nome.substr(ponto);
  return std::string{base} + " (" + std::to_string(numero) + ")" + std::string{extensao};
}

std::optional<std::string> criar_com_nome_livre(
    std::string_view nome, const std::function<tentativa_de_criar(const std::string&)>& criar,
    int tentativas) {
  for (int numero = 0; numero < tentativas; ++numero) {
    std::string candidato = nome_numerado(nome, numero);
    switch (criar(candidato)) {
      case tentativa_de_criar::criado:
        return candidato;
      case tentativa_de_criar::ja_existe:
        continue;
      case tentativa_de_criar::falhou:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace norva
