// The two programs of the shell and where each finds the other: `norva`, the launcher that
// users, the desktop entry and the norva: handler start, and the window program it becomes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace norva::gtk {

inline constexpr std::string_view nome_do_lancador = "norva";
inline constexpr std::string_view nome_da_janela = "norva-janela";

// Copies of a program's arguments in the form that GLib and execv take. Every local user can
// read a process's arguments (/proc/<pid>/cmdline) and a sign-in address carries a code, so
// the originals after the program's name are blanked once copied.
class argumentos_protegidos {
 public:
  argumentos_protegidos(int argc, char** argv);
  // Arguments that were never on a command line.
  explicit argumentos_protegidos(std::vector<std::string> textos);
  argumentos_protegidos(const argumentos_protegidos&) = delete;
  argumentos_protegidos& operator=(const argumentos_protegidos&) = delete;

  [[nodiscard]] int argc() const { return static_cast<int>(textos_.size()); }
  // Null-terminated.
  char** argv() { return ponteiros_.data(); }

 private:
  std::vector<std::string> textos_;
  std::vector<char*> ponteiros_;
};

// The launcher's exec would put the arguments back on the window program's command line, which
// every local user can read for as long as it takes that program to load: they go in an
// inherited memory file instead, and its descriptor number is the one argument, after this.
inline constexpr std::string_view prefixo_dos_argumentos_herdados = "--norva-argumentos-em=";

// A memory file holding `argumentos`, each followed by NUL, that an exec'd program inherits;
// nullopt when none can be made.
std::optional<int> guardar_argumentos_para_exec(const std::vector<std::string>& argumentos);

// The window program's arguments: copies of `argv` (the originals after the name blanked), or,
// when its one argument names an inherited memory file, the program's name followed by what
// that file holds (nothing more when it cannot be read); the file is closed at once.
std::vector<std::string> receber_argumentos(int argc, char** argv);

// The running program's own file, or empty when the system does not say.
std::string caminho_do_proprio_programa();

// The executable `nome` beside `programa` (a build tree), else in the folder `relativa` to
// `programa`'s own (an install: bin/ and libexec/norva/).
std::optional<std::string> achar_programa_irmao(std::string_view programa, std::string_view nome,
                                                std::string_view relativa);

// For the window program: the launcher beside it, as the user starts it, or this program
// itself when it runs without one.
std::string caminho_do_lancador();

// The folder of the window program from the launcher's, and the launcher's from the window
// program's, as installed.
std::string_view pasta_da_janela_a_partir_do_lancador();
std::string_view pasta_do_lancador_a_partir_da_janela();

}  // namespace norva::gtk
