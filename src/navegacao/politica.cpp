// The content view's navigation and new-window hooks: what stays, what leaves, what is dropped.
#include "navegacao/politica.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "chaves.h"
#include "enderecos.h"
#include "entrada/link_de_entrada.h"
#include "identidade.h"

namespace norva {

namespace {

// Microsoft sign-in and Power BI pages may show in the shell, but only over https.
bool eh_pagina_de_parceiro(const url::url_record& endereco) {
  if (endereco.scheme != "https") {
    return false;
  }
  const auto host = chave_de_host(endereco);
  return host && (eh_host_de_login_microsoft(*host) || eh_host_power_bi(*host));
}

// A blob's path names the origin that created it; only hub and Power BI pages may load theirs.
bool eh_blob_permitido(const url::url_record& endereco, std::string_view origem_do_hub) {
  const auto criador = url::parse(endereco.serialize_path());
  if (!criador) {
    return false;
  }
  if (eh_host_do_hub(*criador, origem_do_hub)) {
    return true;
  }
  const auto host = chave_de_host(*criador);
  return criador->scheme == "https" && host && eh_host_power_bi(*host);
}

bool pode_carregar(const url::url_record& endereco, std::string_view origem_do_hub,
                   const origem_embutida& paginas) {
  if (eh_pagina_interna(endereco, paginas) || endereco.scheme == "data") {
    return true;
  }
  if (endereco.scheme == "blob") {
    return eh_blob_permitido(endereco, origem_do_hub);
  }
  return eh_host_do_hub(endereco, origem_do_hub) || eh_pagina_de_parceiro(endereco);
}

void entregar_a_entrada(const aplicativo& app, const url::url_record& endereco) {
  receber_link_de_entrada(app, std::vector<std::string>{endereco.href()});
}

bool eh_campo_de_anexo(std::string_view campo) {
  // The field's name as the form decoding reads it: percent-escapes and '+' undone.
  const auto pares = url::parse_urlencoded(campo.substr(0, campo.find('=')));
  std::string nome = pares.empty() ? std::string{} : pares.front().first;
  std::ranges::transform(nome, nome.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return nome == "attach" || nome == "attachment";
}

}  // namespace

std::string endereco_para_o_sistema(const url::url_record& endereco) {
  if (endereco.scheme != "mailto" || !endereco.query) {
    return endereco.href();
  }
  std::string consulta;
  std::string_view resto = *endereco.query;
  while (true) {
    const auto fim = resto.find('&');
    const std::string_view campo = resto.substr(0, fim);
    if (!campo.empty() && !eh_campo_de_anexo(campo)) {
      consulta += consulta.empty() ? "" : "&";
      consulta += campo;
    }
    if (fim == std::string_view::npos) {
      break;
    }
    resto.remove_prefix(fim + 1);
  }
  url::url_record sem_anexos = endereco;
  if (consulta.empty()) {
    sem_anexos.query.reset();
  } else {
    sem_anexos.query = std::move(consulta);
  }
  return sem_anexos.href();
}

destino decidir_navegacao(std::string_view origem_do_hub, const origem_embutida& paginas,
                          const url::url_record& endereco) {
  if (endereco.scheme == identidade::esquema) {
    return destino::entrada;
  }
  // What passes for the embedded pages without being them would show a local program's page as
  // ours, and the system's browser has no business with it either.
  if (paginas.eh_imitacao(endereco)) {
    return destino::descartar;
  }
  if (pode_carregar(endereco, origem_do_hub, paginas)) {
    return destino::carregar;
  }
  return eh_esquema_externo(endereco) ? destino::sistema : destino::descartar;
}

bool ao_navegar(const gancho_de_conteudo& gancho, std::string_view texto) {
  const auto endereco = url::parse(texto);
  if (!endereco) {
    return false;
  }
  switch (
      decidir_navegacao(gancho.origem_do_hub, gancho.app.sistema.origem_das_paginas, *endereco)) {
    case destino::carregar:
      return true;
    case destino::entrada:
      entregar_a_entrada(gancho.app, *endereco);
      return false;
    case destino::sistema:
      // The opener's failure is not the page's concern: the navigation stays cancelled.
      static_cast<void>(gancho.app.sistema.abrir_no_sistema(endereco_para_o_sistema(*endereco)));
      return false;
    case destino::descartar:
      return false;
  }
  return false;
}

bool sai_da_janela_avulsa(std::string_view texto) {
  const auto endereco = url::parse(texto);
  return endereco && (endereco->scheme == "mailto" || endereco->scheme == "tel" ||
                      endereco->scheme == identidade::esquema);
}

bool ao_navegar_na_janela_avulsa(const gancho_de_conteudo& gancho, std::string_view texto) {
  return !sai_da_janela_avulsa(texto) || ao_navegar(gancho, texto);
}

decisao_de_janela ao_pedir_janela(const gancho_de_conteudo& gancho, std::string_view texto) {
  const auto endereco = url::parse(texto);
  if (!endereco) {
    return decisao_de_janela::negar;
  }
  const auto& sistema = gancho.app.sistema;
  if (endereco->scheme == identidade::esquema) {
    entregar_a_entrada(gancho.app, *endereco);
    return decisao_de_janela::negar;
  }
  if (eh_pagina_interna(*endereco, sistema.origem_das_paginas)) {
    return decisao_de_janela::negar;
  }
  // A hub page opens in the content view itself, never in a window of its own.
  if (eh_host_do_hub(*endereco, gancho.origem_do_hub)) {
    if (sistema.tem_visao(visao::conteudo)) {
      static_cast<void>(sistema.navegar(visao::conteudo, endereco->href()));
    }
    return decisao_de_janela::negar;
  }
  if (eh_pagina_de_parceiro(*endereco)) {
    return decisao_de_janela::permitir;
  }
  if (eh_esquema_externo(*endereco)) {
    static_cast<void>(sistema.abrir_no_sistema(endereco_para_o_sistema(*endereco)));
  }
  return decisao_de_janela::negar;
}

}  // namespace norva
