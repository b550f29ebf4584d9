// The percent-encode sets, UTF-8 percent-encoding and percent-decoding.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace url::detail {

// https://url.spec.whatwg.org/#percent-encoded-bytes — each set contains the one before it,
// except that special_query and path both extend query.
enum class encode_set : std::uint8_t {
  c0_control,
  fragment,
  query,
  special_query,
  path,
  userinfo,
  component,
  application_x_www_form_urlencoded,
};

// One bit per set for each byte; a byte >= 0x80 belongs to every set.
extern const std::array<std::uint8_t, 256> encode_set_table;

inline bool in_encode_set(unsigned char c, encode_set set) {
  return ((static_cast<unsigned>(encode_set_table[c]) >> static_cast<unsigned>(set)) & 1U) != 0;
}

inline void append_percent_encoded_byte(std::string& output, unsigned char c) {
  static constexpr char hex[] = "0123456789ABCDEF";
  output.push_back('%');
  output.push_back(hex[c >> 4]);
  output.push_back(hex[c & 0xF]);
}

// UTF-8 percent-encodes one byte of a code point's UTF-8 form. Encoding the bytes one by one
// gives the same text as encoding the whole code point.
inline void percent_encode_byte(std::string& output, unsigned char c, encode_set set) {
  if (in_encode_set(c, set)) {
    append_percent_encoded_byte(output, c);
  } else {
    output.push_back(static_cast<char>(c));
  }
}

// https://url.spec.whatwg.org/#string-percent-encode-after-encoding, for UTF-8 input.
void percent_encode(std::string& output, std::string_view input, encode_set set,
                    bool space_as_plus = false);

// https://url.spec.whatwg.org/#percent-decode
std::string percent_decode(std::string_view input);

}  // namespace url::detail
