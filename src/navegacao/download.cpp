// The download decision for a response: an attachment, or a type the view cannot show.
#include "navegacao/download.h"

#include <cstddef>

namespace norva {

namespace {

bool eh_espaco(char c) { return c == ' ' || c == '\t'; }

char minuscula(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool iguais_sem_caixa(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (minuscula(a[i]) != minuscula(b[i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool eh_anexo(std::string_view content_disposition) {
  std::string_view tipo = content_disposition.substr(0, content_disposition.find(';'));
  while (!tipo.empty() && eh_espaco(tipo.front())) {
    tipo.remove_prefix(1);
  }
  while (!tipo.empty() && eh_espaco(tipo.back())) {
    tipo.remove_suffix(1);
  }
  // A header that names only parameters ("filename=x") still asks for a file.
  return !tipo.empty() && !iguais_sem_caixa(tipo, "inline");
}

bool deve_baixar(int status, bool tipo_exibivel, std::string_view content_disposition) {
  if (status == 204 || status == 205) {
    return false;
  }
  return !tipo_exibivel || eh_anexo(content_disposition);
}

}  // namespace norva
