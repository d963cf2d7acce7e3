#pragma once

#include <vector>

#include "platform/foundation/calendar.h"
#include "platform/foundation/date.h"
#include "src/network/records/health_days_held_model.h"

namespace app {

// The days a health sync reads and sends, each whole in the calendar's zone: the midnights that
// start its first and its last day. The back end keeps each day with the zone that split it,
// whichever phone sent it; a day it holds that this zone splits otherwise is sent again, and so
// is every day here that its samples fall on, since the back end replaces a day by its date: only
// then does no sample stay counted on two days, nor drop between them.
struct HealthSyncWindow {
  // How far back a sync reaches when the days held are split as here.
  static constexpr int caughtUpDays = 30;

  platform::Date first;
  platform::Date last;

  // "Sync Data": the last thirty days, today, and tomorrow for a night begun this evening.
  static HealthSyncWindow manual(const platform::Calendar& calendar, platform::Date now,
                                 const std::vector<HealthDayHeld>& held = {});
  // The daily sync: the same thirty days, completed ones only, up to yesterday. Every day is sent
  // whole again, so a sample that came late is sent with its day. Where a day held from another
  // zone reaches today or tomorrow, those go too, as they are now.
  static HealthSyncWindow daily(const platform::Calendar& calendar, platform::Date now,
                                const std::vector<HealthDayHeld>& held = {});
};

}  // namespace app
