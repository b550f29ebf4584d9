// The shell state record and its locked slots.
#include "estado.h"

#include <utility>

#include "chaves.h"
#include "url/url.h"

namespace norva {

void texto_protegido::definir(std::string valor) {
  const std::lock_guard trava{trava_};
  valor_ = std::move(valor);
}

std::optional<std::string> texto_protegido::tomar() {
  const std::lock_guard trava{trava_};
  return std::exchange(valor_, std::nullopt);
}

std::optional<std::string> texto_protegido::ler() const {
  const std::lock_guard trava{trava_};
  return valor_;
}

bool texto_protegido::tem_valor() const {
  const std::lock_guard trava{trava_};
  return valor_.has_value();
}

bool texto_protegido::comparar_e_substituir(std::string_view valor) {
  const std::lock_guard trava{trava_};
  if (valor_ == valor) {
    return true;
  }
  valor_ = std::string{valor};
  return false;
}

namespace {

// A resolved hub address always parses; anything else is a broken invariant.
std::string origem_de(const std::optional<url::url_record>& hub) {
  return hub ? chave_de_origem(*hub) : std::string{};
}

}  // namespace

EstadoApp::EstadoApp(std::string endereco_do_hub)
    : hub_url(std::move(endereco_do_hub)),
      hub(url::parse(hub_url)),
      origem_do_hub(origem_de(hub)) {}

std::string_view rotulo_da_visao(visao v) {
  switch (v) {
    case visao::barra_de_titulo:
      return "titlebar";
    case visao::conteudo:
      return "content";
  }
  return "content";
}

}  // namespace norva
