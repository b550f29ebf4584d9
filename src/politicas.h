// Settings that a machine's administrator sets for all its users, above every other source:
// the table of policy values, the values as each source holds them, and what they decide.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hub_url.h"

namespace norva {

enum class tipo_de_politica { texto, numero };

// One policy value: its name in the registry (and in the Group Policy templates), the type
// it must have there, and its key in the Linux file (empty where Linux has no such setting).
struct politica {
  std::string_view nome;
  tipo_de_politica tipo;
  std::string_view chave_no_json;
};

// Under HKLM, then HKCU.
inline constexpr std::string_view chave_das_politicas = "Software\\Policies\\Norva";
inline constexpr std::string_view arquivo_de_politicas = "/etc/norva/politicas.json";

inline constexpr politica politica_hub_url{"HubUrl", tipo_de_politica::texto, "hub_url"};
// 0 turns single sign-on with the Windows account off; 1, or no value, leaves it on.
inline constexpr politica politica_sso{"SSOComContaDoWindows", tipo_de_politica::numero, ""};
inline constexpr std::array tabela_de_politicas{politica_hub_url, politica_sso};

// A value of a type that the policy does not take, by the name its source gives the type.
struct tipo_errado {
  std::string tipo;
  bool operator==(const tipo_errado&) const = default;
};
using dado_de_politica = std::variant<std::string, std::uint32_t, tipo_errado>;

// What one source holds: its name as reports give it, its values by policy name, and why
// the source as a whole could not be read (a malformed file), if it could not.
struct fonte_de_politicas {
  std::string nome;
  std::map<std::string, dado_de_politica, std::less<>> valores;
  std::optional<std::string> erro;
};

// Where a value that is ignored is reported: one line, without its end.
using avisador = std::function<void(std::string_view linha)>;

// The policy file's text read as a source named `nome`: an object whose keys are the table's
// `chave_no_json`; a malformed text, a repeated key or trailing text leaves it without values.
fonte_de_politicas ler_politicas_json(std::string_view texto, std::string nome);

// The hub address of the first source, in order, whose HubUrl is an acceptable hub address,
// in hub address form, and that policy in words for the self-check ("política HubUrl de
// HKLM\Software\Policies\Norva"). Each value passed over on the way, and each unreadable
// source, is reported.
std::optional<hub_escolhido> hub_url_das_politicas(const std::vector<fonte_de_politicas>& fontes,
                                                   const avisador& avisar);

// Whether the web views may sign in with the Windows account: the first valid
// SSOComContaDoWindows decides, and without one it is on.
bool sso_com_conta_do_windows(const std::vector<fonte_de_politicas>& fontes,
                              const avisador& avisar);

}  // namespace norva
