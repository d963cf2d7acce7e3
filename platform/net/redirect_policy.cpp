#include "platform/net/redirect_policy.h"

#include <algorithm>
#include <cctype>

namespace platform {

std::string_view allowedRedirectSchemes(std::string_view url) {
  constexpr std::string_view secure = "https:";
  const bool fromSecure = url.size() >= secure.size() &&
                          std::equal(secure.begin(), secure.end(), url.begin(), [](char expected, char c) {
                            return std::tolower(static_cast<unsigned char>(c)) == expected;
                          });
  return fromSecure ? "https" : "http,https";
}

}  // namespace platform
