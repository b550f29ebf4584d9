// Turns the content view's engine events into the navigation and page-load hooks' calls.
#include "navegacao/eventos_do_conteudo.h"

#include <utility>

#include "navegacao/carga.h"
#include "url/url.h"

namespace norva {

namespace {

bool eh_web_para_o_sistema(const gancho_de_conteudo& gancho, std::string_view endereco) {
  const auto registro = url::parse(endereco);
  return registro && (registro->scheme == "http" || registro->scheme == "https") &&
         decidir_navegacao(gancho.origem_do_hub, *registro) == destino::sistema;
}

}  // namespace

veredito ao_decidir_acao(const gancho_de_conteudo& gancho, seguimento_de_carga& carga,
                         std::string endereco) {
  if (eh_web_para_o_sistema(gancho, endereco)) {
    adiar_navegacao(carga, std::move(endereco));
    return veredito::usar;
  }
  if (ao_navegar(gancho, endereco)) {
    liberar_navegacao(carga, std::move(endereco));
    return veredito::usar;
  }
  return veredito::ignorar;
}

std::optional<veredito> ao_decidir_resposta(const gancho_de_conteudo& gancho,
                                            seguimento_de_carga& carga, std::string_view endereco,
                                            bool quadro_principal) {
  if (!eh_web_para_o_sistema(gancho, endereco)) {
    return std::nullopt;
  }
  resolver_adiada(carga, endereco);
  if (!quadro_principal) {
    return veredito::usar;
  }
  ao_navegar(gancho, endereco);
  return veredito::ignorar;
}

void ao_iniciar_carga(const gancho_de_conteudo& gancho, seguimento_de_carga& carga,
                      std::string_view endereco_da_visao) {
  if (auto endereco = endereco_do_inicio(carga, endereco_da_visao)) {
    ao_carregar_pagina(gancho, visao::conteudo, *endereco, fase_de_carga::iniciada);
  }
}

void ao_terminar_carga(const gancho_de_conteudo& gancho, seguimento_de_carga& carga,
                       std::string_view endereco_confirmado) {
  if (auto endereco = endereco_do_fim(carga, endereco_confirmado)) {
    ao_carregar_pagina(gancho, visao::conteudo, *endereco, fase_de_carga::terminada);
  }
}

void ao_falhar_carga(const gancho_de_conteudo& gancho, seguimento_de_carga& carga,
                     tipo_de_falha tipo, std::string_view endereco) {
  if (auto para_o_sistema = registrar_falha(carga, tipo, endereco)) {
    ao_navegar(gancho, *para_o_sistema);
  }
}

}  // namespace norva
