// Turns the content view's engine events into the navigation and page-load hooks' calls.
#include "navegacao/eventos_do_conteudo.h"

#include <algorithm>
#include <utility>

#include "navegacao/carga.h"
#include "url/url.h"

namespace norva {

namespace {

bool eh_web(const url::url_record& endereco) {
  return endereco.scheme == "http" || endereco.scheme == "https";
}

}  // namespace

bool sai_da_visao(const gancho_de_conteudo& gancho, std::string_view endereco) {
  const auto registro = url::parse(endereco);
  if (!registro) {
    return false;
  }
  const auto para =
      decidir_navegacao(gancho.origem_do_hub, gancho.app.sistema.origem_das_paginas, *registro);
  if (para == destino::entrada) {
    return true;
  }
  return para == destino::sistema &&
         (eh_web(*registro) ||
          std::ranges::find(esquemas_sem_rede, registro->scheme) != esquemas_sem_rede.end());
}

veredito ao_decidir_acao(const gancho_de_conteudo& gancho, seguimento_de_carga& carga,
                         std::string endereco, bool redirecionamento) {
  if (redirecionamento && adiar_redirecionamento(carga, endereco)) {
    return veredito::usar;
  }
  if (sai_da_visao(gancho, endereco)) {
    adiar_navegacao(carga, std::move(endereco));
    return veredito::usar;
  }
  if (ao_navegar(gancho, endereco)) {
    liberar_navegacao(carga, std::move(endereco));
    return veredito::usar;
  }
  return veredito::ignorar;
}

std::optional<resposta_adiada> ao_decidir_resposta(seguimento_de_carga& carga,
                                                   std::string_view endereco,
                                                   bool quadro_principal) {
  auto adiada = resolver_adiada(carga, endereco);
  if (!adiada) {
    return std::nullopt;
  }
  if (!quadro_principal) {
    const auto registro = url::parse(endereco);
    return resposta_adiada{registro && eh_web(*registro) ? veredito::usar : veredito::ignorar,
                           std::nullopt};
  }
  return resposta_adiada{veredito::ignorar, std::move(adiada->origem)};
}

void entregar_adiada(const gancho_de_conteudo& gancho, std::string_view endereco) {
  static_cast<void>(ao_navegar(gancho, endereco));
}

void ao_iniciar_carga(const gancho_de_conteudo& gancho, seguimento_de_carga& carga,
                      std::string_view endereco_da_visao) {
  if (auto endereco = endereco_do_inicio(carga, endereco_da_visao)) {
    ao_carregar_pagina(gancho, visao::conteudo, *endereco, fase_de_carga::iniciada);
  }
}

void ao_confirmar_carga(seguimento_de_carga& carga) { confirmar_documento(carga); }

void ao_terminar_carga(const gancho_de_conteudo& gancho, seguimento_de_carga& carga,
                       std::string_view endereco_confirmado) {
  const bool restaurar = fim_restaura_rotulo(carga);
  if (auto endereco = endereco_do_fim(carga, endereco_confirmado)) {
    ao_carregar_pagina(gancho, visao::conteudo, *endereco, fase_de_carga::terminada);
  } else if (restaurar) {
    // The label that Started gave the load that never came.
    ao_carregar_pagina(gancho, visao::conteudo, endereco_confirmado, fase_de_carga::iniciada);
  }
}

void ao_falhar_carga(const gancho_de_conteudo& gancho, seguimento_de_carga& carga,
                     tipo_de_falha tipo, std::string_view endereco) {
  if (auto para_o_sistema = registrar_falha(carga, tipo, endereco)) {
    static_cast<void>(ao_navegar(gancho, *para_o_sistema));
  }
}

}  // namespace norva
