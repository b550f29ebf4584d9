// The basic URL parser's path start, path, opaque path, query and fragment states.
#include <cstring>

#include "url/characters.h"
#include "url/parser.h"
#include "url/percent_encoding.h"
#include "url/trace.h"

namespace url::detail {
namespace {

constexpr stop_set path_stops{"/?#"};
constexpr stop_set special_path_stops{"/?#\\"};
constexpr stop_set opaque_path_stops{"?#"};

bool equals_ignoring_case(std::string_view a, std::string_view lower) {
  if (a.size() != lower.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (to_ascii_lower(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(lower[i])) {
      return false;
    }
  }
  return true;
}

// https://url.spec.whatwg.org/#single-dot-path-segment
bool is_single_dot_segment(std::string_view s) {
  return s == "." || equals_ignoring_case(s, "%2e");
}

// https://url.spec.whatwg.org/#double-dot-path-segment
bool is_double_dot_segment(std::string_view s) {
  return s == ".." || equals_ignoring_case(s, ".%2e") || equals_ignoring_case(s, "%2e.") ||
         equals_ignoring_case(s, "%2e%2e");
}

// Steps 2.1-2.2 of the path state and their like in the opaque path, query and fragment
// states: validation errors only, for the code points of a run.
void note_unusual_code_points(std::string_view input, std::size_t from, std::size_t length) {
#ifndef NDEBUG
  for (std::size_t i = from; i < from + length; ++i) {
    const auto c = static_cast<unsigned char>(input[i]);
    if (c < 0x80 && !is_ascii_url_code_point(c) && c != '%') {
      URL_VALIDATION_ERROR("invalid-URL-unit");
    }
    if (c == '%' &&
        (i + 2 >= input.size() || !is_ascii_hex_digit(static_cast<unsigned char>(input[i + 1])) ||
         !is_ascii_hex_digit(static_cast<unsigned char>(input[i + 2])))) {
      URL_VALIDATION_ERROR("invalid-URL-unit");
    }
  }
#else
  static_cast<void>(input);
  static_cast<void>(from);
  static_cast<void>(length);
#endif
}

}  // namespace

void parser::shorten_path() {
  auto& path = segments();
  // 2. A lone drive letter of a file URL stays.
  if (url.scheme == "file" && path.size() == 1 && is_normalized_windows_drive_letter(path[0])) {
    return;
  }
  // 3.
  if (!path.empty()) path.pop_back();
}

step parser::path_start_state(int c) {
  // 1. Special URLs always have a path; its first slash is consumed here.
  if (special) {
    if (c == '\\') URL_VALIDATION_ERROR("invalid-reverse-solidus");
    current = state::path;
    return (c != '/' && c != '\\') ? step::reread : step::advance;
  }
  // 2.-3.
  if (c == '?') {
    url.query.emplace();
    current = state::query;
    return step::advance;
  }
  if (c == '#') {
    url.fragment.emplace();
    current = state::fragment;
    return step::advance;
  }
  // 4.
  if (c != eof) {
    current = state::path;
    return c != '/' ? step::reread : step::advance;
  }
  return step::advance;
}

step parser::path_state(int c) {
  const bool slash = c == '/' || (special && c == '\\');
  // 1. The end of a segment.
  if (c == eof || slash || c == '?' || c == '#') {
    if (c == '\\') URL_VALIDATION_ERROR("invalid-reverse-solidus");
    auto& path = segments();
    if (is_double_dot_segment(buffer)) {
      // 1.2. ".." removes the previous segment; at the end it leaves a trailing slash.
      shorten_path();
      if (!slash) path.emplace_back();
    } else if (is_single_dot_segment(buffer)) {
      // 1.3.
      if (!slash) path.emplace_back();
    } else {
      // 1.4. "C|" as the first segment of a file URL becomes "C:".
      if (url.scheme == "file" && path.empty() && is_windows_drive_letter(buffer)) buffer[1] = ':';
      if (path.capacity() == 0) path.reserve(6);  // one allocation for most paths
      path.push_back(buffer);
    }
    // 1.5.-1.7.
    buffer.clear();
    if (c == '?') {
      url.query.emplace();
      current = state::query;
    } else if (c == '#') {
      url.fragment.emplace();
      current = state::fragment;
    }
    return step::advance;
  }
  // 2.1.-2.3. Report odd code points and append c, percent-encoded.
  // shortcut: takes every code point up to the segment's end in one run; each is encoded
  // exactly as its own run of this state would encode it.
  const auto run = special ? run_until(special_path_stops) : run_until(path_stops);
  note_unusual_code_points(input, pointer, run.size());
  percent_encode(buffer, run, encode_set::path);
  skip_run(run);
  return step::advance;
}

step parser::opaque_path_state(int c) {
  auto& path = *std::get_if<std::string>(&url.path);
  // 1.-2. Spaces that would end up just before "?" or "#" are dropped.
  if (c == '?' || c == '#') {
    while (!path.empty() && path.back() == ' ') path.pop_back();
    if (c == '?') {
      url.query.emplace();
      current = state::query;
    } else {
      url.fragment.emplace();
      current = state::fragment;
    }
    return step::advance;
  }
  // 3. Report odd code points and append c, percent-encoded.
  if (c != eof) {
    // shortcut: takes every code point up to the next "?" or "#" in one run, each encoded
    // exactly as its own run of this state would encode it.
    const auto run = run_until(opaque_path_stops);
    note_unusual_code_points(input, pointer, run.size());
    percent_encode(path, run, encode_set::c0_control);
    skip_run(run);
  }
  return step::advance;
}

step parser::query_state(int c) {
  // 2. The query ends at "#" or at the end; 3. every other code point is encoded as it comes,
  // which for UTF-8 gives the same text as encoding the whole buffer at the end.
  if (c == '#') {
    url.fragment.emplace();
    current = state::fragment;
    return step::advance;
  }
  if (c != eof) {
    // shortcut: takes every code point up to the next "#" in one run.
    const void* hash = std::memchr(input.data() + pointer, '#', input.size() - pointer);
    const std::size_t end =
        hash ? static_cast<std::size_t>(static_cast<const char*>(hash) - input.data())
             : input.size();
    const auto run = input.substr(pointer, end - pointer);
    note_unusual_code_points(input, pointer, run.size());
    percent_encode(*url.query, run, special ? encode_set::special_query : encode_set::query);
    skip_run(run);
  }
  return step::advance;
}

step parser::fragment_state(int c) {
  // 1.
  if (c != eof) {
    // shortcut: the fragment runs to the end of the input, so it is taken in one run.
    const auto run = input.substr(pointer);
    note_unusual_code_points(input, pointer, run.size());
    percent_encode(*url.fragment, run, encode_set::fragment);
    skip_run(run);
  }
  return step::advance;
}

}  // namespace url::detail
