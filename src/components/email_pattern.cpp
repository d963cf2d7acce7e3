/*
 * Checks an address with a regex built once, on the first call; a domain without a dot, as in a@b,
 * passes.
 */
#include "src/components/email_pattern.h"

#include <regex>

namespace app {

bool matchesEmailPattern(const std::string& text) {
  static const std::regex pattern(
      R"(^[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?(?:\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,61}[a-zA-Z0-9])?)*$)",
      std::regex::ECMAScript | std::regex::icase);
  return std::regex_match(text, pattern);
}

}  // namespace app
