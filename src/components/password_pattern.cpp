#include "src/components/password_pattern.h"

#include <string_view>

namespace app {

// One pass over the text, never a backtracking pattern engine: it recurses per character and
// ends the program on a long enough text.
bool matchesPasswordPattern(const std::string& text) {
  if (text.size() < 8 || text.size() > kLongestPassword) return false;
  bool lower = false, upper = false, digit = false, symbol = false;
  for (char c : text) {
    if (c >= 'a' && c <= 'z') {
      lower = true;
    } else if (c >= 'A' && c <= 'Z') {
      upper = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else if (std::string_view("$@!%*?&#").find(c) != std::string_view::npos) {
      symbol = true;
    } else {
      return false;
    }
  }
  return lower && upper && digit && symbol;
}

}  // namespace app
