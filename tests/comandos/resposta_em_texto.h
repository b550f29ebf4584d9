// One line per answer, so that a table row compares a result and a rejection alike.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "resultado.h"

namespace norva::teste {

inline std::string em_texto(const resultado<nlohmann::json>& resposta) {
  return resposta.ok() ? "ok " + resposta.valor().dump() : "erro " + resposta.erro().mensagem;
}

inline std::string em_texto(const std::optional<resultado<nlohmann::json>>& resposta) {
  return resposta ? em_texto(*resposta) : "sem comando";
}

}  // namespace norva::teste
