// The basic URL parser's state machine: its states, its working data and one function per state.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "url/url.h"

namespace url::detail {

// One value per state of the basic URL parser, same names, same order as the standard.
enum class state {
  scheme_start,
  scheme,
  no_scheme,
  special_relative_or_authority,
  path_or_authority,
  relative,
  relative_slash,
  special_authority_slashes,
  special_authority_ignore_slashes,
  authority,
  host,
  hostname,
  port,
  file,
  file_slash,
  file_host,
  path_start,
  path,
  opaque_path,
  query,
  fragment,
};

const char* to_string(state s);

// What a state asks of the loop after it has read c.
enum class step {
  advance,    // go on with the next code point
  reread,     // "decrease pointer by 1": the (new) state reads the same c again
  skip_next,  // "increase pointer by 1": the next code point is consumed as well
  failure,    // return failure
};

// Bytes that end a run of code points which a state treats alike, as a lookup table.
struct stop_set {
  std::array<bool, 256> stops{};
  constexpr explicit stop_set(std::string_view bytes) {
    for (const char b : bytes) stops[static_cast<unsigned char>(b)] = true;
  }
  constexpr bool operator()(unsigned char b) const { return stops[b]; }
};

// c is a byte of the (valid UTF-8) input, or eof past its end.
inline constexpr int eof = -1;

struct parser {
  std::string_view input;  // trimmed, without tabs and newlines, valid UTF-8
  const url_record* base = nullptr;
  url_record url;
  state current = state::scheme_start;
  std::string buffer;
  bool at_sign_seen = false;
  bool inside_brackets = false;
  bool password_token_seen = false;
  bool special = false;  // url's scheme is special; kept in step with url.scheme
  std::size_t pointer = 0;

  // The code points after c ("remaining").
  [[nodiscard]] std::string_view remaining() const {
    return pointer + 1 < input.size() ? input.substr(pointer + 1) : std::string_view{};
  }
  [[nodiscard]] bool remaining_starts_with(char ch) const {
    return pointer + 1 < input.size() && input[pointer + 1] == ch;
  }
  // The code points from c up to, not including, the first one that `stops`, or to the end.
  // c itself must not stop the run, so the run is never empty.
  template <class predicate>
  [[nodiscard]] std::string_view run_until(predicate stops) const {
    std::size_t end = pointer + 1;
    while (end < input.size() && !stops(static_cast<unsigned char>(input[end]))) ++end;
    return input.substr(pointer, end - pointer);
  }
  // Consumes a run from run_until: the loop's increase then moves past its last code point.
  void skip_run(std::string_view run) { pointer += run.size() - 1; }
  void set_scheme(std::string scheme);
  // The path as a list; only called where the path cannot be opaque.
  std::vector<std::string>& segments() { return *std::get_if<std::vector<std::string>>(&url.path); }
  // https://url.spec.whatwg.org/#shorten-a-urls-path
  void shorten_path();

  step scheme_start_state(int c);
  step scheme_state(int c);
  step no_scheme_state(int c);
  step special_relative_or_authority_state(int c);
  step path_or_authority_state(int c);
  step relative_state(int c);
  step relative_slash_state(int c);
  step special_authority_slashes_state(int c);
  step special_authority_ignore_slashes_state(int c);
  step authority_state(int c);
  step host_state(int c);
  step port_state(int c);
  step file_state(int c);
  step file_slash_state(int c);
  step file_host_state(int c);
  step path_start_state(int c);
  step path_state(int c);
  step opaque_path_state(int c);
  step query_state(int c);
  step fragment_state(int c);
};

// Runs the state machine over `input` (already trimmed and sanitised).
std::optional<url_record> basic_parse(std::string_view input, const url_record* base);

}  // namespace url::detail
