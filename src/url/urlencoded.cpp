// The application/x-www-form-urlencoded parser and serializer.
#include <string>

#include "url/percent_encoding.h"
#include "url/url.h"
#include "url/utf8.h"

namespace url {
namespace {

// "+" is a space; then percent-decode and UTF-8 decode without BOM (with replacement).
std::string decode_component(std::string_view text) {
  std::string plus_replaced(text);
  for (char& ch : plus_replaced) {
    if (ch == '+') ch = ' ';
  }
  const std::string bytes = detail::percent_decode(plus_replaced);
  std::string output;
  output.reserve(bytes.size());
  detail::append_utf8_with_replacement(output, bytes);
  return output;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> parse_urlencoded(std::string_view input) {
  std::vector<std::pair<std::string, std::string>> output;
  try {
    // 1. Split on "&"; 3.1. empty pieces are skipped.
    std::size_t start = 0;
    while (start <= input.size()) {
      std::size_t end = input.find('&', start);
      if (end == std::string_view::npos) end = input.size();
      const std::string_view sequence = input.substr(start, end - start);
      start = end + 1;
      if (sequence.empty()) continue;
      // 3.2.-3.3. The name is up to the first "=", the value after it (or empty).
      const std::size_t equals = sequence.find('=');
      const std::string_view name = sequence.substr(0, equals);
      const std::string_view value =
          equals == std::string_view::npos ? std::string_view{} : sequence.substr(equals + 1);
      // 3.4.-3.5.
      output.emplace_back(decode_component(name), decode_component(value));
    }
  } catch (...) {
    output.clear();  // out of memory: no pairs rather than an exception
  }
  return output;
}

std::string serialize_urlencoded(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string output;
  for (const auto& [name, value] : pairs) {
    if (!output.empty()) output.push_back('&');
    detail::percent_encode(output, name, detail::encode_set::application_x_www_form_urlencoded,
                           true);
    output.push_back('=');
    detail::percent_encode(output, value, detail::encode_set::application_x_www_form_urlencoded,
                           true);
  }
  return output;
}

}  // namespace url
