// Fuzzes the URL parser: no crash, and parsing a parsed address's href gives the same href.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "url/url.h"

namespace {

void exigir_estavel(const url::url_record& endereco) {
  const std::string href = endereco.href();
  const auto de_novo = url::parse(href);
  if (!de_novo || de_novo->href() != href) {
    std::fprintf(stderr, "href instável: %s\n", href.c_str());
    std::abort();
  }
  (void)endereco.origin();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  // The reinterpretation is the point: any bytes are a candidate address.
  const std::string_view entrada{reinterpret_cast<const char*>(dados), tamanho};  // NOLINT
  if (const auto endereco = url::parse(entrada)) {
    exigir_estavel(*endereco);
  }
  static const auto base = url::parse("https://hub.norva.com.br/hub/modulo/bi?x=1#y");
  if (const auto relativo = url::parse(entrada, &*base)) {
    exigir_estavel(*relativo);
  }
  (void)url::parse_urlencoded(entrada);
  return 0;
}
