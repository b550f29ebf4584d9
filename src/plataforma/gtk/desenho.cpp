// Looks for a GPU render node once, at start, before the engine reads its environment.
#include "plataforma/gtk/desenho.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace norva::gtk {

bool tem_no_de_renderizacao(const std::string& pasta) {
  DIR* dir = opendir(pasta.c_str());
  if (dir == nullptr) {
    return false;
  }
  bool achou = false;
  while (const dirent* entrada = readdir(dir)) {
    const std::string_view nome{entrada->d_name};
    if (nome.starts_with("renderD") && nome.size() > 7 &&
        access((pasta + "/" + std::string{nome}).c_str(), R_OK | W_OK) == 0) {
      achou = true;
      break;
    }
  }
  closedir(dir);
  return achou;
}

void escolher_desenho_do_motor() {
  constexpr const char* variavel = "WEBKIT_DISABLE_DMABUF_RENDERER";
  if (std::getenv(variavel) == nullptr && !tem_no_de_renderizacao("/dev/dri")) {
    setenv(variavel, "1", 0);
  }
}

}  // namespace norva::gtk
