#include "platform/foundation/measurement_formatter.h"

#include <stdexcept>
#include <string>

#include "platform/foundation/device.h"
#include "tests/support/app_test.h"

namespace {

using platform::Locale;
using platform::Measurement;
using platform::MeasurementFormatter;
using platform::UnitLength;
using platform::UnitMass;
using UnitStyle = platform::MeasurementFormatter::UnitStyle;

class MeasurementFormatterTest : public testing_support::AppTest {};

TEST_F(MeasurementFormatterTest, ConvertsThroughTheBaseUnit) {
  Measurement hundredPounds{100, UnitMass::pounds()};
  EXPECT_DOUBLE_EQ(hundredPounds.converted(UnitMass::kilograms()).value, 45.359237);
  EXPECT_EQ(hundredPounds.converted(UnitMass::kilograms()).unit.symbol(), "kg");
  EXPECT_DOUBLE_EQ((Measurement{180, UnitLength::centimeters()}.converted(UnitLength::inches()).value),
                   180 / 2.54);
  EXPECT_DOUBLE_EQ((Measurement{1, UnitLength::feet()}.converted(UnitLength::inches()).value), 12);
  EXPECT_THROW(hundredPounds.converted(UnitLength::meters()), std::invalid_argument);
}

TEST_F(MeasurementFormatterTest, KeepsTheProvidedUnitInEachStyleAndLocale) {
  struct Case {
    std::string locale;
    UnitStyle style;
    double value;
    // The unit is made in the loop: GCC 12 at -O3 mistakes the string inside a unit held in this
    // array for one that may be destroyed uninitialised.
    platform::Dimension (*unit)();
    std::string text;
  };
  const Case cases[] = {
      {"en_US", UnitStyle::shortStyle, 72.5, UnitMass::kilograms, "72.5kg"},
      {"en_US", UnitStyle::mediumStyle, 72.5, UnitMass::kilograms, "72.5 kg"},
      {"en_US", UnitStyle::longStyle, 72.5, UnitMass::kilograms, "72.5 kilograms"},
      {"en_US", UnitStyle::longStyle, 1, UnitMass::kilograms, "1 kilogram"},
      {"de_DE", UnitStyle::mediumStyle, 1234.5, UnitMass::kilograms, "1.234,5 kg"},
      {"de_DE", UnitStyle::longStyle, 72.5, UnitMass::kilograms, "72,5 Kilogramm"},
      {"en_US", UnitStyle::mediumStyle, 180, UnitLength::centimeters, "180 cm"},
      {"en_US", UnitStyle::longStyle, 6, UnitLength::feet, "6 feet"},
  };
  for (const auto& c : cases) {
    MeasurementFormatter formatter;
    formatter.setLocale(Locale(c.locale));
    formatter.setUnitStyle(c.style);
    formatter.setUnitOptions(MeasurementFormatter::providedUnit);
    EXPECT_EQ(formatter.string({c.value, c.unit()}), c.text);
  }
}

TEST_F(MeasurementFormatterTest, OtherwiseUsesTheLocalesCustomaryUnit) {
  MeasurementFormatter formatter;
  formatter.setLocale(Locale("en_US"));
  EXPECT_EQ(formatter.string({100, UnitMass::kilograms()}), "220.462 lb");
  EXPECT_EQ(formatter.string({180, UnitLength::centimeters()}), "70.866 in");
  formatter.setLocale(Locale("de_DE"));
  EXPECT_EQ(formatter.string({100, UnitMass::pounds()}), "45,359 kg");
  EXPECT_EQ(formatter.string({100, UnitMass::kilograms()}), "100 kg");
}

TEST_F(MeasurementFormatterTest, WritesTheNumberWithItsNumberFormatter) {
  platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "UTC"});
  MeasurementFormatter formatter;
  EXPECT_EQ(formatter.numberFormatter().numberStyle(), platform::NumberFormatter::Style::decimal);
  formatter.setUnitOptions(MeasurementFormatter::providedUnit);
  EXPECT_EQ(formatter.string({72.4567, UnitMass::kilograms()}), "72.457 kg");
  formatter.numberFormatter().setMaximumFractionDigits(0);
  EXPECT_EQ(formatter.string({72.4567, UnitMass::kilograms()}), "72 kg");
  formatter.numberFormatter().setMinimumFractionDigits(2);
  EXPECT_EQ(formatter.string({72, UnitMass::kilograms()}), "72.00 kg");
}

}  // namespace
