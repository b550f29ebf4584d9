// The name a download is saved under: made safe, then the first one not yet taken.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace norva {

// The last path component, without control characters, surrounding spaces or leading dots,
// cut to fit a file name; "download" when nothing is left.
std::string nome_seguro(std::string_view sugerido);

// "relatorio.pdf" for 0, "relatorio (1).pdf" for 1, "relatorio (2).pdf" for 2, ...
std::string nome_numerado(std::string_view nome, int numero);

enum class tentativa_de_criar { criado, ja_existe, falhou };

// Tries the numbered names in order until `criar` makes one (exclusively, so two downloads
// never share a file); nullopt when creating fails for another reason or all are taken.
std::optional<std::string> criar_com_nome_livre(
    std::string_view nome, const std::function<tentativa_de_criar(const std::string&)>& criar,
    int tentativas = 1000);

}  // namespace norva
