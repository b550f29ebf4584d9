// The context label of an address, the hub path table and the window title made from a label.
#include "navegacao/rotulo.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "chaves.h"
#include "enderecos.h"
#include "hosts.h"
#include "identidade.h"

namespace norva {

namespace {

struct rotulo_de_caminho {
  std::string_view caminho;
  std::string_view rotulo;
};

// Exact paths only: a page one segment deeper inside a module is just "Norva Hub".
constexpr rotulo_de_caminho rotulos_de_caminho[] = {
    {"/entrar", "Entrar · Norva"},
    {"/app/entrar", "Entrar · Norva"},
    {"/auth/retorno", "Autenticando · Norva"},
    {"/downloads", "Downloads · Norva"},
    {"/app/instalador", "Downloads · Norva"},
    {"/hub/equipe", "Equipe & RLS · Norva"},
    {"/hub/modulo/bi", "Norva BI"},
    {"/hub/modulo/ia", "Norva IA"},
    {"/hub/modulo/frete", "Norva Frete"},
    {"/hub/modulo/obras", "Norva Obras"},
    {"/hub/modulo/confere", "Norva Confere"},
    {"/hub/modulo/conecta", "Norva Conecta"},
    {"/hub/modulo/rotinas", "Norva Rotinas"},
    {"/hub/modulo/cadastro", "Norva Cadastro"},
    {"/hub/modulo/fechamento", "Norva Fechamento"},
    {"/hub/modulo/patrimonio", "Norva · Patrimônio & Frota"},
};

struct rotulo_de_host {
  std::string_view host;
  std::string_view rotulo;
};

constexpr std::string_view host_do_bi = "bi.norva.com.br";

// The hub's production host is labelled by path and so is not in this table.
constexpr rotulo_de_host rotulos_de_host[] = {
    {"norva.com.br", "Site · Norva"},
    {"www.norva.com.br", "Site · Norva"},
    {host_do_bi, "Norva BI · Pedrunca"},
    {"ia.norva.com.br", "Norva IA"},
    {"frete.norva.com.br", "Norva Frete"},
    {"obras.norva.com.br", "Norva Obras"},
    {"painel.norva.com.br", "Painel Master · Norva"},
    {"confere.norva.com.br", "Norva Confere"},
    {"conecta.norva.com.br", "Norva Conecta"},
    {"rotinas.norva.com.br", "Norva Rotinas"},
    {"tavel.bi.norva.com.br", "Norva BI · Tavel"},
    {"cadastro.norva.com.br", "Norva Cadastro"},
    {"fechamento.norva.com.br", "Norva Fechamento"},
    {"patrimonio.norva.com.br", "Norva · Patrimônio & Frota"},
};

struct rotulo_de_porta {
  std::uint16_t porta;
  std::string_view rotulo;
};

// The ports of the module sites' development servers on the loopback host.
constexpr rotulo_de_porta rotulos_de_porta[] = {
    {3000, "Site · Norva"},          {3004, "Norva · Patrimônio & Frota"},
    {3005, "Norva Obras"},           {3008, "Norva BI · Local"},
    {3009, "Norva Frete"},           {3010, "Norva Confere"},
    {8765, "Norva BI · Local"},      {8791, "Norva BI · Local"},
    {8792, "Painel Master · Norva"}, {8793, "Norva BI · Local"},
    {8794, "Norva Conecta"},         {8795, "Norva Fechamento"},
};

constexpr std::string_view rotulo_do_hub = "Norva Hub";
constexpr std::string_view rotulo_generico = "Norva";

template <class Linha, class Chave>
const Linha* procurar(std::span<const Linha> tabela, Chave chave, Chave Linha::*campo) {
  const auto encontrada =
      std::ranges::find_if(tabela, [&](const Linha& linha) { return linha.*campo == chave; });
  return encontrada == tabela.end() ? nullptr : &*encontrada;
}

// Rules for a page with a host, after the internal pages and the hub's own origin.
std::string_view rotulo_do_host(const url::url_record& endereco, std::string_view host) {
  if (eh_host_de_loopback(host) && endereco.port) {
    if (const auto* linha = procurar<rotulo_de_porta, std::uint16_t>(
            rotulos_de_porta, *endereco.port, &rotulo_de_porta::porta)) {
      return linha->rotulo;
    }
  }
  if (host == identidade::host_do_hub_de_producao) {
    return rotulo_do_caminho(endereco.serialize_path());
  }
  if (const auto* linha = procurar<rotulo_de_host, std::string_view>(rotulos_de_host, host,
                                                                     &rotulo_de_host::host)) {
    return linha->rotulo;
  }
  if (eh_subdominio(host, host_do_bi)) {
    return "Norva BI";
  }
  if (eh_host_de_login_microsoft(host)) {
    return "Entrar · Microsoft";
  }
  if (eh_host_power_bi(host)) {
    return "Norva BI · Power BI";
  }
  return rotulo_generico;
}

}  // namespace

std::string rotulo_da_pagina(const url::url_record& endereco, std::string_view origem_do_hub,
                             const origem_embutida& paginas) {
  if (eh_pagina_interna(endereco, paginas)) {
    const bool com_erro = endereco.query && endereco.query->find("erro=1") != std::string::npos;
    return std::string{com_erro ? rotulo_sem_conexao : rotulo_conectando};
  }
  if (eh_origem_do_hub(endereco, origem_do_hub)) {
    return std::string{rotulo_do_caminho(endereco.serialize_path())};
  }
  const auto host = chave_de_host(endereco);
  if (!host) {
    return std::string{rotulo_generico};
  }
  return std::string{rotulo_do_host(endereco, *host)};
}

std::string_view rotulo_do_caminho(std::string_view caminho) {
  while (caminho.ends_with('/')) {
    caminho.remove_suffix(1);
  }
  if (caminho.starts_with("/entrar/")) {
    return "Entrar · Norva";
  }
  const auto* linha = procurar<rotulo_de_caminho, std::string_view>(rotulos_de_caminho, caminho,
                                                                    &rotulo_de_caminho::caminho);
  return linha ? linha->rotulo : rotulo_do_hub;
}

std::string titulo_da_janela(std::string_view rotulo) {
  std::string titulo{rotulo};
  if (rotulo.find(marca) == std::string_view::npos) {
    titulo += sufixo_da_marca;
  }
  return titulo;
}

}  // namespace norva
