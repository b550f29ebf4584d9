// The host parser: IPv6 literals, opaque hosts, and domains with their IPv4 forms.
#include "url/characters.h"
#include "url/host_parser.h"
#include "url/percent_encoding.h"
#include "url/trace.h"
#include "url/utf8.h"

namespace url::detail {

std::optional<std::string> parse_opaque_host(std::string_view input) {
  // 1. Forbidden host code points fail; 2.-3. other odd code points are only reported.
  for (std::size_t i = 0; i < input.size(); ++i) {
    const auto c = static_cast<unsigned char>(input[i]);
    if (is_forbidden_host_code_point(c)) {
      URL_VALIDATION_ERROR("host-invalid-code-point");
      return std::nullopt;
    }
    if (c == '%' &&
        (i + 2 >= input.size() || !is_ascii_hex_digit(static_cast<unsigned char>(input[i + 1])) ||
         !is_ascii_hex_digit(static_cast<unsigned char>(input[i + 2])))) {
      URL_VALIDATION_ERROR("invalid-URL-unit");
    }
  }
  // 4.
  std::string output;
  output.reserve(input.size());
  percent_encode(output, input, encode_set::c0_control);
  return output;
}

std::optional<url::host> parse_host(std::string_view input, bool is_opaque) {
  // 1. An IPv6 literal.
  if (!input.empty() && input.front() == '[') {
    if (input.back() != ']' || input.size() < 2) {
      URL_VALIDATION_ERROR("IPv6-unclosed");
      return std::nullopt;
    }
    const auto address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) {
      URL_VALIDATION_ERROR("IPv6-invalid");
      return std::nullopt;
    }
    return url::host{host_type::ipv6, "[" + serialize_ipv6(*address) + "]"};
  }
  // 2. Hosts of non-special URLs stay opaque.
  if (is_opaque) {
    auto opaque = parse_opaque_host(input);
    if (!opaque) return std::nullopt;
    return url::host{opaque->empty() ? host_type::empty : host_type::opaque, std::move(*opaque)};
  }
  // 3.-4. Percent-decode, then UTF-8 decode without BOM (ill-formed bytes become U+FFFD).
  // Without a "%" both decodings leave the (already valid UTF-8) input as it is.
  std::string domain;
  if (input.find('%') != std::string_view::npos) {
    const std::string decoded = percent_decode(input);
    domain.reserve(decoded.size());
    append_utf8_with_replacement(domain, decoded);
    input = domain;
  }
  // 5.-6. Domain to ASCII, which also refuses forbidden domain code points.
  auto ascii_domain = domain_to_ascii(input);
  if (!ascii_domain) return std::nullopt;
  // 7. A domain that ends in a number must be an IPv4 address.
  if (ends_in_a_number(*ascii_domain)) {
    const auto ipv4 = parse_ipv4(*ascii_domain);
    if (!ipv4) return std::nullopt;
    return url::host{host_type::ipv4, serialize_ipv4(*ipv4)};
  }
  // 8.
  return url::host{host_type::domain, std::move(*ascii_domain)};
}

}  // namespace url::detail
