// The origin under which the platform layer serves the embedded pages. The scheme is the
// layer's (a scheme of its own where the engine lets it register one, http where the engine
// serves them under the http origin), so the rules take this record from the platform; the
// host is the same on every platform.
#pragma once

#include <string>
#include <string_view>

#include "url/url.h"

namespace norva {

struct origem_embutida {
  // "http", or a lower-case scheme of the webview layer's own; empty matches nothing.
  std::string_view esquema;

  // "<scheme>://norva.localhost", and the pages under it.
  [[nodiscard]] std::string origem() const;
  [[nodiscard]] std::string pagina(std::string_view caminho) const;
  [[nodiscard]] std::string pagina_inicial() const;
  [[nodiscard]] std::string pagina_inicial_com_erro() const;
  [[nodiscard]] std::string pagina_da_barra() const;

  // Exactly this origin: its scheme and host, no user name, password or port (a default
  // port is no port), any path, query or fragment. Only its pages are served and answered
  // by the bridge.
  [[nodiscard]] bool contem(const url::url_record& endereco) const;
  // The same on the text, which must parse.
  [[nodiscard]] bool contem(std::string_view endereco) const;

  // An address that passes for this origin without being it: the pages' host (in any letter
  // case, with trailing dots) over http, https or the origin's scheme with another scheme, a
  // port or a user name; or any other address of a scheme of the layer's own. Chromium takes
  // every *.localhost name for the loopback, where any local program could answer as the
  // pages; nothing of the layer answers these.
  [[nodiscard]] bool eh_imitacao(const url::url_record& endereco) const;

  // The origin's scheme when it is one of the layer's own: every address under it, whatever
  // its host, is the layer's. http and https never are, since web pages share them.
  [[nodiscard]] bool eh_esquema_proprio(std::string_view esquema_do_endereco) const;
};

}  // namespace norva
