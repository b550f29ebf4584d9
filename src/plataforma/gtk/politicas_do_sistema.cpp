// Reads /etc/norva/politicas.json over POSIX; the rules decide what it holds.
#include "plataforma/gtk/politicas_do_sistema.h"

#include <cstdio>
#include <system_error>
#include <vector>

#include "plataforma/gtk/arquivos.h"

namespace norva {

namespace {

constexpr std::size_t tamanho_maximo = std::size_t{64} * 1024;

void escrever_no_erro_padrao(std::string_view linha) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(linha.size()), linha.data());
}

}  // namespace

std::optional<fonte_de_politicas> ler_politicas_do_sistema(const std::filesystem::path& arquivo) {
  std::error_code erro;
  if (std::filesystem::symlink_status(arquivo, erro).type() ==
      std::filesystem::file_type::not_found) {
    return std::nullopt;
  }
  const auto texto = ler_arquivo_do_administrador(arquivo, tamanho_maximo);
  if (!texto) {
    // Anyone who could write it could send every user's sign-in to a hub of their choosing.
    return fonte_de_politicas{arquivo.string(),
                              {},
                              "não é um arquivo comum do root que só ele pode alterar, ou não "
                              "pôde ser lido"};
  }
  return ler_politicas_json(*texto, arquivo.string());
}

std::optional<hub_escolhido> hub_url_da_politica_do_sistema(const std::filesystem::path& arquivo) {
  std::vector<fonte_de_politicas> fontes;
  if (auto fonte = ler_politicas_do_sistema(arquivo)) {
    fontes.push_back(std::move(*fonte));
  }
  return hub_url_das_politicas(fontes, escrever_no_erro_padrao);
}

}  // namespace norva
