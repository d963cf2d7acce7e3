#pragma once

namespace app {

// What our own server is told beside a call's body: a back end that does not know these headers
// ignores them, and every screen works without them.

// The zone whose midnights split a health upload's days, which our server keeps with each day.
inline constexpr const char* healthZoneHeader = "X-Health-Day-Zone";
// A survey step whose answer the participant emptied on screen (value "true"), where an empty
// answer alone leaves the stored one as it was.
inline constexpr const char* answerClearedHeader = "X-Answer-Cleared";
// The photograph task a head-area estimate was given for.
inline constexpr const char* taskIdHeader = "X-Task-Id";

}  // namespace app
