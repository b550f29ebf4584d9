// The basic URL parser's authority, host and port states.
#include "url/characters.h"
#include "url/host_parser.h"
#include "url/parser.h"
#include "url/percent_encoding.h"
#include "url/trace.h"

namespace url::detail {
namespace {

// c ends an authority, host or port.
bool ends_authority(int c, bool special) {
  return c == eof || c == '/' || c == '?' || c == '#' || (special && c == '\\');
}

constexpr stop_set authority_stops{"@/?#"};
constexpr stop_set special_authority_stops{"@/?#\\"};
constexpr stop_set host_stops{"[]:/?#"};
constexpr stop_set special_host_stops{"[]:/?#\\"};

}  // namespace

step parser::authority_state(int c) {
  // 1. An "@" closes the userinfo seen so far.
  if (c == '@') {
    URL_VALIDATION_ERROR("invalid-credentials");
    // 1.2. An earlier "@" belonged to the userinfo.
    if (at_sign_seen) buffer.insert(0, "%40");
    at_sign_seen = true;
    // 1.4. Up to the first ":" is the username, the rest the password.
    for (const char ch : buffer) {
      if (ch == ':' && !password_token_seen) {
        password_token_seen = true;
        continue;
      }
      percent_encode_byte(password_token_seen ? url.password : url.username,
                          static_cast<unsigned char>(ch), encode_set::userinfo);
    }
    // 1.5.
    buffer.clear();
    return step::advance;
  }
  // 2. The end of the authority: go back to the start of the host.
  if (ends_authority(c, special)) {
    if (at_sign_seen && buffer.empty()) {
      URL_VALIDATION_ERROR("host-missing");
      return step::failure;
    }
    // The standard decreases the pointer by the buffer's length plus one and then the loop
    // increases it by one; rereading from pointer - length is the same.
    pointer -= buffer.size();
    buffer.clear();
    current = state::host;
    return step::reread;
  }
  // 3. Append c to the buffer.
  // shortcut: takes every code point up to the next "@" or end of the authority in one run.
  const auto run = special ? run_until(special_authority_stops) : run_until(authority_stops);
  buffer.append(run);
  skip_run(run);
  return step::advance;
}

step parser::host_state(int c) {
  // 2. A ":" outside brackets starts the port.
  if (c == ':' && !inside_brackets) {
    // 2.1.
    if (buffer.empty()) {
      URL_VALIDATION_ERROR("host-missing");
      return step::failure;
    }
    // 2.3.-2.5.
    auto parsed = parse_host(buffer, !special);
    if (!parsed) return step::failure;
    url.host = std::move(*parsed);
    buffer.clear();
    current = state::port;
    return step::advance;
  }
  // 3. The end of the host.
  if (ends_authority(c, special)) {
    // 3.1. Special URLs need a host.
    if (special && buffer.empty()) {
      URL_VALIDATION_ERROR("host-missing");
      return step::failure;
    }
    // 3.3.-3.5.
    auto parsed = parse_host(buffer, !special);
    if (!parsed) return step::failure;
    url.host = std::move(*parsed);
    buffer.clear();
    current = state::path_start;
    return step::reread;
  }
  // 4. Brackets are tracked so that the ":" of an IPv6 address does not start the port.
  if (c == '[') inside_brackets = true;
  if (c == ']') inside_brackets = false;
  if (c == '[' || c == ']' || c == ':') {
    buffer.push_back(static_cast<char>(c));
    return step::advance;
  }
  // shortcut: takes every code point up to the next one that this state treats apart in one
  // run; each is appended exactly as its own run of this state would append it.
  const auto run = special ? run_until(special_host_stops) : run_until(host_stops);
  buffer.append(run);
  skip_run(run);
  return step::advance;
}

step parser::port_state(int c) {
  // 1.
  if (c != eof && is_ascii_digit(static_cast<unsigned char>(c))) {
    buffer.push_back(static_cast<char>(c));
    return step::advance;
  }
  // 2. The end of the port.
  if (ends_authority(c, special)) {
    if (!buffer.empty()) {
      // 2.1.1.-2.1.2. Leading zeros are fine; the value must fit in 16 bits.
      std::uint32_t port = 0;
      for (const char digit : buffer) {
        port = port * 10 + static_cast<std::uint32_t>(digit - '0');
        if (port > 0xFFFF) {
          URL_VALIDATION_ERROR("port-out-of-range");
          return step::failure;
        }
      }
      // 2.1.3. The scheme's default port is not kept.
      const auto value = static_cast<std::uint16_t>(port);
      if (default_port(url.scheme) == value) {
        url.port.reset();
      } else {
        url.port = value;
      }
      buffer.clear();
    }
    // 2.3.
    current = state::path_start;
    return step::reread;
  }
  // 3.
  URL_VALIDATION_ERROR("port-invalid");
  return step::failure;
}

}  // namespace url::detail
