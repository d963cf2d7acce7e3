/*
 * Checks the lookup of zones by identifier and abbreviation, offsets across daylight saving, the
 * list of known identifiers, and how the current zone and locale follow the device settings.
 * Lookups answer an optional that is empty for an unknown name. Offsets are asked for at fixed
 * instants, so results don't depend on the day the tests run.
 */
#include "platform/foundation/time_zone.h"

#include <algorithm>
#include <string>

#include "platform/foundation/device.h"
#include "platform/foundation/locale.h"
#include "tests/support/app_test.h"

namespace {

using platform::Date;
using platform::Device;
using platform::Locale;
using platform::TimeZone;

class TimeZoneTest : public testing_support::AppTest {};

constexpr Date kWinter(1705320000);  // 2024-01-15 12:00 UTC
constexpr Date kSummer(1719835200);  // 2024-07-01 12:00 UTC

TEST_F(TimeZoneTest, KnownZonesOnly) {
  EXPECT_EQ(TimeZone::withIdentifier("Europe/Berlin")->identifier(), "Europe/Berlin");
  EXPECT_EQ(TimeZone::withIdentifier("UTC")->secondsFromGMT(kSummer), 0);
  // An offset name is accepted but comes back in a normal form, and its offset is 5 * 3600 = 18000
  // seconds.
  EXPECT_EQ(TimeZone::withIdentifier("GMT+5")->identifier(), "GMT+05:00");
  EXPECT_EQ(TimeZone::withIdentifier("GMT+5")->secondsFromGMT(kWinter), 5 * 3600);
  EXPECT_EQ(TimeZone::withIdentifier("Mars/Olympus_Mons"), std::nullopt);
  EXPECT_EQ(TimeZone::withIdentifier(""), std::nullopt);
}

TEST_F(TimeZoneTest, AbbreviationsResolveThroughThePlatformTable) {
  EXPECT_EQ(TimeZone::withAbbreviation("PST")->identifier(), "America/Los_Angeles");
  EXPECT_EQ(TimeZone::withAbbreviation("UTC")->identifier(), "UTC");
  EXPECT_EQ(TimeZone::withAbbreviation("CET")->identifier(), "Europe/Paris");
  EXPECT_EQ(TimeZone::withAbbreviation("XYZ"), std::nullopt);
  // Abbreviations are case-sensitive: "PST" resolves and "pst" does not.
  EXPECT_EQ(TimeZone::withAbbreviation("pst"), std::nullopt);
}

TEST_F(TimeZoneTest, OffsetAndAbbreviationChangeWithDaylightSaving) {
  TimeZone pacific = *TimeZone::withIdentifier("America/Los_Angeles");
  EXPECT_EQ(pacific.secondsFromGMT(kWinter), -8 * 3600);
  EXPECT_EQ(pacific.secondsFromGMT(kSummer), -7 * 3600);
  EXPECT_FALSE(pacific.isDaylightSavingTime(kWinter));
  EXPECT_TRUE(pacific.isDaylightSavingTime(kSummer));
  EXPECT_EQ(pacific.abbreviation(kWinter), "PST");
  EXPECT_EQ(pacific.abbreviation(kSummer), "PDT");
  // 19800 seconds is 5 h 30 min, which an offset kept in whole hours would lose.
  EXPECT_EQ(TimeZone::withIdentifier("Asia/Kolkata")->secondsFromGMT(kSummer), 19800);
}

TEST_F(TimeZoneTest, KnownIdentifiersAreTheSortedGeographicZones) {
  auto ids = TimeZone::knownTimeZoneIdentifiers();
  EXPECT_GT(ids.size(), 300u);
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  for (const char* id : {"America/Los_Angeles", "Europe/Berlin", "Asia/Kolkata"}) {
    EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
  }
  EXPECT_EQ(std::find(ids.begin(), ids.end(), "US/Pacific"), ids.end()) << "aliases are left out";
  // The list and the lookup must agree: each identifier offered has to resolve.
  for (const auto& id : ids) EXPECT_TRUE(TimeZone::withIdentifier(id)) << id;
}

TEST_F(TimeZoneTest, CurrentZoneAndLocaleFollowTheDevice) {
  Device::set({.localeIdentifier = "de_DE", .timeZoneIdentifier = "Asia/Tokyo"});
  EXPECT_EQ(TimeZone::current().identifier(), "Asia/Tokyo");
  EXPECT_EQ(Locale::current(), Locale("de_DE"));
  // A device zone that cannot be resolved falls back to GMT instead of failing.
  Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = "Nowhere/Special"});
  EXPECT_EQ(TimeZone::current(), TimeZone::gmt());

  Device::reset();
  // After the reset the locale and zone are not fixed by the test, so it only asks that they are
  // usable.
  EXPECT_FALSE(Locale::current().identifier().empty());
  EXPECT_TRUE(TimeZone::withIdentifier(TimeZone::current().identifier()));
  EXPECT_EQ(Device::current().screenScale, 3);
}

}  // namespace
