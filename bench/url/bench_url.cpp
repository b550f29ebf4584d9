// Parses the benchmark corpus (one address per line) with our URL parser and prints
// addresses per second, for parse alone and for parse plus href().
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "url/url.h"

namespace {

std::vector<std::string> ler_corpus(const char* caminho) {
  std::ifstream arquivo(caminho);
  std::vector<std::string> linhas;
  for (std::string linha; std::getline(arquivo, linha);) {
    if (!linha.empty()) linhas.push_back(linha);
  }
  return linhas;
}

// One pass over the corpus; the sum keeps the work from being optimised away.
std::size_t rodada(const std::vector<std::string>& corpus, bool com_href) {
  std::size_t tamanho = 0;
  for (const auto& linha : corpus) {
    const auto resultado = url::parse(linha);
    if (!resultado) continue;
    tamanho += com_href ? resultado->href().size() : resultado->scheme.size();
  }
  return tamanho;
}

double medir(const std::vector<std::string>& corpus, bool com_href, double segundos,
             std::size_t* controle) {
  using relogio = std::chrono::steady_clock;
  for (int i = 0; i < 20; ++i) *controle += rodada(corpus, com_href);
  std::size_t enderecos = 0;
  const auto inicio = relogio::now();
  double decorrido = 0;
  do {
    *controle += rodada(corpus, com_href);
    enderecos += corpus.size();
    decorrido = std::chrono::duration<double>(relogio::now() - inicio).count();
  } while (decorrido < segundos);
  return static_cast<double>(enderecos) / decorrido;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: %s <corpus> [segundos]\n", argv[0]);
    return 2;
  }
  const auto corpus = ler_corpus(argv[1]);
  const double segundos = argc > 2 ? std::atof(argv[2]) : 2.0;
  std::size_t falhas = 0;
  for (const auto& linha : corpus) falhas += url::parse(linha) ? 0U : 1U;
  std::size_t controle = 0;
  const double so_parse = medir(corpus, false, segundos, &controle);
  const double com_href = medir(corpus, true, segundos, &controle);
  std::printf("norva_url_parse %.0f addresses/s (parse, %zu addresses, %zu failures)\n", so_parse,
              corpus.size(), falhas);
  std::printf("norva_url %.0f addresses/s (parse + href, check %zu)\n", com_href, controle % 1000);
  return 0;
}
