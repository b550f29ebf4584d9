// UTF-8 decoding with replacement, as the WHATWG Encoding Standard's "UTF-8 decode" does it.
#pragma once

#include <string>
#include <string_view>

namespace url::detail {

// Appends `input` to `output` with every ill-formed sequence replaced by U+FFFD, one per
// maximal subpart, so the result is valid UTF-8 whatever bytes came in.
void append_utf8_with_replacement(std::string& output, std::string_view input);

// The length of the longest valid UTF-8 prefix of `input`.
std::size_t valid_utf8_prefix(std::string_view input);

}  // namespace url::detail
