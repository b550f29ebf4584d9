// A URL parser that follows the WHATWG URL Standard (https://url.spec.whatwg.org/).
//
// The library knows nothing of the shell. Every byte sequence is acceptable input; the answer
// is a record or std::nullopt (failure). Validation errors never change the result and
// nothing is thrown across this interface.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace url {

// https://url.spec.whatwg.org/#concept-host — kept in serialised form, which is what callers
// compare: a domain (ASCII, lower-case), "1.2.3.4", "[::1]", an opaque host, or "".
enum class host_type { domain, ipv4, ipv6, opaque, empty };

struct host {
  host_type type = host_type::empty;
  std::string serialized;
};

// https://url.spec.whatwg.org/#concept-url
struct url_record {
  std::string scheme;                 // ASCII lower-case, without ":"
  std::string username;               // percent-encoded, possibly empty
  std::string password;               // percent-encoded, possibly empty
  std::optional<url::host> host;      // null (absent) is not the same as an empty host
  std::optional<std::uint16_t> port;  // absent when it is the scheme's default
  // An opaque path is one string; otherwise a list of segments.
  std::variant<std::string, std::vector<std::string>> path = std::vector<std::string>{};
  std::optional<std::string> query;     // without "?"; null is not the same as empty
  std::optional<std::string> fragment;  // without "#"; null is not the same as empty

  [[nodiscard]] bool has_opaque_path() const { return path.index() == 0; }
  [[nodiscard]] bool is_special() const;
  // https://url.spec.whatwg.org/#url-path-serializer
  [[nodiscard]] std::string serialize_path() const;
  // https://url.spec.whatwg.org/#concept-url-serializer
  [[nodiscard]] std::string href(bool exclude_fragment = false) const;
  // https://url.spec.whatwg.org/#ascii-serialization-of-an-origin ("null" for opaque origins)
  [[nodiscard]] std::string origin() const;
  // The host's serialisation, or "" when the host is null.
  [[nodiscard]] std::string host_serialized() const;
};

// The scheme's default port for the special schemes that have one.
std::optional<std::uint16_t> default_port(std::string_view scheme);
bool is_special_scheme(std::string_view scheme);

// https://url.spec.whatwg.org/#concept-basic-url-parser (no url or state override)
std::optional<url_record> parse(std::string_view input, const url_record* base = nullptr);

// https://url.spec.whatwg.org/#concept-urlencoded-parser
std::vector<std::pair<std::string, std::string>> parse_urlencoded(std::string_view input);

// https://url.spec.whatwg.org/#concept-urlencoded-serializer, for UTF-8 names and values
std::string serialize_urlencoded(const std::vector<std::pair<std::string, std::string>>& pairs);

// https://url.spec.whatwg.org/#concept-domain-to-ascii with beStrict false
std::optional<std::string> domain_to_ascii(std::string_view domain);

}  // namespace url
