#include "src/health/health_sync_window.h"

#include <algorithm>
#include <optional>

#include "platform/foundation/time_zone.h"
#include "src/health/health_day_bounds.h"

namespace app {

using platform::Calendar;
using platform::Date;

namespace {

Date daysAfter(const Calendar& calendar, Date day, int count) {
  return calendar.startOfDay(calendar.adding(Calendar::Component::day, count, day).value_or(day));
}

// The midnight here of the sleep day that holds `moment`: a night runs from 18:00 to 18:00 and
// carries the date on which it ends.
Date sleepDayHolding(const Calendar& here, Date moment) {
  const Date midnight = here.startOfDay(moment);
  const Date next = nextMidnight(here, midnight);
  return moment < eveningBefore(here, next) ? midnight : next;
}

// The midnights here of the first and the last day that `held`'s steps or sleep fall on, as the
// zone that split it did, and of the day of its own name.
struct Reach {
  Date first;
  Date last;
  Date named;
};

// None when this zone splits the day alike, or when its date names no day.
std::optional<Reach> reachOf(const Calendar& here, const HealthDayHeld& held) {
  // Split by this very zone: alike, with no date work (most days a sync reads). A back end that
  // does not say which zone split a day leaves the window this zone's own.
  if (!held.timezone || held.timezone == here.timeZone().identifier()) return std::nullopt;
  const auto named = healthDayMidnight(here, held.date);
  const auto zone = platform::TimeZone::withIdentifier(*held.timezone);
  if (!named || !zone) return std::nullopt;
  const Calendar there(*zone, here.locale());
  const auto midnight = healthDayMidnight(there, held.date);
  if (!midnight) return std::nullopt;
  const HealthDayBounds bounds = healthDayBounds(there, *midnight);
  if (bounds == healthDayBounds(here, *named)) return std::nullopt;
  const Date lastStep = bounds.stepsEnd.addingTimeInterval(-1);
  const Date lastSleep = bounds.sleepEnd.addingTimeInterval(-1);
  return Reach{std::min({*named, here.startOfDay(bounds.stepsStart), sleepDayHolding(here, bounds.sleepStart)}),
               std::max({*named, here.startOfDay(lastStep), sleepDayHolding(here, lastSleep)}), *named};
}

HealthSyncWindow reaching(const Calendar& calendar, Date now, HealthSyncWindow window,
                          const std::vector<HealthDayHeld>& held) {
  const Date tomorrow = daysAfter(calendar, calendar.startOfDay(now), 1);
  for (const auto& day : held) {
    const auto reach = reachOf(calendar, day);
    if (!reach) continue;
    window.first = std::min(window.first, reach->first);
    // After tomorrow no sample has come yet: the day of the held one's own name goes there, and
    // takes its place.
    window.last = std::max({window.last, reach->named, std::min(reach->last, tomorrow)});
  }
  return window;
}

}  // namespace

HealthSyncWindow HealthSyncWindow::manual(const Calendar& calendar, Date now, const std::vector<HealthDayHeld>& held) {
  const Date today = calendar.startOfDay(now);
  return reaching(calendar, now, {daysAfter(calendar, today, -caughtUpDays), daysAfter(calendar, today, 1)}, held);
}

HealthSyncWindow HealthSyncWindow::daily(const Calendar& calendar, Date now, const std::vector<HealthDayHeld>& held) {
  const Date today = calendar.startOfDay(now);
  return reaching(calendar, now, {daysAfter(calendar, today, -caughtUpDays), daysAfter(calendar, today, -1)}, held);
}

}  // namespace app
