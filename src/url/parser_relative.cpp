// The basic URL parser's states between the scheme and the authority: relative addresses and
// the slashes before an authority.
#include "url/parser.h"
#include "url/trace.h"

namespace url::detail {

// Decides whether an authority follows the scheme, and hands over to the authority, path, query or
// fragment state. Each method looks at one code point, sets current and returns a step: reread
// gives the same code point to the new state, advance moves past it, and skip_next also passes the
// slash after it. The two relative states copy parts of the record from base, so base must not be
// null there.
step parser::special_relative_or_authority_state(int c) {
  // 1.
  if (c == '/' && remaining_starts_with('/')) {
    current = state::special_authority_ignore_slashes;
    return step::skip_next;
  }
  // 2.
  URL_VALIDATION_ERROR("special-scheme-missing-following-solidus");
  current = state::relative;
  return step::reread;
}

step parser::path_or_authority_state(int c) {
  // 1.-2.
  if (c == '/') {
    current = state::authority;
    return step::advance;
  }
  current = state::path;
  return step::reread;
}

step parser::relative_state(int c) {
  // 2. The base supplies the scheme (1: it is not "file").
  set_scheme(base->scheme);
  // 3.-4.
  if (c == '/' || (special && c == '\\')) {
    if (c == '\\') URL_VALIDATION_ERROR("invalid-reverse-solidus");
    current = state::relative_slash;
    return step::advance;
  }
  // 5.1. Everything but the fragment comes from the base.
  url.username = base->username;
  url.password = base->password;
  url.host = base->host;
  url.port = base->port;
  url.path = base->path;
  url.query = base->query;
  // 5.2.-5.4.
  if (c == '?') {
    url.query.emplace();
    current = state::query;
  } else if (c == '#') {
    url.fragment.emplace();
    current = state::fragment;
  } else if (c != eof) {
    // The new path replaces the base's last segment and its query: "c" against /a/b?q gives /a/c.
    // shorten_path works on the path copied above, so the copy has to come first.
    url.query.reset();
    shorten_path();
    current = state::path;
    return step::reread;
  }
  // At eof no branch above ran, so the base's path and query stand as copied.
  return step::advance;
}

step parser::relative_slash_state(int c) {
  // 1.
  if (special && (c == '/' || c == '\\')) {
    if (c == '\\') URL_VALIDATION_ERROR("invalid-reverse-solidus");
    current = state::special_authority_ignore_slashes;
    return step::advance;
  }
  // 2.
  if (c == '/') {
    current = state::authority;
    return step::advance;
  }
  // 3.
  url.username = base->username;
  url.password = base->password;
  url.host = base->host;
  url.port = base->port;
  // The base's path and query are not copied, so "/c" against /a/b gives /c.
  current = state::path;
  return step::reread;
}

step parser::special_authority_slashes_state(int c) {
  // 1.
  if (c == '/' && remaining_starts_with('/')) {
    current = state::special_authority_ignore_slashes;
    return step::skip_next;
  }
  // 2.
  URL_VALIDATION_ERROR("special-scheme-missing-following-solidus");
  // Missing slashes are tolerated: the next state is the same as above, but c is still unread.
  current = state::special_authority_ignore_slashes;
  return step::reread;
}

step parser::special_authority_ignore_slashes_state(int c) {
  // 1.-2. Any number of slashes and backslashes before the authority.
  if (c != '/' && c != '\\') {
    current = state::authority;
    return step::reread;
  }
  URL_VALIDATION_ERROR("special-scheme-missing-following-solidus");
  return step::advance;
}

}  // namespace url::detail
