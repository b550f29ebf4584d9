// What an address decision costs beside one parse of the same address: the content view's
// navigation hook and the context label, each from the address text, over one corpus.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "estado.h"
#include "navegacao/politica.h"
#include "navegacao/rotulo.h"
#include "plataforma.h"
#include "url/url.h"

namespace {

const char* const hub = "https://hub.norva.com.br";

// The addresses a hub user's content view meets: hub pages, sign-in and Power BI pages, the
// shell's own pages and addresses that leave for the system or are dropped.
std::vector<std::string> montar_corpus() {
  const std::vector<std::string> modelos = {
      "https://hub.norva.com.br/hub/modulo/bi?painel={n}&filtro=ano%3D2026#topo",
      "https://hub.norva.com.br/entrar?saiu=1",
      "https://hub.norva.com.br/",
      "https://hub.norva.com.br/hub/equipe",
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
      "about:blank",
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

// A toolkit that has no window and does nothing, so only the rules are timed; it serves the
// embedded pages under a scheme of its own, as the corpus's start page address does.
norva::plataforma plataforma_muda() {
  norva::plataforma p;
  p.origem_das_paginas = norva::origem_embutida{"norva-app"};
  p.tem_visao = [](norva::visao) { return false; };
  p.endereco_atual = [](norva::visao) { return std::optional<std::string>{}; };
  p.navegar = [](norva::visao, std::string_view) { return norva::sucesso(); };
  p.executar_script = [](norva::visao, std::string_view) { return norva::sucesso(); };
  p.mover_visao = [](norva::visao, double, double) {};
  p.redimensionar_visao = [](norva::visao, double, double) {};
  p.limpar_dados_de_navegacao = [](norva::visao) {};
  p.tem_janela = [] { return false; };
  p.fator_de_escala = [] { return std::optional<double>{}; };
  p.tamanho_interno = [] { return std::optional<norva::tamanho_fisico>{}; };
  p.esta_maximizada = [] { return std::optional<bool>{}; };
  for (auto* acao : {&p.minimizar, &p.desminimizar, &p.maximizar, &p.desmaximizar, &p.mostrar,
                     &p.esconder, &p.focar, &p.iniciar_arraste, &p.salvar_estado_da_janela}) {
    *acao = [] {};
  }
  p.definir_titulo = [](std::string_view) {};
  p.transmitir = [](std::string_view, std::string_view) {};
  p.abrir_no_sistema = [](std::string_view) { return norva::sucesso(); };
  p.encerrar_laco = [](int) { return true; };
  p.terminar_processo = [](int) {};
  p.tem_bandeja = [] { return false; };
  return p;
}

void contar(benchmark::State& estado) {
  estado.SetItemsProcessed(estado.iterations() * static_cast<std::int64_t>(corpus().size()));
}

void analisar(benchmark::State& estado) {
  for (auto _ : estado) {
    for (const auto& endereco : corpus()) {
      benchmark::DoNotOptimize(url::parse(endereco));
    }
  }
  contar(estado);
}

// The hook as the view calls it: the address text in, allow or cancel out.
void navegar(benchmark::State& estado) {
  norva::EstadoApp estado_app{hub};
  const norva::plataforma sistema = plataforma_muda();
  const norva::gancho_de_conteudo gancho{norva::aplicativo{estado_app, sistema},
                                         estado_app.origem_do_hub};
  for (auto _ : estado) {
    for (const auto& endereco : corpus()) {
      benchmark::DoNotOptimize(norva::ao_navegar(gancho, endereco));
    }
  }
  contar(estado);
}

void rotular(benchmark::State& estado) {
  const norva::EstadoApp estado_app{hub};
  const norva::origem_embutida paginas = plataforma_muda().origem_das_paginas;
  for (auto _ : estado) {
    for (const auto& endereco : corpus()) {
      if (const auto analisado = url::parse(endereco)) {
        benchmark::DoNotOptimize(
            norva::rotulo_da_pagina(*analisado, estado_app.origem_do_hub, paginas));
      }
    }
  }
  contar(estado);
}

}  // namespace

// bench/medir.py reads these names from the JSON output.
BENCHMARK(analisar)->Name("analisar");
BENCHMARK(navegar)->Name("ao_navegar");
BENCHMARK(rotular)->Name("rotulo_da_pagina");

BENCHMARK_MAIN();
