// The first instance's set-up order and the second-start handler.
#include "inicio.h"

#include <nlohmann/json.hpp>

#include "entrada/codigo.h"
#include "entrada/link_de_entrada.h"
#include "janela.h"

namespace norva {

feito configurar_aplicativo(const aplicativo& app, const passos_de_inicio& passos,
                            const std::vector<std::string>& argumentos) {
  if (passos.registrar_esquema) {
    passos.registrar_esquema();
  }
  varrer_argumentos_de_inicio(app.estado, argumentos);
  if (passos.criar_janela) {
    if (feito criada = passos.criar_janela(); !criada.ok()) {
      return criada;
    }
  }
  if (passos.criar_bandeja) {
    if (feito criada = passos.criar_bandeja(); !criada.ok()) {
      return criada;
    }
  }
  return sucesso();
}

void receber_segunda_partida(const aplicativo& app, const std::vector<std::string>& argumentos) {
  if (const auto endereco = endereco_da_partida(argumentos)) {
    // The same event that the URL-scheme facility raises for an address it was handed.
    ao_novo_endereco(app, nlohmann::json::array({*endereco}).dump());
  }
  mostrar_janela_principal(app);
}

}  // namespace norva
