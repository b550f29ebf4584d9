// The basic URL parser's file, file slash and file host states.
#include "url/characters.h"
#include "url/host_parser.h"
#include "url/parser.h"
#include "url/trace.h"

namespace url::detail {

step parser::file_state(int c) {
  // 1.-2.
  if (url.scheme != "file") set_scheme("file");
  url.host = url::host{};
  // 3.
  if (c == '/' || c == '\\') {
    if (c == '\\') URL_VALIDATION_ERROR("invalid-reverse-solidus");
    current = state::file_slash;
    return step::advance;
  }
  // 4. Relative to a file base.
  if (base != nullptr && base->scheme == "file") {
    // 4.1.
    url.host = base->host;
    url.path = base->path;
    url.query = base->query;
    // 4.2.-4.4.
    if (c == '?') {
      url.query.emplace();
      current = state::query;
    } else if (c == '#') {
      url.fragment.emplace();
      current = state::fragment;
    } else if (c != eof) {
      url.query.reset();
      // 4.4.2.-4.4.3. A drive letter replaces the base's whole path.
      if (!starts_with_windows_drive_letter(input.substr(pointer))) {
        shorten_path();
      } else {
        URL_VALIDATION_ERROR("file-invalid-Windows-drive-letter");
        url.path = std::vector<std::string>{};
      }
      current = state::path;
      return step::reread;
    }
    return step::advance;
  }
  // 5.
  current = state::path;
  return step::reread;
}

step parser::file_slash_state(int c) {
  // 1.
  if (c == '/' || c == '\\') {
    if (c == '\\') URL_VALIDATION_ERROR("invalid-reverse-solidus");
    current = state::file_host;
    return step::advance;
  }
  // 2.1. A file base lends its host, and its drive letter unless the input brings one.
  if (base != nullptr && base->scheme == "file") {
    url.host = base->host;
    const auto* base_segments = std::get_if<std::vector<std::string>>(&base->path);
    if (!starts_with_windows_drive_letter(input.substr(pointer)) && base_segments != nullptr &&
        !base_segments->empty() && is_normalized_windows_drive_letter(base_segments->front())) {
      segments().push_back(base_segments->front());
    }
  }
  // 2.2.
  current = state::path;
  return step::reread;
}

step parser::file_host_state(int c) {
  // 2.
  if (c != eof && c != '/' && c != '\\' && c != '?' && c != '#') {
    buffer.push_back(static_cast<char>(c));
    return step::advance;
  }
  // 1.1. "file://C:/" is a drive letter, not a host; the buffer becomes the first segment.
  if (is_windows_drive_letter(buffer)) {
    URL_VALIDATION_ERROR("file-invalid-Windows-drive-letter-host");
    current = state::path;
    return step::reread;
  }
  // 1.2.
  if (buffer.empty()) {
    url.host = url::host{};
    current = state::path_start;
    return step::reread;
  }
  // 1.3.1.-1.3.2.
  auto parsed = parse_host(buffer, !special);
  if (!parsed) return step::failure;
  // 1.3.3.
  if (parsed->serialized == "localhost") parsed = url::host{};
  // 1.3.4.-1.3.6.
  url.host = std::move(*parsed);
  buffer.clear();
  current = state::path_start;
  return step::reread;
}

}  // namespace url::detail
