#pragma once

#include <string>

namespace platform {

// The phone the app believes it runs on: its region settings and its screen. `Locale::current()`,
// `TimeZone::current()` and `Calendar::current()` follow it; tests pin it with `set`, and the
// test fixture puts the defaults back after each test.
struct Device {
  // Empty identifiers mean the host's: `VELM_LOCALE` / `VELM_TIME_ZONE`, else the host's own
  // language and time zone.
  std::string localeIdentifier;
  std::string timeZoneIdentifier;

  double screenScale = 3;
  double screenWidth = 390;
  double screenHeight = 844;
  double safeAreaTop = 47;
  double safeAreaBottom = 34;

  std::string name = "iPhone";
  std::string model = "iPhone";
  std::string systemName = "iOS";
  std::string systemVersion = "17.0";

  // The settings in force, with the identifiers resolved.
  static Device current();
  static void set(Device device);
  static void reset();
};

}  // namespace platform
