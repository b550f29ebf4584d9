// Who started a navigation, from the frames' announcements.
#include "navegacao/anuncios.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

namespace norva {

namespace {

std::optional<tipo_de_anuncio> tipo_de(std::string_view nome) {
  if (nome == "link") {
    return tipo_de_anuncio::link;
  }
  if (nome == "formulario") {
    return tipo_de_anuncio::formulario;
  }
  if (nome == "ativacao") {
    return tipo_de_anuncio::ativacao;
  }
  return std::nullopt;
}

std::optional<alvo_do_anuncio> alvo_de(std::string_view nome) {
  if (nome == "topo") {
    return alvo_do_anuncio::topo;
  }
  if (nome == "nova_janela") {
    return alvo_do_anuncio::nova_janela;
  }
  return std::nullopt;
}

bool vale(const anuncio_recebido& r, std::chrono::milliseconds validade, instante agora) {
  return agora >= r.quando && agora - r.quando < validade;
}

}  // namespace

std::optional<anuncio_de_quadro> ler_anuncio(std::string_view texto) {
  const auto j = nlohmann::json::parse(texto, nullptr, false);
  if (!j.is_object()) {
    return std::nullopt;
  }
  const auto campo = [&j](const char* nome) -> const nlohmann::json* {
    const auto achado = j.find(nome);
    return achado == j.end() ? nullptr : &*achado;
  };
  const auto* tipo = campo("tipo");
  const auto* do_topo = campo("topo");
  const auto* confiavel = campo("confiavel");
  if (tipo == nullptr || !tipo->is_string() || do_topo == nullptr || !do_topo->is_boolean() ||
      confiavel == nullptr || !confiavel->is_boolean()) {
    return std::nullopt;
  }
  const auto t = tipo_de(tipo->get_ref<const std::string&>());
  if (!t) {
    return std::nullopt;
  }
  anuncio_de_quadro a{*t, alvo_do_anuncio::topo, {}, do_topo->get<bool>(), confiavel->get<bool>()};
  if (*t == tipo_de_anuncio::ativacao) {
    return a;
  }
  const auto* alvo = campo("alvo");
  const auto* endereco = campo("endereco");
  if (alvo == nullptr || !alvo->is_string() || endereco == nullptr || !endereco->is_string() ||
      endereco->get_ref<const std::string&>().empty()) {
    return std::nullopt;
  }
  const auto al = alvo_de(alvo->get_ref<const std::string&>());
  if (!al) {
    return std::nullopt;
  }
  a.alvo = *al;
  a.endereco = endereco->get<std::string>();
  return a;
}

void anotar_anuncio(anuncios_dos_quadros& a, anuncio_de_quadro anuncio, instante agora) {
  if (anuncio.tipo == tipo_de_anuncio::ativacao) {
    // Only the user's own input gives a gesture.
    if (anuncio.confiavel) {
      a.ultima_ativacao = anuncio_recebido{std::move(anuncio), agora};
    }
    return;
  }
  while (!a.recentes.empty() && !vale(a.recentes.front(), validade_do_anuncio, agora)) {
    a.recentes.pop_front();
  }
  if (a.recentes.size() >= maximo_de_anuncios) {
    a.recentes.pop_front();
  }
  a.recentes.push_back({std::move(anuncio), agora});
}

iniciativa_apurada apurar_iniciativa(anuncios_dos_quadros& a, const acao_vista& acao,
                                     instante agora) {
  iniciativa_apurada apurada;
  const bool para_o_topo = acao.via == via_de_navegacao::topo || acao.quadro_mirou_o_topo;
  apurada.i.via = para_o_topo ? via_de_navegacao::topo : via_de_navegacao::nova_janela;
  apurada.i.gesto_do_usuario = acao.gesto_do_usuario;
  const auto alvo = para_o_topo ? alvo_do_anuncio::topo : alvo_do_anuncio::nova_janela;
  // The newest first: a repeated click belongs to the later navigation.
  const auto achado = std::find_if(a.recentes.rbegin(), a.recentes.rend(), [&](const auto& r) {
    return r.anuncio.alvo == alvo && r.anuncio.endereco == acao.endereco &&
           vale(r, validade_do_anuncio, agora);
  });
  if (achado != a.recentes.rend()) {
    const anuncio_de_quadro anuncio = achado->anuncio;
    a.recentes.erase(std::next(achado).base());
    // The engine's own word that a frame aimed at the top level outweighs the frame's.
    const bool do_topo = anuncio.do_topo && !acao.quadro_mirou_o_topo;
    apurada.i.quem = do_topo ? iniciador::quadro_principal : iniciador::subquadro;
    apurada.i.clique_confiavel_no_elemento =
        do_topo && anuncio.confiavel && anuncio.tipo == tipo_de_anuncio::link;
    apurada.vai_ao_topo = para_o_topo;
    return apurada;
  }
  if (acao.quadro_mirou_o_topo) {
    apurada.i.quem = iniciador::subquadro;
    apurada.vai_ao_topo = true;
    return apurada;
  }
  // A gesture that came from the user's input in a frame is that frame's.
  const bool gesto_de_quadro = acao.gesto_do_usuario && a.ultima_ativacao &&
                               vale(*a.ultima_ativacao, validade_da_ativacao, agora) &&
                               !a.ultima_ativacao->anuncio.do_topo;
  apurada.i.quem = gesto_de_quadro ? iniciador::subquadro : iniciador::quadro_principal;
  return apurada;
}

}  // namespace norva
