#pragma once

#include <string>
#include <utility>

#include "platform/foundation/locale.h"
#include "platform/foundation/measurement.h"
#include "platform/foundation/number_formatter.h"

namespace platform {

// Writes measurements for people: "72.5kg", "72.5 kg", "72.5 kilograms". Unless told to keep the
// given unit, it converts to the locale's customary one (pounds and feet in the US, kilograms
// and metres elsewhere). The number is written by `numberFormatter` in the formatter's locale.
class MeasurementFormatter {
 public:
  // Raw values as on the platform.
  enum class UnitStyle { shortStyle = 1, mediumStyle = 2, longStyle = 3 };
  enum UnitOptions : unsigned { providedUnit = 1 };

  // Medium style, the device's locale, a decimal number formatter.
  MeasurementFormatter();

  UnitStyle unitStyle() const { return unitStyle_; }
  void setUnitStyle(UnitStyle style) { unitStyle_ = style; }
  unsigned unitOptions() const { return unitOptions_; }
  void setUnitOptions(unsigned options) { unitOptions_ = options; }
  const Locale& locale() const { return locale_; }
  void setLocale(Locale locale) { locale_ = std::move(locale); }
  const NumberFormatter& numberFormatter() const { return numberFormatter_; }
  NumberFormatter& numberFormatter() { return numberFormatter_; }
  void setNumberFormatter(NumberFormatter formatter) { numberFormatter_ = std::move(formatter); }

  std::string string(const Measurement& measurement) const;

 private:
  Dimension displayUnit(const Dimension& unit) const;

  UnitStyle unitStyle_ = UnitStyle::mediumStyle;
  unsigned unitOptions_ = 0;
  Locale locale_;
  NumberFormatter numberFormatter_;
};

}  // namespace platform
