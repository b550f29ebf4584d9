// Policy values: the Linux file's reader and the rules that pick a value from the sources.
#include "politicas.h"

#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "hub_url.h"
#include "texto.h"

namespace norva {

namespace {

constexpr std::string_view marca_de_ordem = "\xEF\xBB\xBF";
// The file holds a few short values; anything larger is not ours.
constexpr std::size_t tamanho_maximo = std::size_t{64} * 1024;

std::string nome_do_tipo(const nlohmann::json& valor) {
  switch (valor.type()) {
    case nlohmann::json::value_t::boolean:
      return "booleano";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "número";
    case nlohmann::json::value_t::array:
      return "lista";
    case nlohmann::json::value_t::object:
      return "objeto";
    default:
      return "outro";
  }
}

std::string_view nome_do_tipo(tipo_de_politica tipo) {
  return tipo == tipo_de_politica::texto ? "texto" : "número";
}

void ignorar(const avisador& avisar, const fonte_de_politicas& fonte, const politica& p,
             std::string_view motivo) {
  if (avisar) {
    avisar("Norva: política " + std::string{p.nome} + " de " + fonte.nome +
           " ignorada: " + std::string{motivo});
  }
}

// The first value of `p` in the sources, in order, that `aceitar` takes, with its source;
// every other one seen before it is reported with the reason `aceitar` gives.
template <class T, class Aceitar>
std::optional<std::pair<T, const fonte_de_politicas*>> primeiro_valido(
    const std::vector<fonte_de_politicas>& fontes, const politica& p, const avisador& avisar,
    Aceitar aceitar) {
  for (const auto& fonte : fontes) {
    if (fonte.erro) {
      if (avisar) {
        avisar("Norva: políticas de " + fonte.nome + " ignoradas: " + *fonte.erro);
      }
      continue;
    }
    const auto achado = fonte.valores.find(p.nome);
    if (achado == fonte.valores.end()) {
      continue;
    }
    if (const auto* errado = std::get_if<tipo_errado>(&achado->second)) {
      ignorar(avisar, fonte, p,
              "tipo " + errado->tipo + " em vez de " + std::string{nome_do_tipo(p.tipo)});
      continue;
    }
    std::string motivo;
    if (auto valor = aceitar(achado->second, motivo)) {
      return std::pair{std::move(*valor), &fonte};
    }
    ignorar(avisar, fonte, p, motivo);
  }
  return std::nullopt;
}

}  // namespace

fonte_de_politicas ler_politicas_json(std::string_view texto, std::string nome) {
  fonte_de_politicas fonte{std::move(nome), {}, std::nullopt};
  // nlohmann::json skips a byte-order mark and stops at a NUL byte; neither belongs here.
  if (texto.size() > tamanho_maximo || texto.starts_with(marca_de_ordem) ||
      texto.find('\0') != std::string_view::npos || !eh_utf8_valido(texto)) {
    fonte.erro = "não é um texto JSON em UTF-8";
    return fonte;
  }
  // nlohmann::json keeps the last of repeated keys silently; one must not override another.
  bool repetida = false;
  std::set<std::string, std::less<>> chaves;
  const nlohmann::json::parser_callback_t observar =
      [&](int nivel, nlohmann::json::parse_event_t evento, nlohmann::json& valor) {
        if (evento == nlohmann::json::parse_event_t::key && nivel == 1 &&
            !chaves.insert(valor.get<std::string>()).second) {
          repetida = true;
        }
        return true;
      };
  nlohmann::json objeto;
  try {
    const bool com_excecoes = true;
    const bool ignorar_comentarios = false;
    objeto = nlohmann::json::parse(texto, observar, com_excecoes, ignorar_comentarios);
  } catch (const nlohmann::json::exception&) {
    fonte.erro = "JSON malformado";
    return fonte;
  }
  if (!objeto.is_object()) {
    fonte.erro = "o texto não é um objeto JSON";
    return fonte;
  }
  if (repetida) {
    fonte.erro = "uma chave aparece mais de uma vez";
    return fonte;
  }
  for (const auto& p : tabela_de_politicas) {
    if (p.chave_no_json.empty()) {
      continue;
    }
    const auto achado = objeto.find(p.chave_no_json);
    if (achado == objeto.end() || achado->is_null()) {
      continue;
    }
    if (p.tipo == tipo_de_politica::texto && achado->is_string()) {
      fonte.valores.emplace(p.nome, achado->get<std::string>());
    } else if (p.tipo == tipo_de_politica::numero && achado->is_number_unsigned() &&
               achado->get<std::uint64_t>() <= UINT32_MAX) {
      fonte.valores.emplace(p.nome, static_cast<std::uint32_t>(achado->get<std::uint64_t>()));
    } else {
      fonte.valores.emplace(p.nome, tipo_errado{nome_do_tipo(*achado)});
    }
  }
  return fonte;
}

std::optional<hub_escolhido> hub_url_das_politicas(const std::vector<fonte_de_politicas>& fontes,
                                                   const avisador& avisar) {
  auto achado = primeiro_valido<std::string>(
      fontes, politica_hub_url, avisar,
      [](const dado_de_politica& dado, std::string& motivo) -> std::optional<std::string> {
        const auto* texto = std::get_if<std::string>(&dado);
        if (texto == nullptr) {
          motivo = "tipo número em vez de texto";
          return std::nullopt;
        }
        auto hub = normalizar_hub_url(*texto);
        if (!hub) {
          // As a JSON literal: the report stays one line whatever the value holds.
          motivo = nlohmann::json(*texto).dump(-1, ' ', false,
                                               nlohmann::json::error_handler_t::replace) +
                   " não é um endereço de hub aceito";
        }
        return hub;
      });
  if (!achado) {
    return std::nullopt;
  }
  return hub_escolhido{std::move(achado->first), "política " + std::string{politica_hub_url.nome} +
                                                     " de " + achado->second->nome};
}

bool sso_com_conta_do_windows(const std::vector<fonte_de_politicas>& fontes,
                              const avisador& avisar) {
  const auto achado = primeiro_valido<bool>(
      fontes, politica_sso, avisar,
      [](const dado_de_politica& dado, std::string& motivo) -> std::optional<bool> {
        const auto* numero = std::get_if<std::uint32_t>(&dado);
        if (numero == nullptr) {
          motivo = "tipo texto em vez de número";
          return std::nullopt;
        }
        if (*numero > 1) {
          motivo = std::to_string(*numero) + " não é 0 nem 1";
          return std::nullopt;
        }
        return *numero == 1;
      });
  return achado ? achado->first : true;
}

}  // namespace norva
