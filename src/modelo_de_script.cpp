// Filling script templates with JSON literals, in the order the markers stand.
#include "modelo_de_script.h"

#include <algorithm>
#include <vector>

namespace norva {

std::optional<std::string> literal_json(std::string_view texto) {
  try {
    // dump() escapes exactly the quotation mark, the backslash and U+0000..U+001F.
    return nlohmann::json(std::string{texto}).dump();
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

std::optional<std::string> preencher_modelo(std::string_view modelo,
                                            std::initializer_list<lacuna> lacunas) {
  struct vaga {
    std::size_t posicao;
    std::string_view marcador;
    std::string literal;
  };
  std::vector<vaga> vagas;
  vagas.reserve(lacunas.size());
  for (const auto& l : lacunas) {
    std::string literal;
    try {
      literal = l.valor.dump();
    } catch (const nlohmann::json::exception&) {
      return std::nullopt;
    }
    if (const auto posicao = modelo.find(l.marcador); posicao != std::string_view::npos) {
      vagas.push_back({posicao, l.marcador, std::move(literal)});
    }
  }
  std::sort(vagas.begin(), vagas.end(),
            [](const vaga& a, const vaga& b) { return a.posicao < b.posicao; });
  std::string texto;
  std::size_t inicio = 0;
  for (const auto& v : vagas) {
    // Two markers that overlap: the later one is part of the earlier's text.
    if (v.posicao < inicio) {
      continue;
    }
    texto.append(modelo.substr(inicio, v.posicao - inicio)).append(v.literal);
    inicio = v.posicao + v.marcador.size();
  }
  texto.append(modelo.substr(inicio));
  return texto;
}

}  // namespace norva
