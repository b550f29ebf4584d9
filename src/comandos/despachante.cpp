// The command table and the lookup that routes a named call to its handler.
#include "comandos/despachante.h"

#include <array>

#include "comandos/manipuladores.h"

namespace norva {

namespace {

using manipulador = resposta (*)(const aplicativo&, const nlohmann::json&);

struct comando {
  std::string_view nome;
  manipulador executar;
};

constexpr std::array tabela{
    comando{"obter_config", obter_config},
    comando{"abrir_hub", abrir_hub},
    comando{"abrir_no_navegador", abrir_no_navegador},
    comando{"navegar_voltar", navegar_voltar},
    comando{"navegar_avancar", navegar_avancar},
    comando{"navegar_recarregar", navegar_recarregar},
    comando{"navegar_inicio", navegar_inicio},
    comando{"atualizar_contexto", atualizar_contexto},
    comando{"janela_minimizar", janela_minimizar},
    comando{"janela_alternar_maximizar", janela_alternar_maximizar},
    comando{"janela_esconder", janela_esconder},
};

}  // namespace

std::optional<resultado<nlohmann::json>> despachar(const aplicativo& app, std::string_view nome,
                                                   const nlohmann::json& argumentos) {
  for (const auto& item : tabela) {
    if (item.nome == nome) {
      return item.executar(app, argumentos);
    }
  }
  return std::nullopt;
}

}  // namespace norva
