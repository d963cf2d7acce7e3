#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/net/url_error.h"
#include "platform/net/url_request.h"

namespace platform {

// The phone's transport security, which every load obeys, the first address and every redirect
// alike: https anywhere, plain http only to this machine (where test and demo servers answer),
// nothing else.

// "127.0.0.1", "localhost" and "[::1]", in any case.
bool isLoopbackHost(std::string_view host);

// The host of an absolute URL, lower-cased, without user information or port; an IPv6 literal
// keeps its brackets. Empty when the URL has no "scheme://".
std::string hostOfURL(std::string_view url);

// "scheme://host:port", lower-cased and with the scheme's default port written out, so two
// addresses of one server compare equal.
std::string originOfURL(std::string_view url);

// Why `url` may not be loaded: unsupportedURL for a scheme other than http(s),
// appTransportSecurityRequiresSecureConnection for plain http off this machine.
std::optional<URLError> transportSecurityRefusal(std::string_view url);

// The request a redirect answer leads to, as the platform follows it: 301 and 302 turn a POST
// into a GET and 303 anything but HEAD, without the body; 307 and 308 keep method and body.
// To another origin no credentials follow (Authorization, Cookie, Proxy-Authorization), and a
// body that would have to follow is refused instead. `location` is the absolute address.
std::variant<URLRequest, URLError> redirectedRequest(const URLRequest& previous, int status,
                                                     const std::string& location);

// The statuses that carry a redirect to follow.
bool isFollowedRedirect(int status);

}  // namespace platform
