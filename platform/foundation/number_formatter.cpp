/*
 * Holds number settings and builds a fresh ICU format from them on each call, so a change takes
 * effect at once.
 */
#include "platform/foundation/number_formatter.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/icu_bridge.h"

namespace platform {

NumberFormatter::NumberFormatter() : locale_(Locale::current()) {}

void NumberFormatter::setNumberStyle(Style style) {
  style_ = style;
  bool decimal = style == Style::decimal;
  // Overwrites digits and grouping set earlier, so choose the style first and adjust it
  // afterwards.
  minimumFractionDigits_ = 0;
  maximumFractionDigits_ = decimal ? 3 : 0;
  usesGroupingSeparator_ = decimal;
}

void NumberFormatter::setMinimumFractionDigits(int digits) {
  minimumFractionDigits_ = digits;
  // Keeps minimum at or below maximum: in the decimal style, a minimum of 5 lifts the maximum from
  // 3 to 5.
  maximumFractionDigits_ = std::max(maximumFractionDigits_, digits);
}

void NumberFormatter::setMaximumFractionDigits(int digits) {
  maximumFractionDigits_ = digits;
  minimumFractionDigits_ = std::min(minimumFractionDigits_, digits);
}

std::string NumberFormatter::string(double number) const {
  auto format = icu_bridge::toIcu(*this);
  if (!format) return "";
  icu::UnicodeString text;
  format->format(number, text);
  return icu_bridge::toUtf8(text);
}

std::optional<double> NumberFormatter::number(std::string_view text) const {
  auto format = icu_bridge::toIcu(*this);
  if (!format || text.empty()) return std::nullopt;
  icu::UnicodeString unicode = icu_bridge::toUnicode(text);
  icu::Formattable result;
  icu::ParsePosition position(0);
  format->parse(unicode, result, position);
  // The parse must reach the end: "12kg" stops at index 2 of 4 and is refused.
  if (position.getErrorIndex() >= 0 || position.getIndex() != unicode.length()) return std::nullopt;
  UErrorCode status = U_ZERO_ERROR;
  double value = result.getDouble(status);
  // ICU can read the locale's not-a-number symbol as a value, which is refused here.
  if (U_FAILURE(status) || std::isnan(value)) return std::nullopt;
  return value;
}

}  // namespace platform
