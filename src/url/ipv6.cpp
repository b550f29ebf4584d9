// IPv6 addresses: the IPv6 parser and its compressed serialisation.
#include <string>

#include "url/characters.h"
#include "url/host_parser.h"
#include "url/trace.h"

namespace url::detail {
namespace {

// The dotted IPv4 tail of an IPv6 address, steps 6.5.4 to 6.5.6 of the IPv6 parser; writes
// two pieces from `piece_index` on, or fails.
bool parse_ipv4_tail(std::string_view input, std::size_t pointer, ipv6_address& address,
                     std::size_t piece_index) {
  const auto at = [&](std::size_t i) -> unsigned char {
    return i < input.size() ? static_cast<unsigned char>(input[i]) : 0;
  };
  int numbers_seen = 0;
  // 5. Until the end.
  while (pointer < input.size()) {
    // 5.1.-5.2. After the first number, one "." separates each of four.
    int ipv4_piece = -1;
    if (numbers_seen > 0) {
      if (at(pointer) != '.' || numbers_seen >= 4) return false;
      ++pointer;
    }
    // 5.3. A number must follow.
    if (!is_ascii_digit(at(pointer))) return false;
    // 5.4. Decimal, no leading zero, at most 255.
    while (is_ascii_digit(at(pointer))) {
      const int number = at(pointer) - '0';
      if (ipv4_piece == -1) {
        ipv4_piece = number;
      } else if (ipv4_piece == 0) {
        return false;
      } else {
        ipv4_piece = ipv4_piece * 10 + number;
      }
      if (ipv4_piece > 255) return false;
      ++pointer;
    }
    // 5.5.-5.7. Two numbers per piece.
    address[piece_index] = static_cast<std::uint16_t>(address[piece_index] * 0x100 + ipv4_piece);
    ++numbers_seen;
    if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
  }
  // 6. Exactly four numbers.
  return numbers_seen == 4;
}

// Steps 6.3-6.4: up to four hex digits from `pointer` into `value`; returns how many.
std::size_t read_hex_digits(std::string_view input, std::size_t pointer, unsigned& value) {
  std::size_t length = 0;
  while (length < 4 && pointer + length < input.size() &&
         is_ascii_hex_digit(static_cast<unsigned char>(input[pointer + length]))) {
    value = value * 0x10 +
            static_cast<unsigned>(hex_value(static_cast<unsigned char>(input[pointer + length])));
    ++length;
  }
  return length;
}

// Step 7: the pieces written after "::" move to the end of the address.
void move_pieces_after_compression(ipv6_address& address, std::size_t compress,
                                   std::size_t piece_index) {
  std::size_t swaps = piece_index - compress;
  piece_index = 7;
  while (piece_index != 0 && swaps > 0) {
    std::swap(address[piece_index], address[compress + swaps - 1]);
    --piece_index;
    --swaps;
  }
}

}  // namespace

std::optional<ipv6_address> parse_ipv6(std::string_view input) {
  const auto at = [&](std::size_t i) -> unsigned char {
    return i < input.size() ? static_cast<unsigned char>(input[i]) : 0;
  };
  // 1.-4. All zero, no compression yet.
  ipv6_address address{};
  std::size_t piece_index = 0;
  std::optional<std::size_t> compress;
  std::size_t pointer = 0;
  // 5. A leading "::".
  if (at(pointer) == ':') {
    if (at(pointer + 1) != ':') return std::nullopt;
    pointer += 2;
    compress = ++piece_index;
  }
  // 6. Pieces until the end.
  while (pointer < input.size()) {
    // 6.1. Too many pieces.
    if (piece_index == 8) return std::nullopt;
    // 6.2. A second "::" is not allowed.
    if (at(pointer) == ':') {
      if (compress) return std::nullopt;
      ++pointer;
      compress = ++piece_index;
      continue;
    }
    // 6.3.-6.4. Up to four hex digits.
    unsigned value = 0;
    const std::size_t length = read_hex_digits(input, pointer, value);
    pointer += length;
    // 6.5. An IPv4 tail fills the last two pieces.
    if (at(pointer) == '.') {
      if (length == 0) return std::nullopt;
      pointer -= length;
      if (piece_index > 6) return std::nullopt;
      if (!parse_ipv4_tail(input, pointer, address, piece_index)) return std::nullopt;
      piece_index += 2;
      break;
    }
    // 6.6.-6.7. A ":" must be followed by more; anything else ends the address badly.
    if (at(pointer) == ':') {
      ++pointer;
      if (pointer >= input.size()) return std::nullopt;
    } else if (pointer < input.size()) {
      return std::nullopt;
    }
    // 6.8.-6.9.
    address[piece_index++] = static_cast<std::uint16_t>(value);
  }
  // 7. Move the pieces after "::" to the end.
  if (compress) {
    move_pieces_after_compression(address, *compress, piece_index);
  } else if (piece_index != 8) {
    // 8. Without "::" all eight pieces are needed.
    return std::nullopt;
  }
  return address;
}

std::string serialize_ipv6(const ipv6_address& address) {
  // 2. The first longest run of two or more zero pieces is compressed.
  std::optional<std::size_t> compress;
  std::size_t best_length = 1;
  for (std::size_t i = 0; i < 8;) {
    std::size_t end = i;
    while (end < 8 && address[end] == 0) ++end;
    if (end - i > best_length) {
      compress = i;
      best_length = end - i;
    }
    i = end == i ? i + 1 : end;
  }
  // 3.-4.
  std::string output;
  output.reserve(41);
  static constexpr char hex[] = "0123456789abcdef";
  bool ignore0 = false;
  for (std::size_t i = 0; i < 8; ++i) {
    if (ignore0 && address[i] == 0) continue;
    ignore0 = false;
    if (compress == i) {
      output += i == 0 ? "::" : ":";
      ignore0 = true;
      continue;
    }
    bool leading = true;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const unsigned digit = (static_cast<unsigned>(address[i]) >> shift) & 0xFU;
      if (leading && digit == 0 && shift != 0) continue;
      leading = false;
      output.push_back(hex[digit]);
    }
    if (i != 7) output.push_back(':');
  }
  return output;
}

}  // namespace url::detail
