// What an address decision costs beside one parse of the same address: the navigation
// decision and the context label over a corpus of navigation addresses.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "chaves.h"
#include "navegacao/politica.h"
#include "navegacao/rotulo.h"
#include "url/url.h"

namespace {

const char* const origem_do_hub = "https://hub.norva.com.br:443";

std::vector<std::string> montar_corpus() {
  const std::vector<std::string> modelos = {
      "https://hub.norva.com.br/hub/modulo/bi?painel={n}&filtro=ano%3D2026#topo",
      "https://hub.norva.com.br/entrar?saiu=1",
      "https://hub.norva.com.br/",
      "https://login.microsoftonline.com/common/oauth2/v2.0/authorize?client_id=00000000-0000-"
      "0000-0000-{n}&response_type=code&redirect_uri=https%3A%2F%2Fhub.norva.com.br%2Fauth%2F"
      "retorno&scope=openid%20profile%20offline_access&state={n}&nonce={n}&prompt=select_account",
      "https://app.powerbi.com/reportEmbed?reportId={n}&groupId={n}&autoAuth=true&ctid={n}",
      "blob:https://app.powerbi.com/{n}-0c1d-4e2f-a3b4-c5d6e7f80912",
      "data:text/html;charset=utf-8,%3Cp%3E{n}%3C%2Fp%3E",
      "mailto:suporte@norva.com.br?subject=Chamado%20{n}",
      "norva://sessao?codigo={n}abcdef",
      "https://frete.norva.com.br/cargas/{n}",
      "http://127.0.0.1:3009/rotas?id={n}",
      "https://exemplo.com.br/noticia/{n}",
      "https://münchen.example/{n}",
      "norva-app://norva.localhost/index.html?erro=1",
  };
  std::vector<std::string> corpus;
  for (int n = 0; n < 300; ++n) {
    for (const auto& modelo : modelos) {
      std::string endereco = modelo;
      for (auto pos = endereco.find("{n}"); pos != std::string::npos; pos = endereco.find("{n}")) {
        endereco.replace(pos, 3, std::to_string(n));
      }
      corpus.push_back(std::move(endereco));
    }
  }
  return corpus;
}

const std::vector<std::string>& corpus() {
  static const std::vector<std::string> enderecos = montar_corpus();
  return enderecos;
}

void analisar(benchmark::State& estado) {
  for (auto _ : estado) {
    for (const auto& endereco : corpus()) {
      benchmark::DoNotOptimize(url::parse(endereco));
    }
  }
  estado.SetItemsProcessed(estado.iterations() * static_cast<std::int64_t>(corpus().size()));
}

void decidir(benchmark::State& estado) {
  for (auto _ : estado) {
    for (const auto& endereco : corpus()) {
      if (const auto analisado = url::parse(endereco)) {
        benchmark::DoNotOptimize(norva::decidir_navegacao(origem_do_hub, *analisado));
      }
    }
  }
  estado.SetItemsProcessed(estado.iterations() * static_cast<std::int64_t>(corpus().size()));
}

void rotular(benchmark::State& estado) {
  for (auto _ : estado) {
    for (const auto& endereco : corpus()) {
      if (const auto analisado = url::parse(endereco)) {
        benchmark::DoNotOptimize(norva::rotulo_da_pagina(*analisado, origem_do_hub));
      }
    }
  }
  estado.SetItemsProcessed(estado.iterations() * static_cast<std::int64_t>(corpus().size()));
}

BENCHMARK(analisar)->Name("analisar (parse)");
BENCHMARK(decidir)->Name("parse + decidir_navegacao");
BENCHMARK(rotular)->Name("parse + rotulo_da_pagina");

// Keeps each run's time per address so that the ratios can be printed after the table.
class relator : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& execucoes) override {
    ConsoleReporter::ReportRuns(execucoes);
    for (const auto& execucao : execucoes) {
      tempos_[execucao.benchmark_name()] = execucao.GetAdjustedRealTime();
    }
  }
  [[nodiscard]] const std::map<std::string, double>& tempos() const { return tempos_; }

 private:
  std::map<std::string, double> tempos_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  relator saida;
  benchmark::RunSpecifiedBenchmarks(&saida);
  const auto& tempos = saida.tempos();
  const auto analise = tempos.find("analisar (parse)");
  if (analise == tempos.end() || analise->second <= 0) {
    return 0;
  }
  for (const char* nome : {"parse + decidir_navegacao", "parse + rotulo_da_pagina"}) {
    const auto encontrado = tempos.find(nome);
    if (encontrado != tempos.end()) {
      // The decision's own cost is what it adds to the parse; the goal is at most one parse.
      std::printf("%-28s %.2f × uma análise (meta ≤ 2,00)\n", nome,
                  encontrado->second / analise->second);
    }
  }
  return 0;
}
