// Which addresses the title bar view may load.
#include "navegacao/barra.h"

#include "url/url.h"

namespace norva {

bool barra_aceita_navegacao(const origem_embutida& paginas, std::string_view endereco) {
  const auto registro = url::parse(endereco);
  return registro && paginas.contem(*registro) &&
         registro->href(/*exclude_fragment=*/true) == paginas.pagina_da_barra();
}

}  // namespace norva
