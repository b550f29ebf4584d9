// Building the session script with its values as JSON literals, and running it in a view.
#include "entrada/script_de_sessao.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "scripts_embutidos.h"
#include "url/url.h"

namespace norva {

namespace {

struct lacuna {
  std::string_view marcador;
  std::string valor;
};

// Each marker is replaced once, where it stands in the template, so that an inserted value
// is never searched for the markers that follow it.
std::string preencher(std::string_view modelo, std::array<lacuna, 3> lacunas) {
  std::sort(lacunas.begin(), lacunas.end(), [modelo](const lacuna& a, const lacuna& b) {
    return modelo.find(a.marcador) < modelo.find(b.marcador);
  });
  std::string texto;
  std::size_t inicio = 0;
  for (const auto& item : lacunas) {
    const auto posicao = modelo.find(item.marcador, inicio);
    if (posicao == std::string_view::npos) {
      continue;
    }
    texto.append(modelo.substr(inicio, posicao - inicio)).append(item.valor);
    inicio = posicao + item.marcador.size();
  }
  texto.append(modelo.substr(inicio));
  return texto;
}

}  // namespace

std::optional<std::string> literal_json(std::string_view texto) {
  try {
    // dump() escapes exactly the quotation mark, the backslash and U+0000..U+001F.
    return nlohmann::json(std::string{texto}).dump();
  } catch (const nlohmann::json::exception&) {
    // Not UTF-8: the text cannot be encoded.
    return std::nullopt;
  }
}

std::optional<std::string> montar_script_de_sessao(std::string_view codigo,
                                                   std::optional<std::string_view> verificador,
                                                   std::string_view hub_url) {
  auto literal_do_codigo = literal_json(codigo);
  const auto hub = url::parse(hub_url);
  if (!literal_do_codigo || !hub) {
    return std::nullopt;
  }
  auto literal_da_origem = literal_json(hub->origin());
  if (!literal_da_origem) {
    return std::nullopt;
  }
  auto literal_do_verificador = verificador ? literal_json(*verificador) : std::nullopt;
  return preencher(embutido::script_de_sessao_js,
                   {lacuna{"__NORVA_CODIGO__", std::move(*literal_do_codigo)},
                    lacuna{"__NORVA_VERIFICADOR__", literal_do_verificador.value_or("null")},
                    lacuna{"__NORVA_ORIGEM_DO_HUB__", std::move(*literal_da_origem)}});
}

void executar_script_de_sessao(const aplicativo& app, visao v, std::string_view codigo,
                               std::optional<std::string_view> verificador) {
  const auto script = montar_script_de_sessao(codigo, verificador, app.estado.hub_url);
  if (script) {
    // In a world of its own: a page script that wrapped fetch would read the code.
    (void)app.sistema.executar_script_isolado(v, *script);
  }
}

}  // namespace norva
