// The report's text: facts, steps with their times, checks, the policy table, the verdict.
#include "diagnostico/relatorio.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace norva::diagnostico {

namespace {

constexpr std::string_view marca_ok = "ok    ";
constexpr std::string_view marca_falha = "FALHOU";

std::string milissegundos(const std::optional<double>& ms) {
  if (!ms) {
    return "       -";
  }
  char texto[32];
  std::snprintf(texto, sizeof texto, "%5.0f ms", std::max(0.0, std::round(*ms)));
  return texto;
}

// One line per entry whatever the engine or a file handed over: a line break would forge
// another entry.
std::string numa_linha(std::string_view texto) {
  std::string saida;
  saida.reserve(texto.size());
  for (const char c : texto) {
    saida += (c == '\n' || c == '\r') ? ' ' : c;
  }
  return saida;
}

void escrever_item(std::string& saida, const item& i, bool com_tempo) {
  saida += "  ";
  saida += i.passou ? marca_ok : marca_falha;
  saida += "  ";
  if (com_tempo) {
    saida += milissegundos(i.ms) + "  ";
  }
  saida += numa_linha(i.nome);
  if (!i.detalhe.empty()) {
    saida += ": " + numa_linha(i.detalhe);
  }
  saida += "\n";
}

std::vector<std::string> falhas(const relatorio& r) {
  std::vector<std::string> nomes;
  for (const auto* lista : {&r.etapas, &r.verificacoes}) {
    for (const auto& i : *lista) {
      if (!i.passou) {
        nomes.push_back(i.nome);
      }
    }
  }
  for (const auto& v : r.politica) {
    if (v.obtido != v.esperado) {
      nomes.push_back("política: " + v.endereco);
    }
  }
  return nomes;
}

}  // namespace

std::string_view nome_do_destino(destino d) {
  switch (d) {
    case destino::carregar:
      return "carregar";
    case destino::entrada:
      return "entrada";
    case destino::sistema:
      return "sistema";
    case destino::descartar:
      return "descartar";
  }
  return "?";
}

bool passou(const relatorio& r) { return falhas(r).empty(); }

std::string formatar(const relatorio& r) {
  std::string saida = "Norva — diagnóstico\n\n";
  for (const auto& f : r.fatos) {
    saida += numa_linha(f.nome) + ": " + numa_linha(f.valor) + "\n";
  }
  if (!r.arquivo.empty()) {
    saida += "Arquivo do relatório: " + numa_linha(r.arquivo) + "\n";
  }
  if (!r.etapas.empty()) {
    saida += "\nInício (tempo desde a partida do programa)\n";
  }
  for (const auto& e : r.etapas) {
    escrever_item(saida, e, true);
  }
  if (!r.verificacoes.empty()) {
    saida += "\nVerificações\n";
  }
  for (const auto& v : r.verificacoes) {
    escrever_item(saida, v, false);
  }
  if (!r.politica.empty()) {
    saida += "\nPolítica de navegação (decidida pelas regras, nada foi aberto)\n";
  }
  for (const auto& v : r.politica) {
    const bool certo = v.obtido == v.esperado;
    saida += "  ";
    saida += certo ? marca_ok : marca_falha;
    char coluna[16];
    std::snprintf(coluna, sizeof coluna, "  %-10s", std::string{nome_do_destino(v.obtido)}.c_str());
    saida += coluna;
    saida += numa_linha(v.endereco);
    if (!certo) {
      saida += " (esperado: " + std::string{nome_do_destino(v.esperado)} + ")";
    }
    saida += "\n";
  }
  const auto nomes = falhas(r);
  if (nomes.empty()) {
    saida += "\nResultado: todas as verificações passaram\n";
  } else {
    saida += "\nResultado: " + std::to_string(nomes.size()) +
             (nomes.size() == 1 ? " verificação falhou:" : " verificações falharam:");
    for (std::size_t i = 0; i < nomes.size(); ++i) {
      saida += (i == 0 ? " " : "; ") + numa_linha(nomes[i]);
    }
    saida += "\n";
  }
  return saida;
}

conclusao concluir(
    const relatorio& r,
    const std::function<feito(const std::string& caminho, std::string_view texto)>& gravar) {
  conclusao c{formatar(r), passou(r) ? 0 : 1};
  if (r.arquivo.empty()) {
    c.texto += "Não foi possível gravar o relatório: sem pasta temporária\n";
    c.codigo = 1;
    return c;
  }
  if (const feito gravado = gravar(r.arquivo, c.texto); !gravado.ok()) {
    c.texto += "Não foi possível gravar o relatório em " + numa_linha(r.arquivo) + ": " +
               numa_linha(gravado.erro().mensagem) + "\n";
    c.codigo = 1;
  }
  return c;
}

}  // namespace norva::diagnostico
