// The start page's configuration script: the same hub address as the bridge command, the
// footer tag of each system, and a literal that no address can break out of.
#include <gtest/gtest.h>

#include <string>

#include "../apoio/plataforma_falsa.h"
#include "comandos/configuracao_da_pagina.h"
#include "comandos/despachante.h"

namespace norva {
namespace {

using nlohmann::json;
using teste::cenario;

constexpr std::string_view inicio_do_literal =
    "Object.defineProperty(window,\"__NORVA_CONFIG__\",{value:Object.freeze(";
constexpr std::string_view fim_do_literal =
    "),writable:false,configurable:false,enumerable:false});";

// The object that the script hands the page, read back from its literal; null when the script
// is not the expected frame around exactly one JSON value.
json literal_do_script(const std::string& script) {
  if (!script.starts_with(inicio_do_literal) || !script.ends_with(fim_do_literal)) {
    return nullptr;
  }
  const auto literal = script.substr(
      inicio_do_literal.size(), script.size() - inicio_do_literal.size() - fim_do_literal.size());
  return json::parse(literal, nullptr, false);
}

TEST(ConfiguracaoDaPagina, LevaOHubDoComandoEARodapeDoSistema) {
  struct caso {
    const char* nome;
    const char* hub;
    sistema_da_casca sistema;
    const char* rodape;
  };
  const caso casos[] = {
      {"linux_hub_local", "http://127.0.0.1:8796", sistema_da_casca::gnu_linux, "DESKTOP · LINUX"},
      {"windows_hub_com_caminho", "https://hub.norva.com.br/base", sistema_da_casca::windows,
       "DESKTOP · WINDOWS"},
      // The state holds whatever it was given; the literal must still carry it unchanged.
      {"aspas_e_fim_de_script", "https://hub.norva.com.br/\"});alert(1);//</script>",
       sistema_da_casca::gnu_linux, "DESKTOP · LINUX"},
      {"barra_invertida_e_separadores", "https://hub.norva.com.br/a\\\u2028\u2029\n\x01",
       sistema_da_casca::windows, "DESKTOP · WINDOWS"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    cenario c{caso.hub};
    c.estado.codigo_pendente.definir("abc");
    const auto script = script_de_configuracao(c.estado, caso.sistema);
    const json lido = literal_do_script(script);
    ASSERT_TRUE(lido.is_object()) << script;
    EXPECT_EQ(lido, (json{{"hub_url", caso.hub}, {"rodape", caso.rodape}}));
    EXPECT_EQ(lido, configuracao_da_pagina_inicial(c.estado, caso.sistema));
    // The address is the one the bridge command answers with; the pending code is not in it,
    // since it changes after the page has loaded.
    EXPECT_EQ(lido["hub_url"],
              despachar(c.app, "obter_config", json::object())->valor()["hub_url"]);
    EXPECT_FALSE(lido.contains("tem_codigo_pendente"));
    // One statement: nothing of the address ends up outside the literal.
    EXPECT_EQ(script.find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace norva
