#pragma once

// Walks at an hour and in a zone of their choosing: the server started again with its clock
// ahead of the machine's, the program moving its own on as its first step, and the days and hours
// of a zone to choose the moment by.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/e2e/participant_walk.h"

namespace e2e {

// The day of `moment` (seconds since 1970) in `zone`, "yyyy-MM-dd".
std::string dayIn(const std::string& zone, std::int64_t moment);
// The moment `days` after the day of `moment` in `zone`, at `hours`:`minutes` there.
std::int64_t localTime(const std::string& zone, std::int64_t moment, int days, int hours, int minutes = 0);
// The next moment, at least ten minutes from now, at which the clock in `zone` reads `localHour`:00.
std::int64_t nextHourIn(const std::string& zone, int localHour);

class MovedClockWalkTest : public ParticipantWalkTest {
 protected:
  // Both clocks at `moment`: the server started again with its clock that far ahead of the
  // machine's, and every walk's program moving its own on as its first step (`movedOn`). The
  // server's clock runs `serverAhead` seconds beyond the phone's (behind it when negative), and it
  // starts with `serverOptions` besides.
  void clocksAt(std::int64_t moment, std::int64_t serverAhead = 0, const std::vector<std::string>& serverOptions = {});
  std::vector<std::string> movedOn(std::vector<std::string> script) const;

  std::int64_t ahead = 0;
};

}  // namespace e2e
