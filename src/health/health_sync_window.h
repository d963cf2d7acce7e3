#pragma once

#include <optional>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date.h"
#include "src/health/sent_health_days.h"

namespace app {

// The days a health sync reads and sends, each whole in the calendar's zone: the midnights that
// start its first and its last day. In a zone other than the one `sent` names, either window
// reaches back to the first day ever sent: the back end replaces a day by its date, so only every
// day sent again, split in the new zone, leaves no old day holding a walk the new split moved onto
// the next day, or dropping one it moved onto the day before.
struct HealthSyncWindow {
  // How far back a sync reaches in the zone it sent in last.
  static constexpr int caughtUpDays = 30;

  platform::Date first;
  platform::Date last;

  // "Sync Data": the last thirty days, today, and tomorrow for a night begun this evening.
  static HealthSyncWindow manual(const platform::Calendar& calendar, platform::Date now,
                                 const std::optional<SentHealthDays>& sent = std::nullopt);
  // The daily sync: the same thirty days, completed ones only, up to yesterday. Every day is sent
  // whole again, so a sample that came late is sent with its day.
  static HealthSyncWindow daily(const platform::Calendar& calendar, platform::Date now,
                                const std::optional<SentHealthDays>& sent = std::nullopt);
};

}  // namespace app
