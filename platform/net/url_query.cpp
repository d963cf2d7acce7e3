/*
 * Escapes and unescapes URL text byte by byte and builds query strings from the escaped pieces.
 * Appending to "a?x=1#f" the pair y and "2 3" gives "a?x=1&y=2%203#f".
 */
#include "platform/net/url_query.h"

#include <algorithm>

#include "platform/foundation/data.h"

namespace platform {

std::string percentEncodedQueryComponent(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  // Read as unsigned, since a negative char would make the shift below index outside the hex
  // table.
  for (const unsigned char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += hex[c >> 4];
      encoded += hex[c & 0x0F];
    }
  }
  return encoded;
}

std::string urlByAppendingQuery(std::string url, const QueryParameters& parameters) {
  if (parameters.empty()) return url;
  const auto fragment = url.find('#');
  std::string tail = fragment == std::string::npos ? std::string() : url.substr(fragment);
  // Without a fragment, find gives npos, the largest size, so min keeps the whole URL.
  url.resize(std::min(fragment, url.size()));
  // Looked up after the fragment is cut off, so a "?" inside the fragment does not count as a
  // query.
  char separator = url.find('?') == std::string::npos ? '?' : '&';
  for (const auto& [name, value] : parameters) {
    url += separator;
    url += percentEncodedQueryComponent(name) + "=" + percentEncodedQueryComponent(value);
    separator = '&';
  }
  return url + tail;
}

std::optional<std::string> removingPercentEncoding(std::string_view text) {
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%4" has size 2, so index 2 is already out of range.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hex(text[i + 1]), low = hex(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  // Checked once at the end because a character may span several escapes, as in "%C3%A9".
  if (!utf8String(dataFromString(decoded))) return std::nullopt;
  return decoded;
}

}  // namespace platform
