// What the content view does with each address it is about to load or open in a new window.
#pragma once

#include <string>
#include <string_view>

#include "estado.h"
#include "url/url.h"

namespace norva {

// The hooks of the content view hold the application and their own copy of the hub origin key.
struct gancho_de_conteudo {
  aplicativo app;
  std::string origem_do_hub;
};

// Where an address goes, decided without side effects, so that the platform layer can ask
// before it commits to a navigation.
enum class destino {
  carregar,   // stays in the view
  entrada,    // a `norva:` address: the sign-in hand-off
  sistema,    // the user's default handler
  descartar,  // nothing happens
};

destino decidir_navegacao(std::string_view origem_do_hub, const origem_embutida& paginas,
                          const url::url_record& endereco);

// What the system opener is given for an address that goes out: the address itself, but a
// `mailto:` one without its `attach` and `attachment` fields (any letter case, percent-encoded
// or not), which mail programs would honour by attaching a local file that a page named.
std::string endereco_para_o_sistema(const url::url_record& endereco);

// True lets the navigation proceed; false cancels it (after handing the address on).
bool ao_navegar(const gancho_de_conteudo& gancho, std::string_view texto);

// A navigation inside a popup that the new-window hook allowed: web addresses stay in it;
// mail, telephone and sign-in addresses go where the content view would send them. True lets
// it proceed.
bool ao_navegar_na_janela_avulsa(const gancho_de_conteudo& gancho, std::string_view texto);

// Whether a popup's navigation to this address is one that leaves it (and so is decided only
// once the engine says it is the popup's top level's, never a frame's).
bool sai_da_janela_avulsa(std::string_view texto);

enum class decisao_de_janela { permitir, negar };

decisao_de_janela ao_pedir_janela(const gancho_de_conteudo& gancho, std::string_view texto);

}  // namespace norva
