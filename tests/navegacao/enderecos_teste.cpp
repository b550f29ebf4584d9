// The address tests that every decision about an address rests on.
#include "enderecos.h"

#include <gtest/gtest.h>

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

struct caso_de_endereco {
  const char* nome;
  const char* endereco;
  bool interna;
  bool origem_do_hub;
  bool host_do_hub;
  bool externo;
  const char* hub = "https://hub.norva.com.br";
};

constexpr caso_de_endereco casos_de_endereco[] = {
    {"hub", "https://hub.norva.com.br/x", false, true, true, true},
    {"hub_porta_padrao_escrita", "https://hub.norva.com.br:443/", false, true, true, true},
    {"hub_maiusculo_com_ponto", "https://HUB.norva.com.br./", false, true, true, true},
    {"hub_por_http", "http://hub.norva.com.br/", false, false, false, true},
    {"hub_outra_porta", "https://hub.norva.com.br:444/", false, false, true, true},
    {"websocket_do_hub", "wss://hub.norva.com.br/", false, false, false, false},
    {"hub_local", "http://127.0.0.1:8796/", false, true, true, true, "http://127.0.0.1:8796"},
    {"hub_local_por_outro_nome", "http://localhost:8796/", false, false, true, true,
     "http://127.0.0.1:8796"},
    {"hub_local_outra_porta", "http://127.0.0.1:8797/", false, false, true, true,
     "http://127.0.0.1:8796"},
    {"localhost_com_ponto", "http://localhost.:1/", false, false, true, true},
    {"ipv6_loopback_https", "https://[::1]/", false, false, false, true},
    {"pagina_inicial", "norva-app://norva.localhost/index.html", true, false, false, false},
    {"outro_host_do_esquema", "norva-app://outro/", true, false, false, false},
    {"paginas_por_http", "http://norva.localhost:8080/?erro=1", true, false, false, true},
    {"paginas_por_https", "https://NORVA.localhost./", true, false, false, true},
    {"about", "about:srcdoc", true, false, false, false},
    {"pagina_de_erro", "chrome-error://chromewebdata/", true, false, false, false},
    {"mailto", "mailto:a@b.c", false, false, false, true},
    {"tel_maiusculo", "TEL:+55", false, false, false, true},
    {"file", "file:///etc/passwd", false, false, false, false},
    {"data", "data:,x", false, false, false, false},
};

TEST(Enderecos, PredicadosPorEndereco) {
  for (const auto& c : casos_de_endereco) {
    SCOPED_TRACE(c.nome);
    const auto hub = url::parse(c.hub);
    const auto endereco = url::parse(c.endereco);
    ASSERT_TRUE(hub && endereco);
    const std::string origem = chave_de_origem(*hub);
    EXPECT_EQ(eh_pagina_interna(*endereco), c.interna);
    EXPECT_EQ(eh_origem_do_hub(*endereco, origem), c.origem_do_hub);
    EXPECT_EQ(eh_host_do_hub(*endereco, origem), c.host_do_hub);
    EXPECT_EQ(eh_esquema_externo(*endereco), c.externo);
  }
}

}  // namespace
}  // namespace norva
