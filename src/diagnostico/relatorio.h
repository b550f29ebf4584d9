// The self-check's report: what it found, as plain records, and the text a person reads.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "navegacao/politica.h"
#include "resultado.h"

namespace norva::diagnostico {

// A fact that is shown and judges nothing (the program's version, the data folder).
struct fato {
  std::string nome;
  std::string valor;
};

// A step of start-up or a check: passed or failed, with what was seen. `ms` is the time since
// the program started, for a step that happened.
struct item {
  std::string nome;
  bool passou = false;
  std::string detalhe;
  std::optional<double> ms;
};

// The navigation policy's answer for one address of the fixed table, beside the expected one.
struct veredito {
  std::string endereco;
  destino obtido = destino::descartar;
  destino esperado = destino::descartar;
};

struct relatorio {
  std::vector<fato> fatos;
  std::vector<item> etapas;
  std::vector<item> verificacoes;
  std::vector<veredito> politica;
  // Where the report is written; empty when there is no such place.
  std::string arquivo;
};

std::string_view nome_do_destino(destino d);

// Every step, check and policy row passed.
[[nodiscard]] bool passou(const relatorio& r);

// The whole report as plain text, one line per entry, ending with the verdict.
std::string formatar(const relatorio& r);

// What the layer shows and the process's exit status, once the file was written (or not).
struct conclusao {
  std::string texto;
  int codigo = 1;
};

// Writes the text through `gravar` to the report's file; a file that cannot be written still
// gives the whole text, with the reason after it, and exit status 1.
conclusao concluir(
    const relatorio& r,
    const std::function<feito(const std::string& caminho, std::string_view texto)>& gravar);

}  // namespace norva::diagnostico
