// Reading a sign-in code out of a `norva:` address, and the scan of the start-up arguments.
#include "entrada/codigo.h"

#include "identidade.h"
#include "texto.h"
#include "url/url.h"

namespace norva {

namespace {

constexpr std::size_t maximo_do_codigo = 128;
constexpr std::string_view alvo_de_entrada = "sessao";

// Host "sessao", or any host (or none) with the path "sessao" between slashes.
bool eh_endereco_de_sessao(const url::url_record& endereco) {
  if (endereco.host && endereco.host->serialized == alvo_de_entrada) {
    return true;
  }
  const auto caminho = endereco.serialize_path();
  std::string_view resto = caminho;
  while (!resto.empty() && resto.front() == '/') {
    resto.remove_prefix(1);
  }
  while (!resto.empty() && resto.back() == '/') {
    resto.remove_suffix(1);
  }
  return resto == alvo_de_entrada;
}

}  // namespace

std::optional<std::string> extrair_codigo(std::string_view endereco) {
  const auto registro = url::parse(endereco);
  if (!registro || registro->scheme != identidade::esquema || !eh_endereco_de_sessao(*registro) ||
      !registro->query) {
    return std::nullopt;
  }
  for (const auto& [nome, valor] : url::parse_urlencoded(*registro->query)) {
    if (nome != "codigo") {
      continue;
    }
    const auto codigo = aparar_espacos(valor);
    if (!codigo.empty() && codigo.size() <= maximo_do_codigo) {
      return std::string{codigo};
    }
  }
  return std::nullopt;
}

std::optional<std::string> endereco_da_partida(const std::vector<std::string>& argumentos) {
  if (argumentos.size() != 2) {
    return std::nullopt;
  }
  const auto endereco = url::parse(argumentos[1]);
  if (!endereco || endereco->scheme != identidade::esquema) {
    return std::nullopt;
  }
  return endereco->href();
}

void varrer_argumentos_de_inicio(EstadoApp& estado, const std::vector<std::string>& argumentos) {
  constexpr std::string_view prefixo = "norva://";
  std::vector<std::string> enderecos;
  for (std::size_t i = 1; i < argumentos.size(); ++i) {
    if (argumentos[i].starts_with(prefixo)) {
      enderecos.push_back(argumentos[i]);
    }
  }
  // A letter case or a form without "//" that the prefix misses, as a second start takes it.
  if (auto registrado = endereco_da_partida(argumentos)) {
    enderecos.push_back(std::move(*registrado));
  }
  for (const auto& endereco : enderecos) {
    if (auto codigo = extrair_codigo(endereco)) {
      // Recorded as handled too: the same address opened again must not post a used code.
      estado.ultimo_codigo.definir(*codigo);
      estado.codigo_pendente.definir(std::move(*codigo));
      return;
    }
  }
}

}  // namespace norva
