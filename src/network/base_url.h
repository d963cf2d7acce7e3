#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// `baseURL` with `path` appended as a path component: one "/" between them, and characters a
// URL path cannot hold percent-encoded. Nothing when `baseURL` is not an absolute http(s) URL
// with a host, since a request to it could not be sent.
std::optional<std::string> urlByAppendingPathComponent(std::string_view baseURL, std::string_view path);

}  // namespace app
