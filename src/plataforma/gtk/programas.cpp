// Only GLib and POSIX here: the launcher links this file and nothing of the toolkit.
#include "plataforma/gtk/programas.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <iterator>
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

// Copies of the arguments; the originals after the program's name are blanked.
std::vector<std::string> copiar_e_apagar(int argc, char** argv) {
  std::vector<std::string> textos;
  textos.reserve(static_cast<std::size_t>(argc));
  for (int i = 0; i < argc; ++i) {
    textos.emplace_back(argv[i]);
  }
  for (int i = 1; i < argc; ++i) {
    std::memset(argv[i], 0, std::strlen(argv[i]));
  }
  return textos;
}

std::optional<int> numero_do_descritor(std::string_view texto) {
  if (texto.empty() || texto.size() > 9) {
    return std::nullopt;
  }
  int numero = 0;
  for (const char c : texto) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    numero = numero * 10 + (c - '0');
  }
  return numero;
}

// What the launcher wrote: NUL-terminated texts, at most `limite` bytes in all.
std::optional<std::vector<std::string>> ler_argumentos_herdados(int descritor) {
  constexpr std::size_t limite = std::size_t{4} * 1024 * 1024;
  struct stat dados {};
  // A memory file is a regular file; a pipe, a terminal or a socket could make this wait.
  if (::fstat(descritor, &dados) != 0 || !S_ISREG(dados.st_mode) ||
      static_cast<std::size_t>(dados.st_size) > limite) {
    return std::nullopt;
  }
  std::string conteudo(static_cast<std::size_t>(dados.st_size), '\0');
  std::size_t lidos = 0;
  while (lidos < conteudo.size()) {
    const ssize_t parte = ::pread(descritor, conteudo.data() + lidos, conteudo.size() - lidos,
                                  static_cast<off_t>(lidos));
    if (parte <= 0) {
      return std::nullopt;
    }
    lidos += static_cast<std::size_t>(parte);
  }
  if (!conteudo.empty() && conteudo.back() != '\0') {
    return std::nullopt;
  }
  std::vector<std::string> argumentos;
  for (std::size_t inicio = 0; inicio < conteudo.size();) {
    const std::size_t fim = conteudo.find('\0', inicio);
    argumentos.emplace_back(conteudo, inicio, fim - inicio);
    inicio = fim + 1;
  }
  return argumentos;
}

}  // namespace

argumentos_protegidos::argumentos_protegidos(int argc, char** argv)
    : argumentos_protegidos{copiar_e_apagar(argc, argv)} {}

argumentos_protegidos::argumentos_protegidos(std::vector<std::string> textos)
    : textos_{std::move(textos)} {
  // Built once the texts stop moving.
  for (std::string& texto : textos_) {
    ponteiros_.push_back(texto.data());
  }
  ponteiros_.push_back(nullptr);
}

std::optional<int> guardar_argumentos_para_exec(const std::vector<std::string>& argumentos) {
  // Not close-on-exec: the program that this one becomes reads it. Above the standard three,
  // which a start with any of them closed would otherwise hand out.
  const int criado = ::memfd_create("norva-argumentos", 0);
  const int descritor =
      criado > STDERR_FILENO ? criado : ::fcntl(criado, F_DUPFD, STDERR_FILENO + 1);
  if (criado >= 0 && criado != descritor) {
    ::close(criado);
  }
  if (descritor < 0) {
    return std::nullopt;
  }
  std::string conteudo;
  for (const std::string& argumento : argumentos) {
    conteudo.append(argumento).push_back('\0');
  }
  std::size_t escritos = 0;
  while (escritos < conteudo.size()) {
    const ssize_t parte =
        ::write(descritor, conteudo.data() + escritos, conteudo.size() - escritos);
    if (parte <= 0) {
      ::close(descritor);
      return std::nullopt;
    }
    escritos += static_cast<std::size_t>(parte);
  }
  return descritor;
}

std::vector<std::string> receber_argumentos(int argc, char** argv) {
  std::vector<std::string> textos = copiar_e_apagar(argc, argv);
  if (textos.size() != 2 || !textos[1].starts_with(prefixo_dos_argumentos_herdados)) {
    return textos;
  }
  const auto descritor = numero_do_descritor(
      std::string_view{textos[1]}.substr(prefixo_dos_argumentos_herdados.size()));
  textos.resize(1);
  // Nothing below stdin, stdout and stderr is the launcher's file.
  if (!descritor || *descritor <= STDERR_FILENO) {
    return textos;
  }
  auto herdados = ler_argumentos_herdados(*descritor);
  // Closed at once: neither the web engine's processes nor any program opened later get it.
  ::close(*descritor);
  if (herdados) {
    textos.insert(textos.end(), std::make_move_iterator(herdados->begin()),
                  std::make_move_iterator(herdados->end()));
  }
  return textos;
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
