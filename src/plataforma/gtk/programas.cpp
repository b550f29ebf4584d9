// Only GLib here: the launcher links this file and nothing of the toolkit.
#include "plataforma/gtk/programas.h"

#include <glib.h>

#include <cstring>
#include <utility>

namespace norva::gtk {

namespace {

std::string texto_de(char* alocado) {
  std::string texto{alocado != nullptr ? alocado : ""};
  g_free(alocado);
  return texto;
}

bool eh_executavel(const std::string& caminho) {
  return g_file_test(caminho.c_str(), G_FILE_TEST_IS_EXECUTABLE) &&
         !g_file_test(caminho.c_str(), G_FILE_TEST_IS_DIR);
}

}  // namespace

argumentos_protegidos::argumentos_protegidos(int argc, char** argv) {
  textos_.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) {
    textos_.emplace_back(argv[i]);
  }
  // Built once the texts stop moving.
  for (std::string& texto : textos_) {
    ponteiros_.push_back(texto.data());
  }
  ponteiros_.push_back(nullptr);
  for (int i = 1; i < argc; ++i) {
    std::memset(argv[i], 0, std::strlen(argv[i]));
  }
}

std::string caminho_do_proprio_programa() {
  return texto_de(g_file_read_link("/proc/self/exe", nullptr));
}

std::optional<std::string> achar_programa_irmao(std::string_view programa, std::string_view nome,
                                                std::string_view relativa) {
  if (programa.empty()) {
    return std::nullopt;
  }
  const std::string pasta = texto_de(g_path_get_dirname(std::string{programa}.c_str()));
  const std::string arquivo{nome};
  for (const std::string& candidato :
       {texto_de(g_build_filename(pasta.c_str(), arquivo.c_str(), nullptr)),
        texto_de(g_build_filename(pasta.c_str(), std::string{relativa}.c_str(), arquivo.c_str(),
                                  nullptr))}) {
    if (eh_executavel(candidato)) {
      // Without "..", for what others record of it (the handler entry's Exec).
      return texto_de(g_canonicalize_filename(candidato.c_str(), nullptr));
    }
  }
  return std::nullopt;
}

std::string caminho_do_lancador() {
  std::string proprio = caminho_do_proprio_programa();
  return achar_programa_irmao(proprio, nome_do_lancador, pasta_do_lancador_a_partir_da_janela())
      .value_or(std::move(proprio));
}

std::string_view pasta_da_janela_a_partir_do_lancador() { return NORVA_DO_LANCADOR_A_JANELA; }
std::string_view pasta_do_lancador_a_partir_da_janela() { return NORVA_DA_JANELA_AO_LANCADOR; }

}  // namespace norva::gtk
