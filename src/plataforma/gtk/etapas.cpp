// The marks go straight to standard error, unbuffered, so that a mark is written when it is
// taken and none is lost when the benchmark ends the program.
#include "plataforma/gtk/etapas.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace norva::gtk {

bool etapas_ativas() noexcept {
  static const bool ativas = std::getenv("NORVA_ETAPAS") != nullptr;
  return ativas;
}

void marcar_etapa(std::string_view nome) noexcept { marcar_etapa(nome, std::string_view{""}); }

void marcar_etapa(std::string_view nome, std::string_view detalhe) noexcept {
  if (!etapas_ativas()) {
    return;
  }
  timespec agora{};
  clock_gettime(CLOCK_REALTIME, &agora);
  std::fprintf(stderr, "norva-etapa %lld.%09ld %.*s%s%.*s\n", static_cast<long long>(agora.tv_sec),
               agora.tv_nsec, static_cast<int>(nome.size()), nome.data(),
               detalhe.empty() ? "" : " ", static_cast<int>(detalhe.size()), detalhe.data());
}

}  // namespace norva::gtk
