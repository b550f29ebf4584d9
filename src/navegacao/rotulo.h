// The context label that names what the content view shows, and the window title it makes.
#pragma once

#include <string>
#include <string_view>

#include "origem_embutida.h"
#include "textos.h"
#include "url/url.h"

namespace norva {

std::string rotulo_da_pagina(const url::url_record& endereco, std::string_view origem_do_hub,
                             const origem_embutida& paginas);
std::string_view rotulo_do_caminho(std::string_view caminho);
// The label itself when it names Norva, otherwise the label followed by " · Norva".
std::string titulo_da_janela(std::string_view rotulo);

// The labels of the start page, connecting and in its error state, and the brand's suffix.
inline constexpr std::string_view rotulo_conectando = textos::rotulo_conectando;
inline constexpr std::string_view rotulo_sem_conexao = textos::rotulo_sem_conexao;
inline constexpr std::string_view sufixo_da_marca = textos::sufixo_da_marca;
inline constexpr std::string_view marca = textos::marca;

}  // namespace norva
