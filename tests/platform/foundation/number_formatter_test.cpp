#include "platform/foundation/number_formatter.h"

#include <optional>
#include <string>

#include "platform/foundation/device.h"
#include "tests/support/app_test.h"

namespace {

using platform::Device;
using platform::Locale;
using platform::NumberFormatter;
using Style = platform::NumberFormatter::Style;

NumberFormatter formatter(Style style, const std::string& locale) {
  NumberFormatter result;
  result.setNumberStyle(style);
  result.setLocale(Locale(locale));
  return result;
}

class NumberFormatterTest : public testing_support::AppTest {};

TEST_F(NumberFormatterTest, WritesByStyleAndLocale) {
  struct Case {
    Style style;
    std::string locale;
    double number;
    std::string text;
  };
  const Case cases[] = {
      {Style::none, "en_US", 1234.5, "1234"},  // half to even
      {Style::none, "en_US", 72.6, "73"},
      {Style::none, "de_DE", -1234.6, "-1235"},
      {Style::decimal, "en_US", 1234.5678, "1,234.568"},
      {Style::decimal, "de_DE", 1234.5678, "1.234,568"},
      {Style::decimal, "fr_FR", 1234.5, "1\u202f234,5"},
      {Style::decimal, "en_US", 0.1 + 0.2, "0.3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatter(c.style, c.locale).string(c.number), c.text) << c.locale << " " << c.number;
  }
}

TEST_F(NumberFormatterTest, FractionDigitsStayOrdered) {
  NumberFormatter numbers = formatter(Style::decimal, "en_US");
  numbers.setMinimumFractionDigits(2);
  EXPECT_EQ(numbers.string(72), "72.00");
  numbers.setMaximumFractionDigits(1);
  EXPECT_EQ(numbers.minimumFractionDigits(), 1);
  EXPECT_EQ(numbers.string(72.46), "72.5");
  numbers.setMinimumFractionDigits(4);
  EXPECT_EQ(numbers.maximumFractionDigits(), 4);
  numbers.setNumberStyle(Style::decimal);
  EXPECT_EQ(numbers.minimumFractionDigits(), 0);
  EXPECT_EQ(numbers.maximumFractionDigits(), 3);
}

TEST_F(NumberFormatterTest, PadsOnlyWithAWidth) {
  NumberFormatter numbers = formatter(Style::decimal, "en_US");
  numbers.setPaddingPosition(NumberFormatter::PadPosition::afterSuffix);
  EXPECT_EQ(numbers.string(72), "72");
  numbers.setFormatWidth(5);
  numbers.setPaddingCharacter("*");
  EXPECT_EQ(numbers.string(72), "72***");
  numbers.setPaddingPosition(NumberFormatter::PadPosition::beforePrefix);
  EXPECT_EQ(numbers.string(-72), "**-72");
}

TEST_F(NumberFormatterTest, ReadsOnlyAWholeNumber) {
  Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "UTC"});
  NumberFormatter plain;
  EXPECT_EQ(plain.numberStyle(), Style::none);
  EXPECT_EQ(plain.number("80"), 80);
  EXPECT_EQ(plain.number("72.5"), 72.5);
  EXPECT_EQ(plain.number("-3"), -3);
  for (const char* text : {"", ".", "8a", "a8", "72.5kg", "80 ", "NaN"}) {
    EXPECT_EQ(plain.number(text), std::nullopt) << '"' << text << '"';
  }
  EXPECT_EQ(formatter(Style::decimal, "en_US").number("1,234.5"), 1234.5);
  EXPECT_EQ(formatter(Style::decimal, "de_DE").number("72,5"), 72.5);
  EXPECT_EQ(formatter(Style::decimal, "de_DE").number("1.234,5"), 1234.5);
}

}  // namespace
