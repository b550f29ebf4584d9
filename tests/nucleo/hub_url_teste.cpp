// Hub address forms and the config.json reader, over a file reader without trust checks:
// what each platform's reader refuses is tested with that platform's layer.
#include "hub_url.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "pasta_temporaria.h"

namespace norva {
namespace {

using teste::pasta_temporaria;
using namespace std::string_literals;

std::optional<std::string> ler_config(const std::filesystem::path& arquivo) {
  return norva::ler_config(arquivo, teste::ler_arquivo_comum);
}

struct caso_de_endereco {
  const char* nome;
  std::string_view candidato;
  std::optional<std::string_view> esperado;
};

const caso_de_endereco casos_normalizar[] = {
    {"local_com_barras_e_espacos", "  http://127.0.0.1:8796///  ", "http://127.0.0.1:8796"},
    // Found by fuzzing: the slashes hid a space, and the first answer was not in hub form.
    {"espaco_antes_das_barras_finais", "http://127.0.0.1/x5: /", "http://127.0.0.1/x5:"},
    {"barras_e_espacos_alternados", "https://hub.norva.com.br/ / /", "https://hub.norva.com.br"},
    {"localhost_em_maiusculas_fica", "http://LOCALHOST:3000", "http://LOCALHOST:3000"},
    {"https_com_caminho_fica", "https://Hub.Exemplo.com.br/Portal/",
     "https://Hub.Exemplo.com.br/Portal"},
    {"https_com_porta", "https://hub.norva.com.br:8443", "https://hub.norva.com.br:8443"},
    {"esquema_em_maiusculas_fica", "HTTPS://hub.norva.com.br", "HTTPS://hub.norva.com.br"},
    {"espacos_unicode_nas_pontas", "\xC2\xA0\thttps://hub.norva.com.br/\xE3\x80\x80",
     "https://hub.norva.com.br"},
    {"localhost_sem_porta", "http://localhost", "http://localhost"},
    {"loopback_ipv6", "http://[::1]:8796", std::nullopt},
    {"http_em_outro_host", "http://hub.norva.com.br", std::nullopt},
    {"http_em_sufixo_de_loopback", "http://127.0.0.1.exemplo.net", std::nullopt},
    {"http_em_localhost_com_ponto", "http://localhost.", std::nullopt},
    {"http_com_localhost_como_usuario", "http://localhost@exemplo.net", std::nullopt},
    {"ftp", "ftp://hub.norva.com.br", std::nullopt},
    {"ws_no_loopback", "ws://127.0.0.1:8796", std::nullopt},
    {"file", "file:///etc/config", std::nullopt},
    {"sem_host", "mailto:suporte@norva.com.br", std::nullopt},
    {"barra_sozinha", "/", std::nullopt},
    {"vazio", "", std::nullopt},
    {"so_espacos", " \t\n", std::nullopt},
    {"relativo", "hub.norva.com.br", std::nullopt},
    {"nao_analisa", "https://", std::nullopt},
    {"com_consulta", "https://hub.norva.com.br/?x=1", std::nullopt},
    {"com_consulta_vazia", "https://hub.norva.com.br?", std::nullopt},
    {"com_fragmento", "https://hub.norva.com.br#inicio", std::nullopt},
    {"barra_antes_da_consulta", "http://127.0.0.1:8796?a=/", std::nullopt},
    // A name with its trailing dot is another origin than the pages and the hub's cookies know.
    {"ponto_final_no_nome", "https://hub.norva.com.br.", std::nullopt},
    {"ponto_final_com_porta_e_caminho", "https://hub.norva.com.br.:8443/portal/", std::nullopt},
    {"ponto_final_em_maiusculas", "HTTPS://HUB.NORVA.COM.BR./", std::nullopt},
    {"ponto_final_escapado", "https://hub.norva.com.br%2E", std::nullopt},
    {"ponto_final_ideografico", "https://hub.norva.com.br\xE3\x80\x82", std::nullopt},
    {"ponto_final_em_localhost_https", "https://localhost.", std::nullopt},
    {"so_um_ponto", "https://.", std::nullopt},
    // The parser drops an IPv4 address's trailing dot: the engine reaches the same address.
    {"ponto_final_no_loopback_ipv4", "http://127.0.0.1.:8796", "http://127.0.0.1.:8796"},
    {"ponto_no_meio_fica", "https://hub.norva.com.br/a.", "https://hub.norva.com.br/a."},
};

TEST(NormalizarHubUrl, AceitaSoHttpsOuHttpNoLoopbackComoEscrito) {
  for (const auto& c : casos_normalizar) {
    SCOPED_TRACE(c.nome);
    const auto obtido = normalizar_hub_url(c.candidato);
    if (c.esperado) {
      ASSERT_TRUE(obtido.has_value());
      EXPECT_EQ(*obtido, *c.esperado);
      // What comes out is in hub form itself.
      EXPECT_EQ(normalizar_hub_url(*obtido), obtido);
    } else {
      EXPECT_EQ(obtido, std::nullopt) << *obtido;
    }
  }
}

struct caso_de_config {
  const char* nome;
  std::string conteudo;
  std::optional<std::string_view> esperado;
};

const caso_de_config casos_config[] = {
    {"hub_url", R"({"hub_url": "https://hub.exemplo.com.br/"})", "https://hub.exemplo.com.br"},
    {"hubUrl", R"({"hubUrl": "http://localhost:8796"})", "http://localhost:8796"},
    {"espacos_em_volta", " \r\n\t{\"hub_url\":\"http://127.0.0.1:9\"} \t\r\n ",
     "http://127.0.0.1:9"},
    {"outras_chaves_ignoradas",
     R"({"tema": [1, {"x": null}], "hub_url": "https://a.exemplo", "z": {"hubUrl": 5}})",
     "https://a.exemplo"},
    {"escapes_json", R"({"hub_url": "https:\/\/hub.norva.com.br\u002f"})",
     "https://hub.norva.com.br"},
    {"as_duas_chaves", R"({"hub_url": "https://a.exemplo", "hubUrl": "https://b.exemplo"})",
     std::nullopt},
    {"hub_url_duas_vezes", R"({"hub_url": "https://a.exemplo", "hub_url": "https://b.exemplo"})",
     std::nullopt},
    {"hubUrl_duas_vezes", R"({"hubUrl": "https://a.exemplo", "hubUrl": "https://a.exemplo"})",
     std::nullopt},
    {"nulo_depois_repetido", R"({"hub_url": null, "hubUrl": "https://a.exemplo"})", std::nullopt},
    {"nulo", R"({"hub_url": null})", std::nullopt},
    {"sem_a_chave", R"({"outra": "https://a.exemplo"})", std::nullopt},
    {"objeto_vazio", "{}", std::nullopt},
    {"numero", R"({"hub_url": 8796})", std::nullopt},
    {"booleano", R"({"hub_url": true})", std::nullopt},
    {"lista", R"({"hub_url": ["https://a.exemplo"]})", std::nullopt},
    {"objeto", R"({"hub_url": {"x": "https://a.exemplo"}})", std::nullopt},
    {"endereco_recusado", R"({"hub_url": "ftp://a.exemplo"})", std::nullopt},
    {"texto_depois", R"({"hub_url": "https://a.exemplo"} x)", std::nullopt},
    {"segundo_objeto_depois", R"({"hub_url": "https://a.exemplo"}{})", std::nullopt},
    {"form_feed_depois", "{\"hub_url\": \"https://a.exemplo\"}\f", std::nullopt},
    {"nbsp_depois", "{\"hub_url\": \"https://a.exemplo\"}\xC2\xA0", std::nullopt},
    {"nul_depois", "{\"hub_url\": \"https://a.exemplo\"}\0"s, std::nullopt},
    {"lixo_depois_de_nul", "{\"hub_url\": \"https://a.exemplo\"}\0{\"hub_url\": 1}"s, std::nullopt},
    {"marca_de_ordem", "\xEF\xBB\xBF{\"hub_url\": \"https://a.exemplo\"}", std::nullopt},
    {"utf8_invalido_no_valor", "{\"hub_url\": \"https://a.exemplo/\xFF\"}", std::nullopt},
    {"utf8_longo_demais", "{\"x\": \"\xC0\xAF\", \"hub_url\": \"https://a.exemplo\"}",
     std::nullopt},
    {"surrogate_em_utf8", "{\"x\": \"\xED\xA0\x80\", \"hub_url\": \"https://a.exemplo\"}",
     std::nullopt},
    {"json_quebrado", R"({"hub_url": "https://a.exemplo")", std::nullopt},
    {"comentario", "{/* x */ \"hub_url\": \"https://a.exemplo\"}", std::nullopt},
    {"lista_no_topo", R"(["https://a.exemplo"])", std::nullopt},
    {"texto_no_topo", R"("https://a.exemplo")", std::nullopt},
    {"nulo_no_topo", "null", std::nullopt},
    {"vazio", "", std::nullopt},
};

TEST(LerConfig, LeSoUmObjetoBemFormadoComAChaveUmaVez) {
  pasta_temporaria pasta;
  for (const auto& c : casos_config) {
    SCOPED_TRACE(c.nome);
    const auto arquivo = pasta.escrever("config.json", c.conteudo);
    const auto obtido = ler_config(arquivo);
    if (c.esperado) {
      ASSERT_TRUE(obtido.has_value());
      EXPECT_EQ(*obtido, *c.esperado);
    } else {
      EXPECT_EQ(obtido, std::nullopt) << *obtido;
    }
  }
}

}  // namespace
}  // namespace norva
