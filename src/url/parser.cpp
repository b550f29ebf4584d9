// The basic URL parser's loop, and its scheme start, scheme and no scheme states.
#include "url/parser.h"

#include "url/characters.h"
#include "url/trace.h"

namespace url::detail {

const char* to_string(state s) {
  static constexpr const char* names[] = {"scheme start",
                                          "scheme",
                                          "no scheme",
                                          "special relative or authority",
                                          "path or authority",
                                          "relative",
                                          "relative slash",
                                          "special authority slashes",
                                          "special authority ignore slashes",
                                          "authority",
                                          "host",
                                          "hostname",
                                          "port",
                                          "file",
                                          "file slash",
                                          "file host",
                                          "path start",
                                          "path",
                                          "opaque path",
                                          "query",
                                          "fragment"};
  return names[static_cast<std::size_t>(s)];
}

namespace {
constexpr bool is_scheme_code_point(unsigned char c) {
  return is_ascii_alphanumeric(c) || c == '+' || c == '-' || c == '.';
}
}  // namespace

void parser::set_scheme(std::string scheme) {
  url.scheme = std::move(scheme);
  special = is_special_scheme(url.scheme);
}

std::optional<url_record> basic_parse(std::string_view input, const url_record* base) {
  parser p;
  p.input = input;
  p.base = base;
  p.buffer.reserve(input.size());
  // The pointer indexes the bytes of input, and c is eof once it reaches input.size(). A
  // state that decreases the pointer returns step::reread: the standard's decrease followed
  // by the loop's increase leaves the pointer where it was, so the loop just runs again on
  // the same c in the new state. Any other step moves the pointer on, and a run at eof ends
  // the machine.
  for (;;) {
    const int c = p.pointer < input.size() ? static_cast<unsigned char>(input[p.pointer]) : eof;
    URL_TRACE_STATE(to_string(p.current));
    step next = step::failure;
    // clang-format off
    switch (p.current) {
      case state::scheme_start:                     next = p.scheme_start_state(c); break;
      case state::scheme:                           next = p.scheme_state(c); break;
      case state::no_scheme:                        next = p.no_scheme_state(c); break;
      case state::special_relative_or_authority:
        next = p.special_relative_or_authority_state(c); break;
      case state::path_or_authority:                next = p.path_or_authority_state(c); break;
      case state::relative:                         next = p.relative_state(c); break;
      case state::relative_slash:                   next = p.relative_slash_state(c); break;
      case state::special_authority_slashes:
        next = p.special_authority_slashes_state(c); break;
      case state::special_authority_ignore_slashes:
        next = p.special_authority_ignore_slashes_state(c); break;
      case state::authority:                        next = p.authority_state(c); break;
      // The standard gives the host and hostname states one set of steps.
      // NOLINTNEXTLINE(bugprone-branch-clone)
      case state::host:                             next = p.host_state(c); break;
      case state::hostname:                         next = p.host_state(c); break;
      case state::port:                             next = p.port_state(c); break;
      case state::file:                             next = p.file_state(c); break;
      case state::file_slash:                       next = p.file_slash_state(c); break;
      case state::file_host:                        next = p.file_host_state(c); break;
      case state::path_start:                       next = p.path_start_state(c); break;
      case state::path:                             next = p.path_state(c); break;
      case state::opaque_path:                      next = p.opaque_path_state(c); break;
      case state::query:                            next = p.query_state(c); break;
      case state::fragment:                         next = p.fragment_state(c); break;
    }
    // clang-format on
    if (next == step::failure) return std::nullopt;
    if (next == step::reread) continue;
    if (c == eof) break;
    p.pointer += next == step::skip_next ? 2 : 1;
  }
  return std::move(p.url);
}

step parser::scheme_start_state(int c) {
  // 1. A scheme starts with an ASCII alpha.
  if (c != eof && is_ascii_alpha(static_cast<unsigned char>(c))) {
    buffer.push_back(static_cast<char>(to_ascii_lower(static_cast<unsigned char>(c))));
    current = state::scheme;
    return step::advance;
  }
  // 2. Otherwise there is no scheme.
  current = state::no_scheme;
  return step::reread;
}

step parser::scheme_state(int c) {
  // 1. Scheme code points, lower-cased.
  if (c != eof && is_scheme_code_point(static_cast<unsigned char>(c))) {
    // shortcut: takes the whole run of scheme code points at once.
    const auto run = run_until([](unsigned char b) { return !is_scheme_code_point(b); });
    for (const char ch : run) {
      buffer.push_back(static_cast<char>(to_ascii_lower(static_cast<unsigned char>(ch))));
    }
    skip_run(run);
    return step::advance;
  }
  if (c != ':') {
    // 3. Not a scheme after all: start over from the first code point.
    buffer.clear();
    current = state::no_scheme;
    pointer = 0;
    return step::reread;
  }
  // 2.2. and 2.4. The scheme is complete.
  set_scheme(buffer);
  buffer.clear();
  // 2.5.
  if (url.scheme == "file") {
    if (!remaining().starts_with("//")) {
      URL_VALIDATION_ERROR("special-scheme-missing-following-solidus");
    }
    current = state::file;
    return step::advance;
  }
  // 2.6.
  if (special && base != nullptr && base->scheme == url.scheme) {
    current = state::special_relative_or_authority;
    return step::advance;
  }
  // 2.7.
  if (special) {
    current = state::special_authority_slashes;
    return step::advance;
  }
  // 2.8.
  if (remaining_starts_with('/')) {
    current = state::path_or_authority;
    return step::skip_next;
  }
  // 2.9.
  url.path = std::string{};
  current = state::opaque_path;
  return step::advance;
}

step parser::no_scheme_state(int c) {
  // 1. Without a usable base a relative address fails.
  if (base == nullptr || (base->has_opaque_path() && c != '#')) {
    URL_VALIDATION_ERROR("missing-scheme-non-relative-URL");
    return step::failure;
  }
  // 2. Only a fragment may be added to a base with an opaque path.
  if (base->has_opaque_path() && c == '#') {
    set_scheme(base->scheme);
    url.path = base->path;
    url.query = base->query;
    url.fragment.emplace();
    current = state::fragment;
    return step::advance;
  }
  // 3.-4.
  current = base->scheme != "file" ? state::relative : state::file;
  return step::reread;
}

}  // namespace url::detail
