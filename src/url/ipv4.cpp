// IPv4 addresses: the ends-in-a-number checker, the IPv4 number parser, parser and serialiser.
#include <cstdint>
#include <string>

#include "url/characters.h"
#include "url/host_parser.h"
#include "url/trace.h"

namespace url::detail {
namespace {

// Anything past this cannot be an IPv4 address; saturating here keeps huge digit strings
// from overflowing while still failing them.
constexpr std::uint64_t too_large = std::uint64_t{1} << 40;

struct ipv4_number {
  std::uint64_t value;
  bool validation_error;
};

bool is_radix_digit(unsigned char c, int radix) {
  if (radix == 10) return is_ascii_digit(c);
  if (radix == 8) return c >= '0' && c <= '7';
  return is_ascii_hex_digit(c);
}

// https://url.spec.whatwg.org/#ipv4-number-parser
std::optional<ipv4_number> parse_ipv4_number(std::string_view input) {
  // 1. An empty part is not a number.
  if (input.empty()) return std::nullopt;
  // 2.-4. Pick the radix from the prefix.
  bool validation_error = false;
  int radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    validation_error = true;
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    validation_error = true;
    input.remove_prefix(1);
    radix = 8;
  }
  // 5. "0x" alone is zero.
  if (input.empty()) return ipv4_number{0, true};
  // 6.-8. Every code point must be a digit of the radix.
  std::uint64_t value = 0;
  for (const char ch : input) {
    const auto c = static_cast<unsigned char>(ch);
    if (!is_radix_digit(c, radix)) return std::nullopt;
    value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(hex_value(c));
    if (value > too_large) value = too_large;
  }
  return ipv4_number{value, validation_error};
}

}  // namespace

bool ends_in_a_number(std::string_view input) {
  // 1.-2. Split on "." and drop one trailing empty part.
  if (!input.empty() && input.back() == '.') {
    if (input.size() == 1) return false;
    input.remove_suffix(1);
  }
  // 3. The last part.
  const std::size_t dot = input.rfind('.');
  const std::string_view last = dot == std::string_view::npos ? input : input.substr(dot + 1);
  // 4. All ASCII digits.
  if (!last.empty()) {
    bool all_digits = true;
    for (const char ch : last)
      all_digits = all_digits && is_ascii_digit(static_cast<unsigned char>(ch));
    if (all_digits) return true;
  }
  // 5. Any other form of IPv4 number.
  return parse_ipv4_number(last).has_value();
}

std::optional<std::uint32_t> parse_ipv4(std::string_view input) {
  // 1.-2. Split on "."; a single trailing empty part is dropped.
  if (!input.empty() && input.back() == '.') {
    URL_VALIDATION_ERROR("IPv4-empty-part");
    if (input.size() > 1) input.remove_suffix(1);
  }
  std::array<std::uint64_t, 4> numbers{};
  std::size_t count = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = input.find('.', start);
    const std::string_view part =
        input.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // 3. More than four parts.
    if (count == 4) return std::nullopt;
    // 5. Parse every part.
    const auto number = parse_ipv4_number(part);
    if (!number) return std::nullopt;
    if (number->validation_error) URL_VALIDATION_ERROR("IPv4-non-decimal-part");
    numbers[count++] = number->value;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  // 6.-7. Only the last number may exceed 255.
  for (std::size_t i = 0; i < count; ++i) {
    if (numbers[i] > 255) {
      URL_VALIDATION_ERROR("IPv4-out-of-range-part");
      if (i + 1 < count) return std::nullopt;
    }
  }
  // 8. The last number fills the remaining bytes.
  const std::uint64_t last = numbers[count - 1];
  if (last >= (std::uint64_t{1} << (8 * (5 - count)))) return std::nullopt;
  // 9.-13. Combine.
  std::uint64_t ipv4 = last;
  for (std::size_t i = 0; i + 1 < count; ++i) ipv4 += numbers[i] << (8 * (3 - i));
  return static_cast<std::uint32_t>(ipv4);
}

std::string serialize_ipv4(std::uint32_t address) {
  std::string output;
  output.reserve(15);
  for (int shift = 24; shift >= 0; shift -= 8) {
    output += std::to_string((address >> shift) & 0xFF);
    if (shift != 0) output.push_back('.');
  }
  return output;
}

}  // namespace url::detail
