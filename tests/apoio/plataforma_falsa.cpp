// The recording test double of the platform seam.
#include "plataforma_falsa.h"

#include <cstdio>
#include <utility>

namespace norva::teste {

namespace {

std::string numero(double valor) {
  char texto[32];
  std::snprintf(texto, sizeof texto, "%g", valor);
  return texto;
}

}  // namespace

std::string na_origem(std::string_view modelo, const origem_embutida& paginas) {
  std::string esquema_maiusculo{paginas.esquema};
  for (char& c : esquema_maiusculo) {
    c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  const auto& outra = paginas.esquema == origens_das_paginas[0].esquema ? origens_das_paginas[1]
                                                                        : origens_das_paginas[0];
  const std::pair<std::string_view, std::string> trocas[] = {
      {"{origem}", paginas.origem()},
      {"{outra}", outra.origem()},
      {"{esquema}", std::string{paginas.esquema}},
      {"{ESQUEMA}", esquema_maiusculo},
  };
  std::string endereco{modelo};
  for (const auto& [marca, valor] : trocas) {
    for (auto pos = endereco.find(marca); pos != std::string::npos;
         pos = endereco.find(marca, pos + valor.size())) {
      endereco.replace(pos, marca.size(), valor);
    }
  }
  return endereco;
}

plataforma_falsa::plataforma_falsa(origem_embutida paginas) {
  plataforma.origem_das_paginas = paginas;
  auto registrar = [this](std::string linha) { chamadas.push_back(std::move(linha)); };
  auto falhou = [this](const char* nome) { return falhas.count(nome) > 0; };
  auto com_visao = [](const char* nome, visao v) {
    return std::string{nome} + " " + std::string{rotulo_da_visao(v)};
  };

  plataforma.tem_visao = [this](visao v) { return visoes.count(v) > 0; };
  plataforma.endereco_atual = [this, falhou](visao v) -> std::optional<std::string> {
    if (falhou("endereco_atual") || visoes.count(v) == 0) {
      return std::nullopt;
    }
    const auto encontrado = enderecos.find(v);
    return encontrado == enderecos.end() ? std::nullopt : encontrado->second;
  };
  plataforma.navegar = [=, this](visao v, std::string_view endereco) -> feito {
    registrar(com_visao("navegar", v) + " " + std::string{endereco});
    if (falhou("navegar")) {
      return falha{mensagem_de_falha};
    }
    return sucesso();
  };
  plataforma.executar_script = [=, this](visao v, std::string_view script) -> feito {
    registrar(com_visao("executar_script", v) + " " + std::string{script});
    if (falhou("executar_script")) {
      return falha{mensagem_de_falha};
    }
    return sucesso();
  };
  plataforma.executar_script_isolado = [=, this](visao v, std::string_view script) -> feito {
    registrar(com_visao("executar_script_isolado", v) + " " + std::string{script});
    if (falhou("executar_script_isolado")) {
      return falha{mensagem_de_falha};
    }
    return sucesso();
  };
  plataforma.mover_visao = [=](visao v, double x, double y) {
    registrar(com_visao("mover_visao", v) + " " + numero(x) + " " + numero(y));
  };
  plataforma.redimensionar_visao = [=](visao v, double largura, double altura) {
    registrar(com_visao("redimensionar_visao", v) + " " + numero(largura) + " " + numero(altura));
  };
  plataforma.limpar_dados_de_navegacao = [=](visao v) {
    registrar(com_visao("limpar_dados_de_navegacao", v));
  };

  plataforma.tem_janela = [this] { return janela; };
  plataforma.fator_de_escala = [this, falhou]() -> std::optional<double> {
    return falhou("fator_de_escala") ? std::nullopt : escala;
  };
  plataforma.tamanho_interno = [this, falhou]() -> std::optional<tamanho_fisico> {
    return falhou("tamanho_interno") ? std::nullopt : tamanho;
  };
  plataforma.esta_maximizada = [this, falhou]() -> std::optional<bool> {
    return falhou("esta_maximizada") ? std::nullopt : maximizada;
  };
  plataforma.minimizar = [=] { registrar("minimizar"); };
  plataforma.desminimizar = [=] { registrar("desminimizar"); };
  plataforma.maximizar = [=, this] {
    registrar("maximizar");
    if (!falhou("maximizar")) {
      maximizada = true;
    }
  };
  plataforma.desmaximizar = [=, this] {
    registrar("desmaximizar");
    if (!falhou("desmaximizar")) {
      maximizada = false;
    }
  };
  plataforma.mostrar = [=] { registrar("mostrar"); };
  plataforma.esconder = [=] { registrar("esconder"); };
  plataforma.focar = [=] { registrar("focar"); };
  plataforma.definir_titulo = [=](std::string_view titulo) {
    registrar("definir_titulo " + std::string{titulo});
  };
  plataforma.iniciar_arraste = [=] { registrar("iniciar_arraste"); };

  plataforma.transmitir = [=](std::string_view evento, std::string_view carga) {
    registrar("transmitir " + std::string{evento} + " " + std::string{carga});
  };
  plataforma.abrir_no_sistema = [=, this](std::string_view endereco) -> feito {
    registrar("abrir_no_sistema " + std::string{endereco});
    if (falhou("abrir_no_sistema")) {
      return falha{mensagem_de_falha};
    }
    return sucesso();
  };
  plataforma.salvar_estado_da_janela = [=] { registrar("salvar_estado_da_janela"); };
  plataforma.encerrar_laco = [=, this](int codigo) {
    registrar("encerrar_laco " + std::to_string(codigo));
    return laco_encerra && !falhou("encerrar_laco");
  };
  plataforma.terminar_processo = [=](int codigo) {
    registrar("terminar_processo " + std::to_string(codigo));
  };
  plataforma.tem_bandeja = [this] { return bandeja; };
  plataforma.em_navegacao = [this](visao v) { return navegando.count(v) != 0; };
}

std::vector<std::string> plataforma_falsa::chamadas_de(const std::string& prefixo) const {
  std::vector<std::string> encontradas;
  for (const auto& linha : chamadas) {
    if (linha.rfind(prefixo, 0) == 0) {
      encontradas.push_back(linha);
    }
  }
  return encontradas;
}

}  // namespace norva::teste
