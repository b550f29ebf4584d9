// The eleven commands of the embedded pages: one table, one answer per call.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "estado.h"

namespace norva {

// std::nullopt when the name is not in the table; the bridge then rejects the call.
std::optional<resultado<nlohmann::json>> despachar(const aplicativo& app, std::string_view nome,
                                                   const nlohmann::json& argumentos);

}  // namespace norva
