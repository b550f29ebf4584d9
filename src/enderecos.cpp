// The pure address tests: embedded pages, the hub's hosts, external schemes, Microsoft and Power
// BI.
#include "enderecos.h"

#include <algorithm>
#include <array>

#include "chaves.h"
#include "hosts.h"
#include "identidade.h"

namespace norva {

namespace {

// A domain entry matches itself and every host under it.
constexpr std::array<std::string_view, 7> dominios_de_login_microsoft{
    "microsoftonline.com", "microsoftonline-p.com", "login.microsoft.com", "msauth.net",
    "msftauth.net",        "msidentity.com",        "msauthimages.net",
};

// An exact entry matches only itself: their parent domains host far more than sign-in.
constexpr std::array<std::string_view, 7> hosts_de_login_microsoft{
    "login.live.com",
    "account.live.com",
    "login.windows.net",
    "sts.windows.net",
    "enterpriseregistration.windows.net",
    "autologon.microsoftazuread-sso.com",
    "account.activedirectory.windowsazure.com",
};

constexpr std::array<std::string_view, 4> dominios_power_bi{
    "powerbi.com",
    "analysis.windows.net",
    "pbidedicated.windows.net",
    "fabric.microsoft.com",
};

bool eh_web(const url::url_record& endereco) {
  return endereco.scheme == "http" || endereco.scheme == "https";
}

template <std::size_t n>
bool em_algum_dominio(std::string_view host, const std::array<std::string_view, n>& dominios) {
  return std::ranges::any_of(
      dominios, [host](std::string_view dominio) { return esta_no_dominio(host, dominio); });
}

}  // namespace

bool eh_pagina_interna(const url::url_record& endereco, const origem_embutida& paginas) {
  if (endereco.scheme == "chrome-error" || paginas.eh_esquema_proprio(endereco.scheme) ||
      endereco.scheme == "about") {
    return true;
  }
  return eh_web(endereco) && chave_de_host(endereco) == identidade::host_das_paginas;
}

bool eh_origem_do_hub(const url::url_record& endereco, std::string_view origem_do_hub) {
  return eh_web(endereco) && chave_de_origem(endereco) == origem_do_hub;
}

bool eh_host_do_hub(const url::url_record& endereco, std::string_view origem_do_hub) {
  if (eh_origem_do_hub(endereco, origem_do_hub)) {
    return true;
  }
  const auto host = chave_de_host(endereco);
  if (!host) {
    return false;
  }
  if (endereco.scheme == "http") {
    return eh_host_de_loopback(*host);
  }
  if (endereco.scheme == "https") {
    return esta_no_dominio(*host, identidade::dominio_do_produto) || eh_host_de_loopback(*host);
  }
  return false;
}

bool eh_esquema_externo(const url::url_record& endereco) {
  return eh_web(endereco) || endereco.scheme == "mailto" || endereco.scheme == "tel";
}

bool eh_host_de_login_microsoft(std::string_view host) {
  return em_algum_dominio(host, dominios_de_login_microsoft) ||
         std::ranges::find(hosts_de_login_microsoft, host) != hosts_de_login_microsoft.end();
}

bool eh_host_power_bi(std::string_view host) { return em_algum_dominio(host, dominios_power_bi); }

}  // namespace norva
