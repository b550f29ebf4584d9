// Fuzzes a bridge message from the engine's value to the gate's answer. The input's first byte
// picks what the page's object also holds beyond JSON (a cycle, a BigInt, undefined, NaN, a
// date, a map, a lone surrogate, a deep nest), the rest is the JSON it was made from. The
// bridge's world posts the call's JSON text as a string (a value JSON cannot write never leaves
// the page); the conversion takes exactly such a string and refuses any other value unread;
// from the title bar, the gate answers a well-formed call as the command table says and
// rejects everything else without running anything; the same call from a hub page runs
// nothing; and the next message converts as if this one had never come.
#include <glib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "comandos/ponte.h"
#include "plataforma/gtk/mensagem_da_ponte.h"
#include "plataforma_falsa.h"

// The engine keeps what its collector has not reached yet; only our leaks count.
extern "C" const char* __lsan_default_suppressions() {  // NOLINT: the sanitizer's own name
  return "leak:libjavascriptcoregtk\n";
}

namespace {

constexpr std::string_view token = "0123456789abcdef0123456789abcdef";

constexpr const char* decorar = R"((function (v, marcas) {
  const ehObjeto = (o) => o !== null && typeof o === "object" && !Array.isArray(o);
  if (!ehObjeto(v)) return v;
  const alvo = ehObjeto(v.argumentos) ? v.argumentos : v;
  if (marcas & 1) alvo.ciclo = v;
  if (marcas & 2) alvo.grande = 10n;
  if (marcas & 4) alvo.indefinido = undefined;
  if (marcas & 8) alvo.numero = NaN;
  if (marcas & 16) alvo.data = new Date(0);
  if (marcas & 32) alvo.mapa = new Map([["a", 1]]);
  if (marcas & 64) alvo.meio = "\ud800";
  if (marcas & 128) {
    let fundo = [];
    for (let i = 0; i < 2000; i++) fundo = [fundo];
    alvo.fundo = fundo;
  }
  return v;
}))";
// What the bridge's world does with a call before posting it.
constexpr const char* serializar = R"((function (v) {
  try { return JSON.stringify(v); } catch (e) { return undefined; }
}))";

[[noreturn]] void falhar(const char* motivo, std::string_view mensagem) {
  std::fprintf(stderr, "%s: %.*s\n", motivo, static_cast<int>(mensagem.size()), mensagem.data());
  std::abort();
}

const std::set<std::string_view> comandos{"obter_config",       "abrir_hub",
                                          "abrir_no_navegador", "navegar_voltar",
                                          "navegar_avancar",    "navegar_recarregar",
                                          "navegar_inicio",     "atualizar_contexto",
                                          "janela_minimizar",   "janela_alternar_maximizar",
                                          "janela_esconder"};

const std::string* texto_de(const nlohmann::json& objeto, const char* campo) {
  const auto it = objeto.find(campo);
  return it != objeto.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

// What the command table says about a call from the title bar with every view present: only
// `atualizar_contexto` checks its argument, and the title bar may ask for two operations.
bool deve_aceitar(std::string_view mensagem) {
  const auto chamada = nlohmann::json::parse(mensagem, nullptr, false);
  if (!chamada.is_object()) {
    return false;
  }
  const auto* recebido = texto_de(chamada, "token");
  const auto* tipo = texto_de(chamada, "tipo");
  const auto* nome = texto_de(chamada, "nome");
  if (recebido == nullptr || tipo == nullptr || nome == nullptr || *recebido != token) {
    return false;
  }
  auto argumentos = nlohmann::json::object();
  if (const auto it = chamada.find("argumentos"); it != chamada.end() && !it->is_null()) {
    if (!it->is_object()) {
      return false;
    }
    argumentos = *it;
  }
  if (*tipo == "operacao") {
    return *nome == "janela_maximizada" || *nome == "arrastar_janela";
  }
  if (*tipo != "comando" || !comandos.contains(*nome)) {
    return false;
  }
  return *nome != "atualizar_contexto" || texto_de(argumentos, "texto") != nullptr;
}

norva::resultado<nlohmann::json> atender(std::string_view mensagem, norva::visao origem,
                                         std::string_view endereco, bool& agiu) {
  norva::teste::cenario cenario;
  cenario.falsa.enderecos[norva::visao::barra_de_titulo] = std::string{endereco};
  cenario.falsa.enderecos[norva::visao::conteudo] = std::string{endereco};
  auto resposta = norva::atender_chamada_lida(cenario.app, origem, token,
                                              nlohmann::json::parse(mensagem, nullptr, false));
  agiu = !cenario.falsa.chamadas.empty();
  return resposta;
}

void exigir_resposta_da_tabela(std::string_view mensagem) {
  bool agiu = false;
  const auto resposta = atender(mensagem, norva::visao::barra_de_titulo,
                                norva::teste::origem_por_esquema_proprio.pagina_da_barra(), agiu);
  if (resposta.ok() != deve_aceitar(mensagem)) {
    falhar(resposta.ok() ? "a porta aceitou" : "a porta recusou", mensagem);
  }
  if (!resposta.ok() && (agiu || resposta.erro().mensagem.empty())) {
    falhar("recusa que agiu ou sem texto", mensagem);
  }
  (void)atender(mensagem, norva::visao::conteudo, "https://hub.norva.com.br/", agiu);
  if (agiu) {
    falhar("uma página do hub fez a porta agir", mensagem);
  }
}

JSCValue* valor_postado(JSCContext* contexto, const std::string& texto) {
  if (JSCValue* valor = jsc_value_new_from_json(contexto, texto.c_str())) {
    return valor;
  }
  // Not JSON: the page posted a string.
  g_autofree char* valido = g_utf8_make_valid(texto.c_str(), -1);
  return jsc_value_new_string(contexto, valido);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  static JSCContext* const contexto = jsc_context_new();
  static JSCValue* const decorador = jsc_context_evaluate(contexto, decorar, -1);
  static JSCValue* const serializador = jsc_context_evaluate(contexto, serializar, -1);
  if (tamanho == 0) {
    return 0;
  }
  const int marcas = dados[0];
  const std::string texto{reinterpret_cast<const char*>(dados) + 1, tamanho - 1};  // NOLINT
  JSCValue* postado = valor_postado(contexto, texto);
  JSCValue* valor =
      jsc_value_function_call(decorador, JSC_TYPE_VALUE, postado, G_TYPE_INT, marcas, G_TYPE_NONE);
  // A value posted as it is, not as its text, is refused without being read.
  if (!jsc_value_is_string(valor) && norva::gtk::mensagem_para_texto(valor)) {
    falhar("um valor que não é texto foi lido", texto);
  }
  JSCValue* serializado = jsc_value_function_call(serializador, JSC_TYPE_VALUE, valor, G_TYPE_NONE);
  g_object_unref(valor);
  g_object_unref(postado);
  if (jsc_value_is_string(serializado)) {
    const auto mensagem = norva::gtk::mensagem_para_texto(serializado);
    g_autofree char* cru = jsc_value_to_string(serializado);
    const bool cabe = std::string_view{cru}.size() <= norva::gtk::maximo_de_bytes_da_mensagem;
    if (mensagem.has_value() != cabe) {
      falhar(mensagem ? "convertido, maior que o limite" : "não convertido", texto);
    }
    if (mensagem) {
      exigir_resposta_da_tabela(*mensagem);
    }
  }
  g_object_unref(serializado);
  // A failed call leaves nothing behind; the next message is not affected.
  const std::string seguinte = R"({"token":")" + std::string{token} +
                               R"(","tipo":"comando","nome":"obter_config","argumentos":null})";
  JSCValue* proximo = jsc_value_new_string(contexto, seguinte.c_str());
  const auto convertido = norva::gtk::mensagem_para_texto(proximo);
  g_object_unref(proximo);
  if (!convertido || !deve_aceitar(*convertido)) {
    falhar("a mensagem seguinte mudou", convertido.value_or("(nada)"));
  }
  return 0;
}
