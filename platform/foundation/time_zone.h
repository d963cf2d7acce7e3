#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/foundation/date.h"

namespace platform {

// A time zone of the tz database ("Europe/Berlin", "America/Los_Angeles"), "UTC", "GMT", or a
// fixed offset ("GMT+05:30"). Only known zones can be made.
class TimeZone {
 public:
  static std::optional<TimeZone> withIdentifier(std::string_view identifier);
  // By the platform's abbreviation table ("PST", "CET", "UTC"); none for one it does not list.
  static std::optional<TimeZone> withAbbreviation(std::string_view abbreviation);
  // The device's time zone at the time of the call; GMT when the device names an unknown one.
  static TimeZone current();
  static TimeZone gmt();

  // Every geographic zone, sorted: what a time-zone picker offers.
  static std::vector<std::string> knownTimeZoneIdentifiers();
  // Abbreviation to identifier, as `withAbbreviation` reads it.
  static const std::map<std::string, std::string, std::less<>>& abbreviationDictionary();

  const std::string& identifier() const { return identifier_; }
  int secondsFromGMT(Date date) const;
  int secondsFromGMT() const { return secondsFromGMT(Date::now()); }
  bool isDaylightSavingTime(Date date) const;
  // The short name in force at `date` in American English: "PST", "PDT", "GMT+1".
  std::string abbreviation(Date date) const;
  std::string abbreviation() const { return abbreviation(Date::now()); }

  bool operator==(const TimeZone&) const = default;

 private:
  explicit TimeZone(std::string identifier) : identifier_(std::move(identifier)) {}
  std::string identifier_;
};

}  // namespace platform
