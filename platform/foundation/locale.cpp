/*
 * Answers questions about a locale by building an ICU locale from the identifier on each call;
 * nothing is cached.
 */
#include "platform/foundation/locale.h"

#include <unicode/ulocdata.h>

#include "platform/foundation/device.h"
#include "platform/foundation/icu_bridge.h"

namespace platform {

Locale Locale::current() { return Locale(Device::current().localeIdentifier); }

std::string Locale::languageCode() const { return icu_bridge::toIcu(*this).getLanguage(); }

std::string Locale::regionCode() const { return icu_bridge::toIcu(*this).getCountry(); }

bool Locale::usesImperialUnits() const {
  UErrorCode status = U_ZERO_ERROR;
  auto system = ulocdata_getMeasurementSystem(icu_bridge::toIcu(*this).getName(), &status);
  // Only the US system counts: ICU reports Britain's mixed system as a separate value, so "en_GB"
  // gives false.
  return U_SUCCESS(status) && system == UMS_US;
}

std::string Locale::uppercased(std::string_view text) const {
  return icu_bridge::toUtf8(icu_bridge::toUnicode(text).toUpper(icu_bridge::toIcu(*this)));
}

}  // namespace platform
