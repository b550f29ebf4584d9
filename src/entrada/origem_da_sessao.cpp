// The hub address's origin as the session script sees it in a page.
#include "entrada/origem_da_sessao.h"

namespace norva {

bool eh_origem_da_sessao(const url::url_record& pagina, const url::url_record& hub) {
  return (pagina.scheme == "http" || pagina.scheme == "https") && pagina.origin() == hub.origin();
}

}  // namespace norva
