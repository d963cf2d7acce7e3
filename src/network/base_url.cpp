#include "src/network/base_url.h"

#include <algorithm>
#include <cctype>

#include "platform/net/transport_security.h"

namespace app {
namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(),
                    [](char expected, char c) { return std::tolower(static_cast<unsigned char>(c)) == expected; });
}

// Printable ASCII without the characters a URL never holds literally.
bool isURLCharacter(unsigned char c) {
  return c > 0x20 && c < 0x7F && std::string_view("\"<>\\^`{|}").find(static_cast<char>(c)) == std::string_view::npos;
}

bool isPathCharacter(unsigned char c) {
  return std::isalnum(c) || std::string_view("-._~!$&'()*+,;=:@/").find(static_cast<char>(c)) != std::string_view::npos;
}

// The host of an authority: no user information, no port; an IPv6 literal keeps its brackets.
std::string_view hostOf(std::string_view authority) {
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  if (authority.starts_with('[')) return authority.substr(0, authority.find(']') + 1);
  return authority.substr(0, authority.find(':'));
}

// An absolute URL with a host, over https, or over http to this machine only: the bearer token
// must never cross a network in clear.
bool isUsableBaseURL(std::string_view text) {
  bool secure = false;
  std::string_view rest;
  if (startsWithIgnoringCase(text, "https://")) {
    secure = true;
    rest = text.substr(8);
  } else if (startsWithIgnoringCase(text, "http://")) {
    rest = text.substr(7);
  } else {
    return false;
  }
  const std::string_view host = hostOf(rest.substr(0, rest.find_first_of("/?#")));
  if (host.empty() || (!secure && !platform::isLoopbackHost(host))) return false;
  return std::all_of(text.begin(), text.end(), [](char c) { return isURLCharacter(static_cast<unsigned char>(c)); });
}

}  // namespace

bool isOpenableAddress(std::string_view url) { return isUsableBaseURL(url); }

std::optional<std::string> urlByAppendingPathComponent(std::string_view baseURL, std::string_view path) {
  if (!isUsableBaseURL(baseURL)) return std::nullopt;
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string url(baseURL);
  if (url.back() != '/') url += '/';
  for (const unsigned char c : path) {
    if (isPathCharacter(c)) {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 0x0F];
    }
  }
  return url;
}

}  // namespace app
