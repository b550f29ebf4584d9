// Every text the user can read, in one place: the window's labels, the tray's menu, the
// bridge's refusals, notifications and start-up failures. Both platform layers show these.
#pragma once

#include <string_view>

namespace norva::textos {

inline constexpr std::string_view marca = "Norva";
inline constexpr std::string_view sufixo_da_marca = " · Norva";
inline constexpr std::string_view rotulo_conectando = "Conectando à Norva…";
inline constexpr std::string_view rotulo_sem_conexao = "Norva · Sem conexão";

inline constexpr std::string_view menu_abrir = "Abrir Norva";
inline constexpr std::string_view menu_navegador = "Abrir no navegador";
inline constexpr std::string_view menu_sair = "Sair";

inline constexpr std::string_view webview_ausente = "Webview principal não encontrado";
inline constexpr std::string_view hub_invalido = "Endereço do hub inválido.";
inline constexpr std::string_view contexto_sem_objeto =
    "Argumentos de 'atualizar_contexto' devem ser um objeto.";
inline constexpr std::string_view contexto_sem_texto =
    "Argumento 'texto' ausente ou não é um texto.";
inline constexpr std::string_view operacao_nao_permitida = "Operação não permitida: ";
inline constexpr std::string_view comando_desconhecido = "Comando desconhecido: ";
inline constexpr std::string_view tipo_desconhecido = "Tipo de chamada desconhecido.";
inline constexpr std::string_view chamada_malformada = "Chamada da ponte malformada.";
inline constexpr std::string_view credencial_invalida =
    "Chamada recusada: credencial da ponte inválida.";
inline constexpr std::string_view so_paginas_do_aplicativo =
    "Chamada recusada: só as páginas do aplicativo podem usar a ponte.";
inline constexpr std::string_view erro_interno_da_chamada = "Erro interno ao atender a chamada.";
inline constexpr std::string_view origem_desconhecida = "Origem da chamada desconhecida";
inline constexpr std::string_view mensagem_invalida = "Mensagem inválida";
inline constexpr std::string_view resposta_invalida = "Resposta inválida";
inline constexpr std::string_view erro_interno = "Erro interno";

// The body of the embedded origin's answer to a path that is not one of its pages.
inline constexpr std::string_view nao_encontrado = "Não encontrado";

inline constexpr std::string_view download_concluido = "Download concluído";
inline constexpr std::string_view download_falhou = "Falha no download";
inline constexpr std::string_view abrir_pasta = "Abrir pasta";

inline constexpr std::string_view erro_ao_iniciar = "Erro ao iniciar o aplicativo Norva";
inline constexpr std::string_view erro_ao_configurar = "Erro ao configurar o aplicativo Norva";
inline constexpr std::string_view erro_ao_registrar_esquema =
    "Não foi possível registrar o esquema norva";
inline constexpr std::string_view sem_janela_principal =
    "não foi possível criar a janela principal";
inline constexpr std::string_view sem_visoes =
    "não foi possível criar as visões da janela principal";
inline constexpr std::string_view sem_bandeja = "não foi possível criar o ícone da bandeja";
inline constexpr std::string_view sem_aleatorios = "sem fonte de números aleatórios";
inline constexpr std::string_view erro_desconhecido = "erro desconhecido";
inline constexpr std::string_view nao_abriu_o_endereco = "Não foi possível abrir o endereço";

// Three start-ups that end before the views, each with its own remedy: the loader beside the
// program is not WebView2's; no runtime is installed; one is, but would not start, and its code
// goes between the two halves for support.
inline constexpr std::string_view carregador_invalido =
    "o arquivo WebView2Loader.dll da pasta do programa não é o carregador do WebView2; instale "
    "o Norva de novo.";
inline constexpr std::string_view sem_runtime =
    "o Microsoft Edge WebView2 Runtime não foi encontrado neste computador. Instale o "
    "Microsoft Edge WebView2 Runtime (https://go.microsoft.com/fwlink/p/?LinkId=2124703) e "
    "abra o Norva de novo.";
inline constexpr std::string_view runtime_nao_iniciou =
    "o Microsoft Edge WebView2 Runtime está instalado, mas não iniciou (código ";
inline constexpr std::string_view runtime_nao_iniciou_fim =
    "). Abra o Norva de novo; se o erro continuar, informe esse código ao suporte.";

}  // namespace norva::textos
