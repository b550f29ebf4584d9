// The ICU side of domain to ASCII, split out so that tests can hold its shortcuts to it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace url::detail {

// UTS #46 ToASCII in one call into ICU; std::nullopt when ICU reports an error that counts
// for beStrict false. `domain` is valid UTF-8.
std::optional<std::string> uts46_to_ascii_in_one_call(std::string_view domain);

// UTS #46 ToUnicode in one call into ICU, errors ignored.
std::string uts46_to_unicode_in_one_call(std::string_view domain);

// UTS #46 ToASCII for a domain of any length.
std::optional<std::string> uts46_to_ascii(std::string_view domain);

// Every step of domain to ASCII (beStrict false) through ICU, without the ASCII shortcut.
std::optional<std::string> domain_to_ascii_through_icu(std::string_view domain);

}  // namespace url::detail
