// Suites that run once on each platform's embedded-page origin, with rows that name where
// their answer holds.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "plataforma_falsa.h"

namespace norva {

// GoogleTest names the parameter by the origin it stands for.
inline void PrintTo(const origem_embutida& paginas, std::ostream* saida) {
  *saida << paginas.origem();
}

}  // namespace norva

namespace norva::teste {

// Where a row's answer holds: on both origins, on neither, or on one alone, where the same text
// means another thing (the URL Standard lower-cases an http host and drops its default port;
// every address of a scheme of the layer's own is the layer's, while http is the web's too).
enum class em { ambas, nenhuma, esquema_proprio, http };

inline bool vale(em onde, const origem_embutida& paginas) {
  const bool por_http = paginas.esquema == "http";
  return onde == em::ambas || (onde == em::http && por_http) ||
         (onde == em::esquema_proprio && !por_http);
}

// An address that a view may fail to report, as a model.
inline std::optional<std::string> na_origem_se_houver(const std::optional<std::string>& modelo,
                                                      const origem_embutida& paginas) {
  if (!modelo) {
    return std::nullopt;
  }
  return na_origem(*modelo, paginas);
}

class por_origem : public testing::TestWithParam<origem_embutida> {};

inline std::string nome_da_origem(const testing::TestParamInfo<origem_embutida>& info) {
  return info.param.esquema == "http" ? "http" : "esquema_proprio";
}

}  // namespace norva::teste

// Instantiates a suite derived from `por_origem` on both origins.
#define NORVA_EM_CADA_ORIGEM(suite)                                                     \
  INSTANTIATE_TEST_SUITE_P(Origens, suite,                                              \
                           testing::ValuesIn(norva::teste::origens_das_paginas.begin(), \
                                             norva::teste::origens_das_paginas.end()),  \
                           norva::teste::nome_da_origem)
