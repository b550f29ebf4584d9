// Who may make the content view leave it, from what the layer knows of a navigation.
#include "navegacao/iniciativa.h"

namespace norva {

efeito_da_navegacao efeito_de(destino d, bool pagina_de_saida_da_sessao) {
  switch (d) {
    case destino::carregar:
      return pagina_de_saida_da_sessao ? efeito_da_navegacao::saida_da_sessao
                                       : efeito_da_navegacao::fica_na_visao;
    case destino::entrada:
      return efeito_da_navegacao::entrada;
    case destino::sistema:
      return efeito_da_navegacao::abridor_do_sistema;
    case destino::descartar:
      return efeito_da_navegacao::nada;
  }
  return efeito_da_navegacao::nada;
}

bool admitir_abertura(aberturas_recentes& recentes, std::chrono::steady_clock::time_point agora) {
  while (!recentes.instantes.empty() &&
         agora - recentes.instantes.front() >= janela_das_aberturas) {
    recentes.instantes.pop_front();
  }
  if (recentes.instantes.size() >= maximo_de_aberturas) {
    return false;
  }
  recentes.instantes.push_back(agora);
  return true;
}

namespace {

bool do_topo(const iniciativa& i) { return i.quem == iniciador::quadro_principal; }

// A new window for a sign-in address or the sign-out page asks for more than a gesture: a script
// of the page can click an element of its own, and only the user's own click on that element
// counts.
bool pode_entrar(const iniciativa& i) {
  return do_topo(i) && (i.via == via_de_navegacao::topo || i.clique_confiavel_no_elemento);
}

bool pode_abrir(const iniciativa& i) {
  return do_topo(i) &&
         (i.via == via_de_navegacao::topo || i.gesto_do_usuario || i.clique_confiavel_no_elemento);
}

}  // namespace

permissao_da_iniciativa decidir_iniciativa(const iniciativa& i, efeito_da_navegacao efeito,
                                           aberturas_recentes& recentes,
                                           std::chrono::steady_clock::time_point agora) {
  bool segue = false;
  switch (efeito) {
    case efeito_da_navegacao::fica_na_visao:
    case efeito_da_navegacao::nada:
      // The policy's own answer stands: a frame's target=_top to a hub page loads as any.
      segue = true;
      break;
    case efeito_da_navegacao::entrada:
    case efeito_da_navegacao::saida_da_sessao:
      // The sign-out page as a sign-in: a window that a script asks for may name the top
      // level's window.
      segue = pode_entrar(i);
      break;
    case efeito_da_navegacao::abridor_do_sistema:
      // The user's own clicks are as many as the user makes; anything else is counted.
      segue =
          pode_abrir(i) && (i.clique_confiavel_no_elemento || admitir_abertura(recentes, agora));
      break;
  }
  return segue ? permissao_da_iniciativa::seguir : permissao_da_iniciativa::descartar;
}

}  // namespace norva
