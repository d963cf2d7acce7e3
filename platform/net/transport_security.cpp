#include "platform/net/transport_security.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

std::string lowercase(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::tolower(c); });
  return result;
}

std::string schemeOf(std::string_view url) {
  const auto end = url.find("://");
  return end == std::string_view::npos ? std::string() : lowercase(url.substr(0, end));
}

// The authority of an absolute URL without user information.
std::string_view authorityOf(std::string_view url) {
  const auto start = url.find("://");
  if (start == std::string_view::npos) return {};
  std::string_view authority = url.substr(start + 3);
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  return authority;
}

}  // namespace

bool isLoopbackHost(std::string_view host) {
  // Only the names written out: "127.1" or "0x7f.1" reach this machine too, but a rule that read
  // every form a resolver accepts would be one more parser to get wrong.
  const std::string name = lowercase(host);
  return name == "127.0.0.1" || name == "localhost" || name == "[::1]";
}

std::string hostOfURL(std::string_view url) {
  const std::string_view authority = authorityOf(url);
  if (authority.starts_with('[')) return lowercase(authority.substr(0, authority.find(']') + 1));
  return lowercase(authority.substr(0, authority.find(':')));
}

std::string originOfURL(std::string_view url) {
  const std::string scheme = schemeOf(url);
  const std::string_view authority = authorityOf(url);
  const auto closing = authority.starts_with('[') ? authority.find(']') : 0;
  const auto colon = authority.find(':', closing == std::string_view::npos ? 0 : closing);
  std::string port = colon == std::string_view::npos ? "" : std::string(authority.substr(colon + 1));
  if (port.empty()) port = scheme == "https" ? "443" : "80";
  return scheme + "://" + hostOfURL(url) + ":" + port;
}

std::optional<URLError> transportSecurityRefusal(std::string_view url) {
  const std::string scheme = schemeOf(url);
  if (scheme == "https" && !hostOfURL(url).empty()) return std::nullopt;
  if (scheme == "http" && isLoopbackHost(hostOfURL(url))) return std::nullopt;
  if (scheme == "http") return URLError(URLError::Code::appTransportSecurityRequiresSecureConnection);
  return URLError(URLError::Code::unsupportedURL);
}

bool isFollowedRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::variant<URLRequest, URLError> redirectedRequest(const URLRequest& previous, int status,
                                                     const std::string& location) {
  // Where a redirect leads is the server's word, not the caller's: any refusal reads as the
  // platform's transport security.
  if (transportSecurityRefusal(location)) {
    return URLError(URLError::Code::appTransportSecurityRequiresSecureConnection);
  }
  URLRequest next = previous;
  next.url = location;
  const bool becomesGet = (status == 303 && previous.method != "HEAD") ||
                          ((status == 301 || status == 302) && previous.method == "POST");
  if (becomesGet) {
    next.method = "GET";
    next.body.reset();
    next.headers.remove("Content-Type");
    next.headers.remove("Content-Length");
  }
  if (originOfURL(location) != originOfURL(previous.url)) {
    // A password, a token or a form must not reach a server the caller never named.
    if (next.body) return URLError(URLError::Code::badServerResponse);
    for (const char* credential : {"Authorization", "Cookie", "Proxy-Authorization"}) next.headers.remove(credential);
  }
  return next;
}

}  // namespace platform
