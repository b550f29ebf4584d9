// The user's default application per content type, as the user's mimeapps.list records it.
#pragma once

#include <string>
#include <string_view>

namespace norva::gtk {

enum class situacao_do_padrao {
  ja_e_o_padrao,  // nothing to write
  alterado,       // `texto` holds the new file
  ilegivel,       // not a key file: it must not be overwritten
};

struct padrao_no_mimeapps {
  situacao_do_padrao situacao = situacao_do_padrao::ilegivel;
  std::string texto;
};

// `texto` (empty for a missing file) with `aplicativo` as the default of `tipo`, first among
// its added associations and no longer among its removed ones, as GIO records a default;
// every other group, key and comment is kept.
padrao_no_mimeapps definir_padrao(std::string_view texto, std::string_view tipo,
                                  std::string_view aplicativo);

}  // namespace norva::gtk
