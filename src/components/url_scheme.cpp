#include "src/components/url_scheme.h"

#include <cctype>

namespace app {

std::optional<std::string> urlScheme(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return std::nullopt;
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    const bool valid = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
    if (!valid) return std::nullopt;
    scheme += static_cast<char>(std::tolower(c));
  }
  return scheme;
}

}  // namespace app
