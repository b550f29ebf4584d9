// The percent-encode sets, UTF-8 percent-encoding and percent-decoding.
#include "url/percent_encoding.h"

#include "url/characters.h"

namespace url::detail {
namespace {

// Sorts all 256 byte values into the eight encode sets at compile time, then encodes and decodes
// strings. The predicates build on one another, and build_table folds their answers into one byte
// per value, with one bit for each set. percent_encode turns its set into a mask once, so testing
// a byte, or eight together, is a look-up and an AND. percent_decode needs no table and works on
// hex digits alone.
constexpr std::uint8_t bit(encode_set set) {
  return static_cast<std::uint8_t>(1U << static_cast<unsigned>(set));
}

constexpr bool in_c0_control(unsigned c) { return c <= 0x1F || c > 0x7E; }
constexpr bool in_fragment(unsigned c) {
  return in_c0_control(c) || c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
}
// Starts from the C0 set and not from in_fragment, because "`" is encoded in a fragment but left
// alone in a query.
constexpr bool in_query(unsigned c) {
  return in_c0_control(c) || c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
}
// The apostrophe is added here only; the path, userinfo and component sets extend in_query and
// leave it as it is.
constexpr bool in_special_query(unsigned c) { return in_query(c) || c == '\''; }
constexpr bool in_path(unsigned c) {
  return in_query(c) || c == '?' || c == '^' || c == '`' || c == '{' || c == '}';
}
constexpr bool in_userinfo(unsigned c) {
  return in_path(c) || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' ||
         (c >= '[' && c <= '^') || c == '|';
}
// The range "$" to "&" takes in "%", so from this set on an existing "%20" becomes "%2520"; the
// smaller sets let it through unchanged.
constexpr bool in_component(unsigned c) {
  return in_userinfo(c) || (c >= '$' && c <= '&') || c == '+' || c == ',';
}
constexpr bool in_urlencoded(unsigned c) {
  return in_component(c) || c == '!' || (c >= '\'' && c <= ')') || c == '~';
}

constexpr std::array<std::uint8_t, 256> build_table() {
  std::array<std::uint8_t, 256> table{};
  // The counter is wider than a byte, since an 8-bit one would wrap to 0 and never reach 256.
  for (unsigned c = 0; c < 256; ++c) {
    std::uint8_t bits = 0;
    if (in_c0_control(c)) bits |= bit(encode_set::c0_control);
    if (in_fragment(c)) bits |= bit(encode_set::fragment);
    if (in_query(c)) bits |= bit(encode_set::query);
    if (in_special_query(c)) bits |= bit(encode_set::special_query);
    if (in_path(c)) bits |= bit(encode_set::path);
    if (in_userinfo(c)) bits |= bit(encode_set::userinfo);
    if (in_component(c)) bits |= bit(encode_set::component);
    if (in_urlencoded(c)) bits |= bit(encode_set::application_x_www_form_urlencoded);
    // A space, for example, is in every set but c0_control, which gives 0xFE; a letter gives 0.
    table[c] = bits;
  }
  return table;
}

}  // namespace

// constinit: parsers that run during other files' static initialisation find it filled.
constinit const std::array<std::uint8_t, 256> encode_set_table = build_table();

namespace {
// The sets that any of eight bytes belongs to; one test then clears eight clean bytes.
std::uint8_t bits_of_eight(const char* bytes) {
  const auto bits = [bytes](int k) {
    return encode_set_table[static_cast<unsigned char>(bytes[k])];
  };
  // Written out as a tree, so that the eight look-ups do not wait on one another.
  return static_cast<std::uint8_t>(((bits(0) | bits(1)) | (bits(2) | bits(3))) |
                                   ((bits(4) | bits(5)) | (bits(6) | bits(7))));
}
}  // namespace

// Appends to output and keeps what is there. input must not view output's own storage, as growing
// it may move the bytes.
void percent_encode(std::string& output, std::string_view input, encode_set set,
                    bool space_as_plus) {
  const std::uint8_t mask = bit(set);
  const std::size_t size = input.size();
  // A lower bound only: each escaped byte takes three characters, so output may still grow.
  output.reserve(output.size() + size);
  // Stretches that need no encoding are copied at once.
  std::size_t i = 0;
  for (;;) {
    const std::size_t clean_from = i;
    while (i + 8 <= size && (bits_of_eight(input.data() + i) & mask) == 0) i += 8;
    while (i < size && (encode_set_table[static_cast<unsigned char>(input[i])] & mask) == 0) ++i;
    // The stretch is empty when two bytes to encode are adjacent. It is appended before the end
    // test, so the tail is not lost.
    output.append(input.data() + clean_from, i - clean_from);
    if (i == size) return;
    const auto c = static_cast<unsigned char>(input[i]);
    if (space_as_plus && c == ' ') {
      output.push_back('+');  // a space is in every set that allows it to become "+"
    } else {
      append_percent_encoded_byte(output, c);
    }
    ++i;
  }
}

// Yields raw bytes that need not be valid UTF-8, and leaves "+" alone.
std::string percent_decode(std::string_view input) {
  std::string output;
  output.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    const auto c = static_cast<unsigned char>(input[i]);
    if (c == '%' && i + 2 < input.size()) {
      const auto high = static_cast<unsigned char>(input[i + 1]);
      const auto low = static_cast<unsigned char>(input[i + 2]);
      if (!is_ascii_hex_digit(high) || !is_ascii_hex_digit(low)) {
        // Only the "%" is copied; the next two bytes are looked at afresh, so "%%41" gives "%A".
        output.push_back('%');
        continue;
      }
      output.push_back(static_cast<char>(hex_value(high) * 16 + hex_value(low)));
      // Skips the two digits; the loop's own step passes the "%".
      i += 2;
    } else {
      output.push_back(static_cast<char>(c));
    }
  }
  return output;
}

}  // namespace url::detail
