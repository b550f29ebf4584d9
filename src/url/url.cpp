// The URL record: special schemes, the serialisers, the origin, and the parser's entry point.
#include "url/url.h"

#include <cstring>
#include <new>
#include <string>

#include "url/characters.h"
#include "url/parser.h"
#include "url/trace.h"
#include "url/utf8.h"

namespace url {

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

bool is_special_scheme(std::string_view scheme) {
  return scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss" ||
         scheme == "ftp" || scheme == "file";
}

bool url_record::is_special() const { return is_special_scheme(scheme); }

std::string url_record::host_serialized() const { return host ? host->serialized : std::string{}; }

namespace {

std::size_t serialized_path_length(const url_record& url) {
  if (const auto* opaque = std::get_if<std::string>(&url.path)) return opaque->size();
  const auto& segments = *std::get_if<std::vector<std::string>>(&url.path);
  std::size_t length = segments.size();
  for (const auto& segment : segments) length += segment.size();
  return length;
}

void append_serialized_path(const url_record& url, std::string& output) {
  if (const auto* opaque = std::get_if<std::string>(&url.path)) {
    output += *opaque;
    return;
  }
  for (const auto& segment : *std::get_if<std::vector<std::string>>(&url.path)) {
    output.push_back('/');
    output += segment;
  }
}

}  // namespace

std::string url_record::serialize_path() const {
  std::string output;
  output.reserve(serialized_path_length(*this));
  append_serialized_path(*this, output);
  return output;
}

std::string url_record::href(bool exclude_fragment) const {
  std::string output;
  output.reserve(scheme.size() + username.size() + password.size() +
                 (host ? host->serialized.size() : 0) + serialized_path_length(*this) + 16 +
                 (query ? query->size() : 0) + (fragment ? fragment->size() : 0));
  // 1.
  output += scheme;
  output.push_back(':');
  // 2. The authority.
  if (host) {
    output += "//";
    if (!username.empty() || !password.empty()) {
      output += username;
      if (!password.empty()) {
        output.push_back(':');
        output += password;
      }
      output.push_back('@');
    }
    output += host->serialized;
    if (port) {
      output.push_back(':');
      output += std::to_string(*port);
    }
  }
  // 3. Without a host, "/." keeps a path that starts with an empty segment from reading as
  // an authority.
  if (const auto* segments = std::get_if<std::vector<std::string>>(&path);
      !host && segments != nullptr && segments->size() > 1 && segments->front().empty()) {
    output += "/.";
  }
  // 4.-6.
  append_serialized_path(*this, output);
  if (query) {
    output.push_back('?');
    output += *query;
  }
  if (!exclude_fragment && fragment) {
    output.push_back('#');
    output += *fragment;
  }
  return output;
}

std::string url_record::origin() const {
  // A blob: URL has the origin of the URL in its path, when that is an http(s) URL.
  if (scheme == "blob") {
    const auto path_url = parse(serialize_path());
    if (path_url && (path_url->scheme == "http" || path_url->scheme == "https")) {
      return path_url->origin();
    }
    return "null";
  }
  // A tuple origin; file: origins are opaque here.
  if (scheme == "ftp" || scheme == "http" || scheme == "https" || scheme == "ws" ||
      scheme == "wss") {
    std::string output = scheme + "://" + host_serialized();
    if (port) output += ":" + std::to_string(*port);
    return output;
  }
  return "null";
}

namespace {

struct input_scan {
  bool has_tab_or_newline = false;
  bool has_non_ascii = false;
};

// One pass, eight bytes at a time: a word with no byte below 0x0E and none above 0x7F holds
// neither a tab, a newline nor a non-ASCII byte, and only other words are looked at bytewise.
input_scan scan_input(std::string_view text) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t high = 0x8080808080808080ULL;
  input_scan result;
  const auto look_at = [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
      const auto c = static_cast<unsigned char>(text[k]);
      result.has_tab_or_newline |= detail::is_ascii_tab_or_newline(c);
      result.has_non_ascii |= c >= 0x80;
    }
  };
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (((word | ((word - ones * 0x0E) & ~word)) & high) != 0) look_at(i, i + 8);
  }
  look_at(i, text.size());
  return result;
}

// The input with leading and trailing C0 controls and spaces trimmed, tabs and newlines
// removed, and ill-formed UTF-8 replaced; `storage` holds it when it had to change.
std::string_view prepare_input(std::string_view input, std::string& storage) {
  std::size_t begin = 0;
  std::size_t end = input.size();
  while (begin < end && detail::is_c0_control_or_space(static_cast<unsigned char>(input[begin]))) {
    ++begin;
  }
  while (end > begin &&
         detail::is_c0_control_or_space(static_cast<unsigned char>(input[end - 1]))) {
    --end;
  }
  if (begin != 0 || end != input.size()) URL_VALIDATION_ERROR("invalid-URL-unit");
  input = input.substr(begin, end - begin);
  const input_scan scan = scan_input(input);
  const bool has_tab_or_newline = scan.has_tab_or_newline;
  const bool valid = !scan.has_non_ascii || detail::valid_utf8_prefix(input) == input.size();
  if (!has_tab_or_newline && valid) return input;
  if (has_tab_or_newline) URL_VALIDATION_ERROR("invalid-URL-unit");
  std::string without_tabs;
  without_tabs.reserve(input.size());
  for (const char ch : input) {
    if (!detail::is_ascii_tab_or_newline(static_cast<unsigned char>(ch)))
      without_tabs.push_back(ch);
  }
  if (valid) {
    storage = std::move(without_tabs);
  } else {
    storage.reserve(without_tabs.size() + 16);
    detail::append_utf8_with_replacement(storage, without_tabs);
  }
  return storage;
}

}  // namespace

std::optional<url_record> parse(std::string_view input, const url_record* base) {
  // Nothing may escape: running out of memory on a huge input is a failure like any other.
  // A base that no parse produces (a special scheme with an opaque path) would send the file
  // states into a path list that is not there; it counts as no base at all.
  if (base != nullptr && base->is_special() && base->has_opaque_path()) base = nullptr;
  try {
    std::string storage;
    return detail::basic_parse(prepare_input(input, storage), base);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace url
