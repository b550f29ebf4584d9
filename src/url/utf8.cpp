// UTF-8 decoding with replacement, as the WHATWG Encoding Standard's "UTF-8 decode" does it.
#include "url/utf8.h"

namespace url::detail {
namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// Length of the well-formed sequence at `i`, or 0 with `*bad` set to the length of the
// maximal subpart that has to become one U+FFFD.
std::size_t sequence_length(std::string_view s, std::size_t i, std::size_t* bad) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  std::size_t needed = 0;
  unsigned char lower = 0x80;
  unsigned char upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;
  } else {
    *bad = 1;
    return 0;
  }
  for (std::size_t k = 1; k <= needed; ++k) {
    if (i + k >= s.size() || byte(i + k) < lower || byte(i + k) > upper) {
      *bad = k;
      return 0;
    }
    lower = 0x80;
    upper = 0xBF;
  }
  return needed + 1;
}

}  // namespace

std::size_t valid_utf8_prefix(std::string_view input) {
  std::size_t i = 0;
  while (i < input.size()) {
    if (static_cast<unsigned char>(input[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t bad = 0;
    const std::size_t length = sequence_length(input, i, &bad);
    if (length == 0) return i;
    i += length;
  }
  return i;
}

void append_utf8_with_replacement(std::string& output, std::string_view input) {
  std::size_t i = 0;
  while (i < input.size()) {
    const std::size_t good = valid_utf8_prefix(input.substr(i));
    output.append(input.substr(i, good));
    i += good;
    if (i == input.size()) break;
    std::size_t bad = 0;
    sequence_length(input, i, &bad);
    output.append(replacement_character);
    i += bad;
  }
}

}  // namespace url::detail
