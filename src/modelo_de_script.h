// Filling the templates of the scripts that the shell puts into pages: each marker stands where
// a JavaScript value goes and is replaced by that value as a JSON literal, so that no inserted
// text can end the literal or the script.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace norva {

struct lacuna {
  std::string_view marcador;
  nlohmann::json valor;
};

// The template with each marker replaced once, where it stands, by its value's literal; a
// value is never searched for the markers that follow it, and a missing marker is skipped.
// nullopt when a value cannot be written as JSON (a text that is not UTF-8).
std::optional<std::string> preencher_modelo(std::string_view modelo,
                                            std::initializer_list<lacuna> lacunas);

// The text as a JSON string literal; nullopt when it is not UTF-8.
std::optional<std::string> literal_json(std::string_view texto);

}  // namespace norva
