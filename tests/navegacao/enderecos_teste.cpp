// The address tests that every decision about an address rests on.
#include "enderecos.h"

#include <gtest/gtest.h>

#include <string>

#include "../apoio/por_origem.h"
#include "chaves.h"

namespace norva {
namespace {

struct caso_de_host {
  const char* nome;
  const char* host;
  bool microsoft;
  bool power_bi;
};

constexpr caso_de_host casos_de_host[] = {
    // Domain entries: the entry and every host under it.
    {"entra", "microsoftonline.com", true, false},
    {"entra_login", "login.microsoftonline.com", true, false},
    {"entra_parceiro", "login.microsoftonline-p.com", true, false},
    {"login_microsoft", "login.microsoft.com", true, false},
    {"login_microsoft_subdominio", "x.login.microsoft.com", true, false},
    {"msauth", "aadcdn.msauth.net", true, false},
    {"msftauth", "aadcdn.msftauth.net", true, false},
    {"msidentity", "msidentity.com", true, false},
    {"msauthimages", "a.b.msauthimages.net", true, false},
    // Exact entries: the entry alone.
    {"live_login", "login.live.com", true, false},
    {"live_conta", "account.live.com", true, false},
    {"windows_login", "login.windows.net", true, false},
    {"windows_sts", "sts.windows.net", true, false},
    {"registro_de_dispositivo", "enterpriseregistration.windows.net", true, false},
    {"sso_transparente", "autologon.microsoftazuread-sso.com", true, false},
    {"conta_do_diretorio", "account.activedirectory.windowsazure.com", true, false},
    {"exato_nao_cobre_subdominio", "evil.login.live.com", false, false},
    {"exato_nao_cobre_pai", "live.com", false, false},
    {"windows_net_nao", "windows.net", false, false},
    {"microsoft_com_nao", "microsoft.com", false, false},
    // Power BI.
    {"power_bi", "powerbi.com", false, true},
    {"power_bi_app", "app.powerbi.com", false, true},
    {"analysis_services", "wabi-brazil-south-redirect.analysis.windows.net", false, true},
    {"capacidade_dedicada", "x.pbidedicated.windows.net", false, true},
    {"fabric", "app.fabric.microsoft.com", false, true},
    // Look-alikes.
    {"sufixo_sem_ponto", "evilmicrosoftonline.com", false, false},
    {"entrada_como_prefixo", "microsoftonline.com.evil.example", false, false},
    {"power_bi_br", "powerbi.com.br", false, false},
    {"power_bi_sem_ponto", "fakepowerbi.com", false, false},
    {"vazio", "", false, false},
};

TEST(EnderecosDeParceiros, ListasDeMicrosoftEPowerBi) {
  for (const auto& c : casos_de_host) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(eh_host_de_login_microsoft(c.host), c.microsoft);
    EXPECT_EQ(eh_host_power_bi(c.host), c.power_bi);
  }
}

using teste::em;

struct caso_de_endereco {
  const char* nome;
  const char* endereco;  // a model for `teste::na_origem`
  em interna;
  bool origem_do_hub;
  bool host_do_hub;
  em externo;
  const char* hub = "https://hub.norva.com.br";
};

constexpr caso_de_endereco casos_de_endereco[] = {
    {"hub", "https://hub.norva.com.br/x", em::nenhuma, true, true, em::ambas},
    {"hub_porta_padrao_escrita", "https://hub.norva.com.br:443/", em::nenhuma, true, true,
     em::ambas},
    {"hub_maiusculo_com_ponto", "https://HUB.norva.com.br./", em::nenhuma, true, true, em::ambas},
    {"hub_por_http", "http://hub.norva.com.br/", em::nenhuma, false, false, em::ambas},
    {"hub_outra_porta", "https://hub.norva.com.br:444/", em::nenhuma, false, true, em::ambas},
    {"websocket_do_hub", "wss://hub.norva.com.br/", em::nenhuma, false, false, em::nenhuma},
    {"hub_local", "http://127.0.0.1:8796/", em::nenhuma, true, true, em::ambas,
     "http://127.0.0.1:8796"},
    {"hub_local_por_outro_nome", "http://localhost:8796/", em::nenhuma, false, true, em::ambas,
     "http://127.0.0.1:8796"},
    {"hub_local_outra_porta", "http://127.0.0.1:8797/", em::nenhuma, false, true, em::ambas,
     "http://127.0.0.1:8796"},
    {"localhost_com_ponto", "http://localhost.:1/", em::nenhuma, false, true, em::ambas},
    {"ipv6_loopback_https", "https://[::1]/", em::nenhuma, false, false, em::ambas},
    // The embedded pages: every address of a scheme of the layer's own, and the embedded-page
    // host over http or https on any port, user name or trailing dot; http is an external
    // scheme, which the callers only ask about once the address is not internal.
    {"pagina_inicial", "{origem}/index.html", em::ambas, false, false, em::http},
    {"pagina_inicial_com_erro", "{origem}/index.html?erro=1", em::ambas, false, false, em::http},
    {"host_em_maiusculas", "{ESQUEMA}://NORVA.LOCALHOST/", em::ambas, false, false, em::http},
    {"outro_host_do_esquema", "{esquema}://outro/", em::esquema_proprio, false, false, em::http},
    {"host_com_sufixo_no_esquema", "{esquema}://norva.localhost.evil.example/", em::esquema_proprio,
     false, false, em::http},
    {"origem_da_outra_plataforma", "{outra}/index.html", em::esquema_proprio, false, false,
     em::esquema_proprio},
    {"paginas_por_http", "http://norva.localhost:8080/?erro=1", em::ambas, false, false, em::ambas},
    {"paginas_por_https", "https://NORVA.localhost./", em::ambas, false, false, em::ambas},
    {"paginas_com_usuario", "http://user@norva.localhost/", em::ambas, false, false, em::ambas},
    {"paginas_em_maiusculas", "HTTP://NORVA.LOCALHOST/", em::ambas, false, false, em::ambas},
    {"paginas_com_ponto_final", "http://norva.localhost./", em::ambas, false, false, em::ambas},
    {"host_com_sufixo", "http://norva.localhost.evil.example/", em::nenhuma, false, false,
     em::ambas},
    {"subdominio_do_host", "http://x.norva.localhost/", em::nenhuma, false, false, em::ambas},
    {"blob_da_pagina", "blob:{origem}/0c1d", em::nenhuma, false, false, em::nenhuma},
    {"about", "about:srcdoc", em::ambas, false, false, em::nenhuma},
    {"pagina_de_erro", "chrome-error://chromewebdata/", em::ambas, false, false, em::nenhuma},
    {"mailto", "mailto:a@b.c", em::nenhuma, false, false, em::ambas},
    {"tel_maiusculo", "TEL:+55", em::nenhuma, false, false, em::ambas},
    {"file", "file:///etc/passwd", em::nenhuma, false, false, em::nenhuma},
    {"data", "data:,x", em::nenhuma, false, false, em::nenhuma},
};

class Enderecos : public teste::por_origem {};
NORVA_EM_CADA_ORIGEM(Enderecos);

TEST_P(Enderecos, PredicadosPorEndereco) {
  const auto& paginas = GetParam();
  for (const auto& c : casos_de_endereco) {
    const std::string texto = teste::na_origem(c.endereco, paginas);
    SCOPED_TRACE(std::string{c.nome} + " " + texto);
    const auto hub = url::parse(c.hub);
    const auto endereco = url::parse(texto);
    ASSERT_TRUE(hub && endereco);
    const std::string origem = chave_de_origem(*hub);
    EXPECT_EQ(eh_pagina_interna(*endereco, paginas), teste::vale(c.interna, paginas));
    EXPECT_EQ(eh_origem_do_hub(*endereco, origem), c.origem_do_hub);
    EXPECT_EQ(eh_host_do_hub(*endereco, origem), c.host_do_hub);
    EXPECT_EQ(eh_esquema_externo(*endereco), teste::vale(c.externo, paginas));
  }
}

}  // namespace
}  // namespace norva
