/*
 * Passes an empty text at once, then tests digits, parse and limit in turn.
 */
#include "src/components/percent_answer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace app {

bool isAcceptedPercentAnswer(std::string_view text) {
  if (text.empty()) return true;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return false;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Leading zeros pass, as "0100" reads as 100; twenty nines overflow and error refuses them.
  return error == std::errc() && end == text.data() + text.size() && value <= 100;
}

}  // namespace app
