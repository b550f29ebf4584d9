// Host and origin keys.
#include "chaves.h"

#include <string_view>

namespace norva {

std::optional<std::string> chave_de_host(const url::url_record& endereco) {
  if (!endereco.host) {
    return std::nullopt;
  }
  std::string chave = endereco.host->serialized;
  while (!chave.empty() && chave.back() == '.') {
    chave.pop_back();
  }
  for (char& c : chave) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return chave;
}

namespace {

// `file` has no port of its own, so its key stops at the host.
std::optional<int> porta_padrao(std::string_view esquema) {
  if (esquema == "http" || esquema == "ws") {
    return 80;
  }
  if (esquema == "https" || esquema == "wss") {
    return 443;
  }
  if (esquema == "ftp") {
    return 21;
  }
  return std::nullopt;
}

}  // namespace

std::string chave_de_origem(const url::url_record& endereco) {
  std::string chave = endereco.scheme + "://" + chave_de_host(endereco).value_or("");
  std::optional<int> porta;
  if (endereco.port) {
    porta = *endereco.port;
  } else {
    porta = porta_padrao(endereco.scheme);
  }
  if (porta) {
    chave += ':';
    chave += std::to_string(*porta);
  }
  return chave;
}

}  // namespace norva
