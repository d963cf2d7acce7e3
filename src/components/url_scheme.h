#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

// The scheme of a URL text, lower-cased ("https" of "HTTPS://a.b"); none for a text without one
// ("/path", "www.example.com").
std::optional<std::string> urlScheme(std::string_view url);

}  // namespace app
