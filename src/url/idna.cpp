// Domain to ASCII: UTS #46 processing through ICU, then the forbidden-domain-code-point check.
#include <unicode/uidna.h>
#include <algorithm>

#include <climits>

#include "url/characters.h"
#include "url/idna.h"
#include "url/trace.h"
#include "url/url.h"
#include "url/utf8.h"

namespace url {
namespace {

// CheckHyphens and VerifyDnsLength are off when beStrict is false; ICU reports them anyway,
// so their bits do not count as failures.
constexpr std::uint32_t ignored_errors =
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4 |
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG;

// UseSTD3ASCIIRules off (no UIDNA_USE_STD3_RULES), Transitional_Processing off.
const UIDNA* uts46() {
  static const UIDNA* const instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    UIDNA* opened =
        uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ | UIDNA_NONTRANSITIONAL_TO_ASCII |
                            UIDNA_NONTRANSITIONAL_TO_UNICODE,
                        &status);
    return U_SUCCESS(status) ? opened : nullptr;
  }();
  return instance;
}

// Calls one of ICU's UTF-8 name conversions, growing the output once if it is too small.
template <class conversion>
std::optional<std::string> call_icu(conversion convert, std::string_view domain,
                                    std::uint32_t* errors) {
  const UIDNA* idna = uts46();
  if (idna == nullptr || domain.size() > INT32_MAX / 4) return std::nullopt;
  std::string output(domain.size() * 2 + 16, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const int32_t length =
        convert(idna, domain.data(), static_cast<int32_t>(domain.size()), output.data(),
                static_cast<int32_t>(output.size()), &info, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0 && length > 0) {
      output.assign(static_cast<std::size_t>(length), '\0');
      continue;
    }
    if (U_FAILURE(status) || length < 0) return std::nullopt;
    *errors = info.errors;
    output.resize(static_cast<std::size_t>(length));
    return output;
  }
  return std::nullopt;
}

// True when no label starts with "xn--" in any case.
bool has_no_ace_label(std::string_view domain) {
  std::size_t start = 0;
  while (start <= domain.size()) {
    const std::string_view label = domain.substr(start, 4);
    if (label.size() == 4 && detail::to_ascii_lower(static_cast<unsigned char>(label[0])) == 'x' &&
        detail::to_ascii_lower(static_cast<unsigned char>(label[1])) == 'n' && label[2] == '-' &&
        label[3] == '-') {
      return false;
    }
    const std::size_t dot = domain.find('.', start);
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return true;
}

bool is_ascii(std::string_view s) {
  return std::ranges::all_of(s, [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

// 2.-4. of domain to ASCII, after UTS #46 (or its shortcut) has run.
std::optional<std::string> check_result(std::optional<std::string> result) {
  // 2. Failure.
  if (!result) {
    URL_VALIDATION_ERROR("domain-to-ASCII");
    return std::nullopt;
  }
  // 3. An empty result.
  if (result->empty()) {
    URL_VALIDATION_ERROR("domain-to-ASCII");
    return std::nullopt;
  }
  // 4. Forbidden domain code points.
  for (const char ch : *result) {
    if (detail::is_forbidden_domain_code_point(static_cast<unsigned char>(ch))) {
      URL_VALIDATION_ERROR("domain-invalid-code-point");
      return std::nullopt;
    }
  }
  return result;
}

}  // namespace

namespace detail {
std::optional<std::string> uts46_to_ascii_in_one_call(std::string_view domain) {
  std::uint32_t errors = 0;
  auto output = call_icu(uidna_nameToASCII_UTF8, domain, &errors);
  if (!output || (errors & ~ignored_errors) != 0) return std::nullopt;
  return output;
}

std::string uts46_to_unicode_in_one_call(std::string_view domain) {
  std::uint32_t errors = 0;
  return call_icu(uidna_nameToUnicodeUTF8, domain, &errors).value_or(std::string{});
}

std::optional<std::string> domain_to_ascii_through_icu(std::string_view domain) {
  // 1. UTS #46 ToASCII.
  return check_result(uts46_to_ascii(domain));
}
}  // namespace detail

namespace {
std::optional<std::string> domain_to_ascii_unguarded(std::string_view domain) {
  const bool ascii = is_ascii(domain);
  std::string sanitized;
  if (!ascii && detail::valid_utf8_prefix(domain) != domain.size()) {
    detail::append_utf8_with_replacement(sanitized, domain);
    domain = sanitized;
  }
  if (!ascii || !has_no_ace_label(domain)) return detail::domain_to_ascii_through_icu(domain);
  // shortcut: replaces step 1 (UTS #46 ToASCII). With beStrict false, an ASCII domain
  // without an "xn--" label is only mapped A-Z to a-z, and none of the checks that ICU would
  // run (Bidi, joiners, Punycode) applies to it, so ASCII lower-casing gives the same output.
  std::string lowered(domain);
  for (char& ch : lowered) {
    ch = static_cast<char>(detail::to_ascii_lower(static_cast<unsigned char>(ch)));
  }
  return check_result(std::move(lowered));
}
}  // namespace

std::optional<std::string> domain_to_ascii(std::string_view domain) {
  try {
    return domain_to_ascii_unguarded(domain);
  } catch (...) {
    return std::nullopt;  // out of memory: a failure like any other
  }
}

}  // namespace url
