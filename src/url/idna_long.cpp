// UTS #46 ToASCII for long domains: ICU is given pieces of whole labels, which keeps it linear.
#include <unicode/uchar.h>

#include <vector>

#include "url/idna.h"

namespace url::detail {
namespace {

// ICU's time grows with the square of the labels it rewrites in one call (13 s for a
// megabyte of short labels); a domain past twice this length goes to ICU in pieces.
constexpr std::size_t piece_length = 1024;

// Pieces of at least piece_length bytes that end at an ASCII ".". Mapping never joins code
// points across a ".", so each piece maps, normalises and splits into the same labels alone.
std::vector<std::string_view> split_into_pieces(std::string_view domain) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = domain.size() - start > piece_length
                                ? domain.find('.', start + piece_length)
                                : std::string_view::npos;
    if (dot == std::string_view::npos) {
      pieces.push_back(domain.substr(start));
      return pieces;
    }
    pieces.push_back(domain.substr(start, dot - start));
    start = dot + 1;
  }
}

// Whether valid UTF-8 text holds a code point of Bidi class R, AL or AN, which is what makes
// a domain a Bidi domain name.
bool has_rtl_code_point(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (lead >= 0x80 && i + length <= text.size()) {
      UChar32 c = lead & (0xFF >> (length + 1));
      for (std::size_t k = 1; k < length; ++k) {
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      }
      const auto direction = u_charDirection(c);
      if (direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC ||
          direction == U_ARABIC_NUMBER) {
        return true;
      }
    }
    i += length;
  }
  return false;
}

}  // namespace

std::optional<std::string> uts46_to_ascii(std::string_view domain) {
  if (domain.size() <= 2 * piece_length) return uts46_to_ascii_in_one_call(domain);
  const auto pieces = split_into_pieces(domain);
  bool bidi_domain = false;
  for (const auto piece : pieces) {
    if (has_rtl_code_point(uts46_to_unicode_in_one_call(piece))) {
      bidi_domain = true;
      break;
    }
  }
  // In a Bidi domain name every label is held to the Bidi rule, but ICU only sees the labels
  // of one piece. Each piece then carries one more label, a Hebrew alef (which passes the
  // rule on its own), and its "xn--4db" is cut off the output again.
  constexpr std::string_view rtl_label = ".\xD7\x90";
  constexpr std::string_view rtl_label_ascii = ".xn--4db";
  std::string output;
  output.reserve(domain.size() * 2);
  std::string piece_with_rtl;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (i != 0) output.push_back('.');
    if (pieces[i].empty()) continue;  // only the last piece, after a final "."
    std::optional<std::string> converted;
    if (bidi_domain) {
      piece_with_rtl.assign(pieces[i]);
      piece_with_rtl += rtl_label;
      converted = uts46_to_ascii_in_one_call(piece_with_rtl);
      if (!converted || !converted->ends_with(rtl_label_ascii)) return std::nullopt;
      converted->resize(converted->size() - rtl_label_ascii.size());
    } else {
      converted = uts46_to_ascii_in_one_call(pieces[i]);
    }
    if (!converted) return std::nullopt;
    output += *converted;
  }
  return output;
}

}  // namespace url::detail
