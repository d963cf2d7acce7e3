#include "platform/net/url_query.h"

#include <algorithm>

namespace platform {

std::string percentEncodedQueryComponent(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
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
  url.resize(std::min(fragment, url.size()));
  char separator = url.find('?') == std::string::npos ? '?' : '&';
  for (const auto& [name, value] : parameters) {
    url += separator;
    url += percentEncodedQueryComponent(name) + "=" + percentEncodedQueryComponent(value);
    separator = '&';
  }
  return url + tail;
}

}  // namespace platform
