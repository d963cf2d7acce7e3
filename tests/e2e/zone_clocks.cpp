/*
 * Turns a wanted hour in a named zone into seconds since 1970, then starts the server with its
 * clock moved to that moment. A test picks a moment with the zone functions and passes it to
 * `clocksAt`, which stores the offset in `ahead`. `movedOn` reads that offset, so it has to come
 * after `clocksAt`.
 */
#include "tests/e2e/zone_clocks.h"

#include <ctime>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date_formatter.h"

namespace e2e {

namespace {

platform::Calendar calendarIn(const std::string& zone) {
  return platform::Calendar(platform::TimeZone::withIdentifier(zone).value(), platform::Locale("en_US_POSIX"));
}

}  // namespace

std::string dayIn(const std::string& zone, std::int64_t moment) {
  platform::DateFormatter formatter;
  formatter.setLocale(platform::Locale("en_US_POSIX"));
  formatter.setTimeZone(platform::TimeZone::withIdentifier(zone).value());
  formatter.setDateFormat("yyyy-MM-dd");
  return formatter.string(platform::Date(static_cast<double>(moment)));
}

std::int64_t localTime(const std::string& zone, std::int64_t moment, int days, int hours, int minutes) {
  const auto calendar = calendarIn(zone);
  // Days are added by the calendar, not as 86,400 seconds each, so a clock change in the zone
  // can't land on the wrong date.
  const auto shifted = calendar.adding(platform::Calendar::Component::day, days, platform::Date(static_cast<double>(moment)));
  auto parts = calendar.dateComponents(
      {platform::Calendar::Component::year, platform::Calendar::Component::month, platform::Calendar::Component::day},
      shifted.value());
  parts.hour = hours;
  parts.minute = minutes;
  return static_cast<std::int64_t>(calendar.date(parts).value().timeIntervalSince1970());
}

std::int64_t nextHourIn(const std::string& zone, int localHour) {
  const std::int64_t from = std::time(nullptr) + 10 * 60;
  // With `from` at 14:20 there and `localHour` 9, days -1 and 0 give moments already past, and day
  // 1 is returned.
  for (int days = -1;; ++days) {
    const std::int64_t moment = localTime(zone, from, days, localHour);
    if (moment >= from) return moment;
  }
}

void MovedClockWalkTest::clocksAt(std::int64_t moment, std::int64_t serverAhead,
                                  const std::vector<std::string>& serverOptions) {
  ahead = moment - std::time(nullptr);
  // Strictly ahead: a moment equal to now fails too.
  ASSERT_GT(ahead, 0);
  // Destroys the old server before the new one is built; the assignment below alone would overlap
  // them.
  server.reset();
  std::vector<std::string> options{"--demo-code", verificationCode, "--approval-delay",
                                   std::to_string(approvalDelaySeconds), "--clock-ahead",
                                   std::to_string(ahead + serverAhead)};
  options.insert(options.end(), serverOptions.begin(), serverOptions.end());
  server = std::make_unique<testing_support::StudyServerProcess>(testing_support::studyServerProgram(),
                                                                 folder / "server", options);
  ASSERT_TRUE(server->start()) << server->console();
}

std::vector<std::string> MovedClockWalkTest::movedOn(std::vector<std::string> script) const {
  script.insert(script.begin(), "background " + std::to_string(ahead));
  return script;
}

}  // namespace e2e
