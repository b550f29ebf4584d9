// Fuzzes the scheme handler's desktop entry as GIO reads it back: for any program path that a
// desktop entry can carry, GKeyFile sees one entry whose TryExec is the path and whose Exec, run
// as a launch runs it, starts the path with the address (through a shell when the path has a
// "%"); where the program exists, GDesktopAppInfo loads the entry with that same Exec.
#include <fcntl.h>
#include <gio/gdesktopappinfo.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/gtk/manipulador_de_esquema.h"
#include "texto.h"

namespace {

constexpr const char* grupo = "Desktop Entry";
constexpr const char* endereco = "norva://sessao?codigo=x";

[[noreturn]] void falhar(const char* motivo, std::string_view caminho) {
  std::fprintf(stderr, "%s: [%.*s]\n", motivo, static_cast<int>(caminho.size()), caminho.data());
  std::abort();
}

// Where the programs that GDesktopAppInfo must find are made, one at a time.
const std::string& pasta() {
  static const std::string criada = [] {
    std::string modelo = "/tmp/norva-fuzz-exec-XXXXXX";
    if (mkdtemp(modelo.data()) == nullptr) {
      falhar("sem pasta temporária", modelo);
    }
    return modelo;
  }();
  return criada;
}

// The arguments of a launch with one address: the Exec value's field codes expanded as the
// Desktop Entry Specification says ("%%" is "%", "%u" the quoted address), then split as a
// shell would.
std::vector<std::string> argumentos_da_execucao(std::string_view exec) {
  std::string expandido;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    if (exec[i] != '%' || i + 1 == exec.size()) {
      expandido += exec[i];
      continue;
    }
    const char codigo = exec[++i];
    if (codigo == '%') {
      expandido += '%';
    } else if (codigo == 'u') {
      g_autofree char* citado = g_shell_quote(endereco);
      expandido += citado;
    }
  }
  int quantos = 0;
  char** argv = nullptr;
  std::vector<std::string> argumentos;
  if (g_shell_parse_argv(expandido.c_str(), &quantos, &argv, nullptr)) {
    argumentos.assign(argv, argv + quantos);
    g_strfreev(argv);
  }
  return argumentos;
}

std::string valor(GKeyFile* entrada, const char* chave, std::string_view caminho) {
  g_autofree char* texto = g_key_file_get_string(entrada, grupo, chave, nullptr);
  if (texto == nullptr) {
    falhar(chave, caminho);
  }
  return texto;
}

void exigir_uma_entrada(GKeyFile* entrada, std::string_view caminho) {
  gsize grupos = 0;
  g_auto(GStrv) nomes = g_key_file_get_groups(entrada, &grupos);
  if (grupos != 1 || std::string_view{nomes[0]} != grupo) {
    falhar("a entrada não é um grupo só", caminho);
  }
  gsize quantas = 0;
  g_auto(GStrv) chaves = g_key_file_get_keys(entrada, grupo, &quantas, nullptr);
  const std::set<std::string> lidas(chaves, chaves + quantas);
  const std::set<std::string> esperadas{"Type", "Name", "NoDisplay", "TryExec", "Exec", "MimeType"};
  if (lidas != esperadas) {
    falhar("a entrada tem outras chaves", caminho);
  }
  if (valor(entrada, "MimeType", caminho) != "x-scheme-handler/norva;") {
    falhar("MimeType mudou", caminho);
  }
}

// What the launch runs in the end: a path with "%" goes through a shell, since GLib 2.74 looks
// for the first word of Exec without expanding "%%" and would find no such program.
std::vector<std::string> programa_executado(std::vector<std::string> argumentos) {
  const std::vector<std::string> pela_shell{"/bin/sh", "-c", R"(exec "$0" "$@")"};
  if (argumentos.size() > pela_shell.size() &&
      std::equal(pela_shell.begin(), pela_shell.end(), argumentos.begin())) {
    argumentos.erase(argumentos.begin(), argumentos.begin() + 3);
  }
  return argumentos;
}

void exigir_aplicativo(GKeyFile* entrada, const std::string& caminho, const std::string& exec) {
  const int descritor = open(caminho.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0700);
  if (descritor < 0) {
    return;
  }
  close(descritor);
  GDesktopAppInfo* aplicativo = g_desktop_app_info_new_from_keyfile(entrada);
  unlink(caminho.c_str());
  if (aplicativo == nullptr) {
    falhar("GDesktopAppInfo recusou a entrada", caminho);
  }
  const char* lido = g_app_info_get_commandline(G_APP_INFO(aplicativo));
  const bool igual = lido != nullptr && exec == lido;
  g_object_unref(aplicativo);
  if (!igual) {
    falhar("GDesktopAppInfo leu outro Exec", caminho);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view nome{reinterpret_cast<const char*>(dados), tamanho};  // NOLINT
  const std::string caminho = pasta() + "/" + std::string{nome};
  const std::string texto = norva::texto_do_manipulador(caminho);
  const bool cabe = caminho.find_first_of(std::string_view{"\n\r\0", 3}) == std::string::npos &&
                    norva::eh_utf8_valido(caminho);
  if (texto.empty() != !cabe) {
    falhar(cabe ? "caminho válido sem entrada" : "entrada para um caminho que ela não comporta",
           caminho);
  }
  if (!cabe) {
    return 0;
  }
  GKeyFile* entrada = g_key_file_new();
  if (!g_key_file_load_from_data(entrada, texto.data(), texto.size(), G_KEY_FILE_NONE, nullptr)) {
    falhar("GKeyFile não lê a entrada", caminho);
  }
  exigir_uma_entrada(entrada, caminho);
  if (valor(entrada, "TryExec", caminho) != caminho) {
    falhar("TryExec não é o caminho", caminho);
  }
  const std::string exec = valor(entrada, "Exec", caminho);
  if (programa_executado(argumentos_da_execucao(exec)) !=
      std::vector<std::string>{caminho, endereco}) {
    falhar("Exec não executa o caminho com o endereço", caminho);
  }
  // One file name in the scratch folder: the program can be made, so GIO can look for it.
  if (!nome.empty() && nome.size() <= 255 && nome.find('/') == std::string_view::npos &&
      nome != "." && nome != "..") {
    exigir_aplicativo(entrada, caminho, exec);
  }
  g_key_file_unref(entrada);
  return 0;
}
