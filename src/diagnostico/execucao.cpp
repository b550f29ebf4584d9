// The self-check's run behind the core: the collection, the clock it is timed by and the core
// it reads, and the report built from them and from the platform's facts.
#include <chrono>
#include <utility>

#include "diagnostico/coleta.h"
#include "diagnostico/politica_fixa.h"
#include "diagnostico/relatorio.h"
#include "nucleo.h"

namespace norva {

struct execucao_do_diagnostico {
  std::chrono::steady_clock::time_point zero;
  diagnostico::coleta c;
  const nucleo* n = nullptr;

  [[nodiscard]] double agora_ms() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - zero)
        .count();
  }
};

namespace {

void ler_enderecos(execucao_do_diagnostico& d) {
  if (d.n == nullptr) {
    return;
  }
  for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
    if (const auto endereco = endereco_atual(*d.n, v)) {
      diagnostico::anotar_endereco(d.c, v, *endereco, d.agora_ms());
    }
  }
}

std::vector<diagnostico::fato> fatos_da_maquina(const fatos_da_plataforma& f) {
  std::vector<diagnostico::fato> fatos{
      {"Programa", std::string{identidade::nome_do_produto} + " " +
                       std::string{identidade::versao} +
                       (f.caminho_do_programa ? " (" + *f.caminho_do_programa + ")" : "")},
      {"Sistema", f.sistema},
  };
  if (f.motor) {
    fatos.push_back({"Motor", *f.motor});
  }
  fatos.push_back({"Pasta de dados", f.pasta_de_dados});
  return fatos;
}

saida_do_diagnostico concluir(diagnostico::relatorio& r, const fatos_da_plataforma& f) {
  r.arquivo = f.arquivo;
  auto c = diagnostico::concluir(r, f.gravar);
  return {std::move(c.texto), c.codigo};
}

}  // namespace

void apagar_diagnostico::operator()(execucao_do_diagnostico* d) const noexcept {
  delete d;  // NOLINT(cppcoreguidelines-owning-memory): the pointer's owner lets it go here
}

bool pedido_de_diagnostico(const std::vector<std::string>& argumentos) {
  return diagnostico::pedido_de_diagnostico(argumentos);
}

ponteiro_de_diagnostico iniciar_diagnostico(origem_embutida paginas,
                                            std::vector<std::string> esperadas) {
  return ponteiro_de_diagnostico{new execucao_do_diagnostico{
      std::chrono::steady_clock::now(),
      diagnostico::iniciar_coleta(paginas, "", std::move(esperadas)), nullptr}};
}

std::string etapa_da_visao(visao v) {
  return "visão " + std::string{rotulo_da_visao(v)} + " criada";
}

void diagnostico_ao_passar_etapa(execucao_do_diagnostico& d, std::string_view nome,
                                 std::string_view detalhe) {
  diagnostico::anotar_etapa(d.c, nome, detalhe, d.agora_ms());
}

void diagnostico_ao_criar_nucleo(execucao_do_diagnostico& d, const nucleo& n) {
  d.n = &n;
  d.c.origem_do_hub = origem_do_hub(n);
}

void diagnostico_ao_interromper(execucao_do_diagnostico& d, std::string_view nome,
                                std::string_view detalhe) {
  diagnostico::anotar_interrupcao(d.c, nome, detalhe, d.agora_ms());
}

bool diagnostico_ao_passar_intervalo(execucao_do_diagnostico& d) {
  ler_enderecos(d);
  return diagnostico::concluida(d.c) || d.agora_ms() >= diagnostico::prazo_ms;
}

void diagnostico_ao_atender_ponte(execucao_do_diagnostico& d, visao v, std::string_view comando,
                                  bool respondida) {
  // The page that made the call is committed by now; the timer may not have seen it yet.
  ler_enderecos(d);
  diagnostico::anotar_chamada(d.c, v, comando, respondida, d.agora_ms());
}

saida_do_diagnostico concluir_diagnostico(const execucao_do_diagnostico& d,
                                          const fatos_da_plataforma& fatos) {
  diagnostico::relatorio r = diagnostico::fechar(d.c, d.agora_ms());
  r.fatos = fatos_da_maquina(fatos);
  if (d.n != nullptr) {
    const nucleo& n = *d.n;
    r.fatos.push_back({"Hub", diagnostico::hub_para_o_relatorio(endereco_do_hub(n))});
    r.fatos.push_back({"Fonte do endereço do hub", fonte_do_hub(n)});
    for (const auto& v : fatos.verificacoes) {
      r.verificacoes.push_back({v.nome, v.passou, v.detalhe, std::nullopt});
    }
    r.politica =
        diagnostico::vereditos_da_politica(endereco_do_hub(n), origem_do_hub(n), d.c.paginas);
  }
  return concluir(r, fatos);
}

saida_do_diagnostico recusar_diagnostico(const fatos_da_plataforma& fatos) {
  diagnostico::relatorio r;
  r.fatos = fatos_da_maquina(fatos);
  r.etapas.push_back(diagnostico::item{
      "instância única", false,
      "outro Norva já está aberto nesta sessão; o diagnóstico não foi entregue a ele. Feche-o "
      "(Sair, no ícone da bandeja) e rode o diagnóstico de novo",
      std::nullopt});
  return concluir(r, fatos);
}

}  // namespace norva
