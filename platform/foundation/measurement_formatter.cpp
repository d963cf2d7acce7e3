/*
 * Writes a measurement in three steps: choose the unit to show, convert the value to it, then let
 * ICU join number and unit name in the locale. The number settings come from the formatter's own
 * NumberFormatter, but its locale is overridden.
 */
#include "platform/foundation/measurement_formatter.h"

#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

#include <memory>

#include "platform/foundation/icu_bridge.h"

namespace platform {
namespace {

const char* icuUnitIdentifier(const Dimension& unit) {
  if (unit == UnitMass::kilograms()) return "kilogram";
  if (unit == UnitMass::pounds()) return "pound";
  if (unit == UnitLength::meters()) return "meter";
  if (unit == UnitLength::centimeters()) return "centimeter";
  if (unit == UnitLength::inches()) return "inch";
  // A unit added to Dimension needs its own line above, since whatever matches none of them is
  // written as feet.
  return "foot";
}

// The platform's short style is ICU's narrow one, its medium ICU's short.
UMeasureFormatWidth icuWidth(MeasurementFormatter::UnitStyle style) {
  switch (style) {
    case MeasurementFormatter::UnitStyle::shortStyle: return UMEASFMT_WIDTH_NARROW;
    case MeasurementFormatter::UnitStyle::mediumStyle: return UMEASFMT_WIDTH_SHORT;
    case MeasurementFormatter::UnitStyle::longStyle: return UMEASFMT_WIDTH_WIDE;
  }
  return UMEASFMT_WIDTH_SHORT;
}

}  // namespace

MeasurementFormatter::MeasurementFormatter() : locale_(Locale::current()) {
  numberFormatter_.setNumberStyle(NumberFormatter::Style::decimal);
}

// Swaps units in pairs of like size, centimetres with inches and metres with feet, so a height in
// centimetres never turns into feet. A unit already customary comes back unchanged.
Dimension MeasurementFormatter::displayUnit(const Dimension& unit) const {
  if (unitOptions_ & providedUnit) return unit;
  bool imperial = locale_.usesImperialUnits();
  if (imperial) {
    if (unit == UnitMass::kilograms()) return UnitMass::pounds();
    if (unit == UnitLength::centimeters()) return UnitLength::inches();
    if (unit == UnitLength::meters()) return UnitLength::feet();
  } else {
    if (unit == UnitMass::pounds()) return UnitMass::kilograms();
    if (unit == UnitLength::inches()) return UnitLength::centimeters();
    if (unit == UnitLength::feet()) return UnitLength::meters();
  }
  return unit;
}

std::string MeasurementFormatter::string(const Measurement& measurement) const {
  Measurement shown = measurement.converted(displayUnit(measurement.unit));
  // Works on a copy, so that forcing the locale leaves the caller's number formatter as it was.
  // With the default settings in the US, 72.5 kg shows as about 159.835 lb.
  NumberFormatter numbers = numberFormatter_;
  numbers.setLocale(locale_);
  auto numberFormat = icu_bridge::toIcu(numbers);
  if (!numberFormat) return "";
  UErrorCode status = U_ZERO_ERROR;
  // The format takes ownership of the number format, and the measure below takes the cloned unit.
  icu::MeasureFormat format(icu_bridge::toIcu(locale_), icuWidth(unitStyle_), numberFormat.release(),
                            status);
  icu::MeasureUnit unit = icu::MeasureUnit::forIdentifier(icuUnitIdentifier(shown.unit), status);
  icu::Measure value(shown.value, unit.clone(), status);
  if (U_FAILURE(status)) return "";
  icu::UnicodeString text;
  icu::FieldPosition position;
  format.formatMeasures(&value, 1, text, position, status);
  return U_SUCCESS(status) ? icu_bridge::toUtf8(text) : "";
}

}  // namespace platform
