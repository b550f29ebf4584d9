// The marks go straight to standard error, unbuffered, so that a mark is written when it is
// taken and none is lost when the benchmark ends the program.
#include "plataforma/gtk/etapas.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace norva::gtk {

namespace {

observador_de_etapas observador_atual = nullptr;

bool no_erro_padrao() noexcept {
  static const bool ativas = std::getenv("NORVA_ETAPAS") != nullptr;
  return ativas;
}

}  // namespace

bool etapas_ativas() noexcept { return no_erro_padrao() || observador_atual != nullptr; }

void observar_etapas(observador_de_etapas observador) noexcept { observador_atual = observador; }

void marcar_etapa(std::string_view nome) noexcept { marcar_etapa(nome, std::string_view{""}); }

void marcar_etapa(std::string_view nome, std::string_view detalhe) noexcept {
  if (observador_atual != nullptr) {
    observador_atual(nome, detalhe);
  }
  if (!no_erro_padrao()) {
    return;
  }
  timespec agora{};
  clock_gettime(CLOCK_REALTIME, &agora);
  std::fprintf(stderr, "norva-etapa %lld.%09ld %.*s%s%.*s\n", static_cast<long long>(agora.tv_sec),
               agora.tv_nsec, static_cast<int>(nome.size()), nome.data(),
               detalhe.empty() ? "" : " ", static_cast<int>(detalhe.size()), detalhe.data());
}

}  // namespace norva::gtk
