#include "src/components/email_pattern.h"

#include <algorithm>
#include <string_view>

namespace app {

namespace {

bool isAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool isLocalCharacter(char c) {
  return isAsciiLetterOrDigit(c) || std::string_view(".!#$%&'*+/=?^_`{|}~-").find(c) != std::string_view::npos;
}

// One to sixty-three letters, digits and hyphens, a letter or digit at each end.
bool isDomainLabel(std::string_view label) {
  if (label.empty() || label.size() > 63) return false;
  if (!isAsciiLetterOrDigit(label.front()) || !isAsciiLetterOrDigit(label.back())) return false;
  return std::all_of(label.begin(), label.end(), [](char c) { return isAsciiLetterOrDigit(c) || c == '-'; });
}

}  // namespace

// One pass over the text: a pattern engine that backtracks recurses per character and ends the
// program on a long enough text.
bool matchesEmailPattern(const std::string& text) {
  if (text.size() > kLongestEmail) return false;
  const auto at = text.find('@');
  if (at == std::string::npos || at == 0) return false;
  const std::string_view local(text.data(), at);
  if (!std::all_of(local.begin(), local.end(), isLocalCharacter)) return false;
  std::string_view domain(text.data() + at + 1, text.size() - at - 1);
  while (true) {
    const auto dot = domain.find('.');
    if (!isDomainLabel(domain.substr(0, dot))) return false;
    if (dot == std::string_view::npos) return true;
    domain.remove_prefix(dot + 1);
  }
}

}  // namespace app
