/*
 * Turns floats and ranges into text, choosing fixed or exponent form by magnitude.
 */
#include "src/components/rk_range.h"

#include <charconv>
#include <cmath>

namespace app {

std::string floatDescription(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const float magnitude = std::fabs(value);
  const bool exponent = magnitude >= 16777216.0f || (magnitude != 0 && magnitude < 1e-4f);
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                    exponent ? std::chars_format::scientific : std::chars_format::fixed);
  std::string text(buffer, result.ptr);
  // A whole value comes out of to_chars bare, so 5 gives "5" and then "5.0". 16777216 takes the
  // exponent form, "1.6777216e+07", and is left alone.
  if (!exponent && text.find('.') == std::string::npos) text += ".0";
  return text;
}

std::string description(const RKRange<float>& range) {
  return "location : " + floatDescription(range.location) + " length: " + floatDescription(range.length);
}

}  // namespace app
