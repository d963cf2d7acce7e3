#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// `baseURL` with `path` appended as a path component: one "/" between them, and characters a
// URL path cannot hold percent-encoded. Nothing when `baseURL` is not an absolute https URL with
// a host, or an http one whose host is this machine (127.0.0.1, [::1], localhost): a request to
// it could not be sent, or would carry the bearer token in clear.
std::optional<std::string> urlByAppendingPathComponent(std::string_view baseURL, std::string_view path);

// Whether the app may open `url` at all: an absolute https URL with a host, or an http one to this
// machine, as for base URLs; never a file path or another scheme.
bool isOpenableAddress(std::string_view url);

}  // namespace app
