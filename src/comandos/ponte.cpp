// The bridge's gate: a message from a view runs only with the token, from an embedded page.
#include "comandos/ponte.h"

#include <exception>
#include <string>

#include "comandos/despachante.h"
#include "textos.h"

namespace norva {

namespace {

using resposta = resultado<nlohmann::json>;

struct chamada {
  std::string token;
  std::string tipo;
  std::string nome;
  nlohmann::json argumentos;
};

// Time depends on the expected token's length only, so a page cannot guess it byte by byte.
bool tokens_iguais(std::string_view recebido, std::string_view esperado) {
  unsigned diferenca = recebido.size() == esperado.size() ? 0U : 1U;
  for (std::size_t i = 0; i < esperado.size(); ++i) {
    const char byte = i < recebido.size() ? recebido[i] : '\0';
    diferenca |= static_cast<unsigned>(static_cast<unsigned char>(byte) ^
                                       static_cast<unsigned char>(esperado[i]));
  }
  return diferenca == 0U && !esperado.empty();
}

const std::string* campo_de_texto(const nlohmann::json& objeto, const char* nome) {
  const auto campo = objeto.find(nome);
  if (campo == objeto.end() || !campo->is_string()) {
    return nullptr;
  }
  return &campo->get_ref<const std::string&>();
}

// The call's fields, or nothing when the message is not a well-formed call.
std::optional<chamada> ler_chamada(const nlohmann::json& objeto) {
  if (!objeto.is_object()) {
    return std::nullopt;
  }
  const auto* token = campo_de_texto(objeto, "token");
  const auto* tipo = campo_de_texto(objeto, "tipo");
  const auto* nome = campo_de_texto(objeto, "nome");
  if (!token || !tipo || !nome) {
    return std::nullopt;
  }
  // The argument object is optional in `invocar`; the commands always receive an object.
  auto argumentos = nlohmann::json::object();
  if (const auto dado = objeto.find("argumentos"); dado != objeto.end() && !dado->is_null()) {
    if (!dado->is_object()) {
      return std::nullopt;
    }
    argumentos = *dado;
  }
  return chamada{*token, *tipo, *nome, std::move(argumentos)};
}

// Only the title bar may drag the window or ask for its state.
resposta executar_operacao(const aplicativo& app, visao origem, const std::string& nome) {
  if (origem == visao::barra_de_titulo) {
    if (nome == "janela_maximizada") {
      return nlohmann::json(app.sistema.esta_maximizada().value_or(false));
    }
    if (nome == "arrastar_janela") {
      app.sistema.iniciar_arraste();
      return nlohmann::json(nullptr);
    }
  }
  return falha{std::string{textos::operacao_nao_permitida} + nome};
}

resposta encaminhar(const aplicativo& app, visao origem, const chamada& pedido) {
  if (pedido.tipo == "comando") {
    auto resposta_do_comando = despachar(app, pedido.nome, pedido.argumentos);
    if (!resposta_do_comando) {
      return falha{std::string{textos::comando_desconhecido} + pedido.nome};
    }
    return std::move(*resposta_do_comando);
  }
  if (pedido.tipo == "operacao") {
    return executar_operacao(app, origem, pedido.nome);
  }
  return falha{std::string{textos::tipo_desconhecido}};
}

}  // namespace

std::vector<visao> visoes_que_ouvem_eventos(const plataforma& sistema) {
  std::vector<visao> visoes;
  for (const visao v : {visao::barra_de_titulo, visao::conteudo}) {
    if (!sistema.tem_visao(v)) {
      continue;
    }
    if (const auto endereco = sistema.endereco_atual(v);
        endereco && sistema.origem_das_paginas.contem(*endereco)) {
      visoes.push_back(v);
    }
  }
  return visoes;
}

resultado<nlohmann::json> atender_chamada_lida(const aplicativo& app, visao origem,
                                               std::string_view token_esperado,
                                               const nlohmann::json& mensagem) {
  try {
    const auto pedido = ler_chamada(mensagem);
    if (!pedido) {
      return falha{std::string{textos::chamada_malformada}};
    }
    if (!tokens_iguais(pedido->token, token_esperado)) {
      return falha{std::string{textos::credencial_invalida}};
    }
    const auto endereco = app.sistema.endereco_atual(origem);
    if (!endereco || !app.sistema.origem_das_paginas.contem(*endereco)) {
      return falha{std::string{textos::so_paginas_do_aplicativo}};
    }
    return encaminhar(app, origem, *pedido);
  } catch (const std::exception&) {
    // The platform's message handler must always get an answer to settle the page's promise.
    return falha{std::string{textos::erro_interno_da_chamada}};
  }
}

}  // namespace norva
