// The marks go straight to standard error, flushed, so that a mark is written when it is taken
// and none is lost when the program is ended. Without a console or a redirection they go nowhere.
#include "plataforma/windows/etapas.h"

#include <windows.h>

#include <cstdio>

namespace norva::windows {

bool etapas_ativas() noexcept {
  static const bool ativas = ::GetEnvironmentVariableW(L"NORVA_ETAPAS", nullptr, 0) > 0;
  return ativas;
}

void marcar_etapa(std::string_view nome) noexcept { marcar_etapa(nome, std::string_view{""}); }

void marcar_etapa(std::string_view nome, std::string_view detalhe) noexcept {
  if (!etapas_ativas()) {
    return;
  }
  FILETIME agora{};
  ::GetSystemTimePreciseAsFileTime(&agora);
  // 100 ns intervals since 1601-01-01, to seconds and nanoseconds since 1970-01-01.
  constexpr unsigned long long de_1601_a_1970 = 116444736000000000ULL;
  const unsigned long long intervalos =
      ((static_cast<unsigned long long>(agora.dwHighDateTime) << 32U) | agora.dwLowDateTime) -
      de_1601_a_1970;
  std::fprintf(stderr, "norva-etapa %llu.%09llu %.*s%s%.*s\n", intervalos / 10000000ULL,
               (intervalos % 10000000ULL) * 100ULL, static_cast<int>(nome.size()), nome.data(),
               detalhe.empty() ? "" : " ", static_cast<int>(detalhe.size()), detalhe.data());
  std::fflush(stderr);
}

}  // namespace norva::windows
