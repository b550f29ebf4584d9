// The host parser and its IPv4, IPv6 and opaque-host parts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "url/url.h"

namespace url::detail {

// https://url.spec.whatwg.org/#concept-host-parser; `input` is valid UTF-8.
std::optional<url::host> parse_host(std::string_view input, bool is_opaque);

// https://url.spec.whatwg.org/#concept-opaque-host-parser
std::optional<std::string> parse_opaque_host(std::string_view input);

// https://url.spec.whatwg.org/#ends-in-a-number-checker
bool ends_in_a_number(std::string_view input);

// https://url.spec.whatwg.org/#concept-ipv4-parser
std::optional<std::uint32_t> parse_ipv4(std::string_view input);
std::string serialize_ipv4(std::uint32_t address);

using ipv6_address = std::array<std::uint16_t, 8>;
// https://url.spec.whatwg.org/#concept-ipv6-parser
std::optional<ipv6_address> parse_ipv6(std::string_view input);
// https://url.spec.whatwg.org/#concept-ipv6-serializer (without the brackets)
std::string serialize_ipv6(const ipv6_address& address);

}  // namespace url::detail
