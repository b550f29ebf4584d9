// Where a saved file came from, in the extended attributes that the Linux browsers set.
#pragma once

#include <string>
#include <string_view>

namespace norva::gtk {

// Records `origem` (the file's address) in user.xdg.origin.url and `referencia` (the page that
// led to it), when not empty, in user.xdg.referrer.url, each as `procedencia_do_endereco`
// writes it. A file system without user attributes, or an address that is not a web one,
// leaves the file as it is.
void marcar_procedencia(const std::string& arquivo, std::string_view origem,
                        std::string_view referencia);

}  // namespace norva::gtk
