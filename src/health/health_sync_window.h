#pragma once

#include <optional>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date.h"

namespace app {

// The days a health sync reads and sends, each whole in the calendar's zone: the midnights that
// start its first and its last day.
struct HealthSyncWindow {
  // How far back a sync reaches at most.
  static constexpr int caughtUpDays = 30;
  // The days before yesterday whose samples may still reach the health store (a watch that syncs
  // late), so every daily sync sends them again.
  static constexpr int stillChangingDays = 7;

  platform::Date first;
  platform::Date last;

  // "Sync Data": the last thirty days, today, and tomorrow for a night begun this evening.
  static HealthSyncWindow manual(const platform::Calendar& calendar, platform::Date now);
  // The daily sync: completed days only, up to yesterday, from the earlier of the seven days
  // before yesterday and the day after `confirmedDay` (the last the back end confirmed), but no
  // further back than the manual sync reaches. Every day of it is sent whole again, so a sample
  // that came late and a day moved by a zone change are both set right.
  static HealthSyncWindow daily(const platform::Calendar& calendar, platform::Date now,
                                std::optional<platform::Date> confirmedDay);
};

}  // namespace app
