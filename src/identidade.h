// Fixed identity and addresses of the shell: nothing here is read at run time.
#pragma once

#include <string_view>

#include "textos.h"
#include "versao.h"

namespace norva::identidade {

inline constexpr std::string_view nome_do_produto = "Norva";
inline constexpr std::string_view versao = NORVA_VERSAO;
inline constexpr std::string_view identificador = "br.com.norva.app";
inline constexpr std::string_view descricao =
    "Aplicativo desktop da Norva (casca fina em volta do Norva Hub)";
inline constexpr std::string_view empresa = "Norva Tecnologia Ltda.";
inline constexpr std::string_view direitos = "© 2026 Norva Tecnologia Ltda.";
inline constexpr std::string_view esquema = "norva";

// The start-up failures' reports: building the application, and setting it up.
inline constexpr std::string_view erro_ao_iniciar = textos::erro_ao_iniciar;
inline constexpr std::string_view erro_ao_configurar = textos::erro_ao_configurar;
// A registration of the URL scheme that failed; the program runs on without it.
inline constexpr std::string_view erro_ao_registrar_esquema = textos::erro_ao_registrar_esquema;

inline constexpr std::string_view dominio_do_produto = "norva.com.br";
inline constexpr std::string_view host_do_hub_de_producao = "hub.norva.com.br";
inline constexpr std::string_view hub_de_producao = "https://hub.norva.com.br";
inline constexpr std::string_view hub_local = "http://127.0.0.1:8796";
inline constexpr int porta_do_hub_local = 8796;

// The host of the embedded pages on every platform; the scheme is the platform layer's
// (`origem_embutida`).
inline constexpr std::string_view host_das_paginas = "norva.localhost";

inline constexpr std::string_view sufixo_do_agente = " NorvaDesktop/" NORVA_VERSAO;

}  // namespace norva::identidade
