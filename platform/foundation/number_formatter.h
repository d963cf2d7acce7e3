#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/foundation/locale.h"

namespace platform {

// Writes and reads numbers in a locale. The plain style writes whole numbers without grouping;
// the decimal style groups thousands and keeps up to three fraction digits. Reading is strict:
// the whole text must be a number in the locale's notation.
class NumberFormatter {
 public:
  // Raw values as on the platform.
  enum class Style { none = 0, decimal = 1 };
  enum class PadPosition { beforePrefix = 0, afterPrefix = 1, beforeSuffix = 2, afterSuffix = 3 };

  // The plain style in the device's locale.
  NumberFormatter();

  Style numberStyle() const { return style_; }
  // Resets the fraction digits and grouping to the style's own.
  void setNumberStyle(Style style);
  const Locale& locale() const { return locale_; }
  void setLocale(Locale locale) { locale_ = std::move(locale); }

  int minimumFractionDigits() const { return minimumFractionDigits_; }
  // Raises the maximum when it would fall below.
  void setMinimumFractionDigits(int digits);
  int maximumFractionDigits() const { return maximumFractionDigits_; }
  // Lowers the minimum when it would rise above.
  void setMaximumFractionDigits(int digits);
  bool usesGroupingSeparator() const { return usesGroupingSeparator_; }
  void setUsesGroupingSeparator(bool uses) { usesGroupingSeparator_ = uses; }

  // Padding applies only when a width is set: shorter texts are filled with the character.
  int formatWidth() const { return formatWidth_; }
  void setFormatWidth(int width) { formatWidth_ = width; }
  const std::string& paddingCharacter() const { return paddingCharacter_; }
  void setPaddingCharacter(std::string character) { paddingCharacter_ = std::move(character); }
  PadPosition paddingPosition() const { return paddingPosition_; }
  void setPaddingPosition(PadPosition position) { paddingPosition_ = position; }

  // Rounds half to even at the last kept digit.
  std::string string(double number) const;
  std::optional<double> number(std::string_view text) const;

 private:
  Style style_ = Style::none;
  Locale locale_;
  int minimumFractionDigits_ = 0;
  int maximumFractionDigits_ = 0;
  bool usesGroupingSeparator_ = false;
  int formatWidth_ = 0;
  std::string paddingCharacter_ = " ";
  PadPosition paddingPosition_ = PadPosition::beforePrefix;
};

}  // namespace platform
