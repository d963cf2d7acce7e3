#pragma once

// The values the app's screens send, read as they write them, and the checks their forms make
// before sending: the server takes what a screen would send and refuses anything else with a
// 400 in words the screen can show, before anything is stored.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/call.h"

namespace study_server {

// A day written "2026-03-05", as days since 1970; none for a text that names no day of the
// calendar.
std::optional<std::int64_t> calendarDay(std::string_view text);
// A moment as the forms write one, "2026-03-05T14:30:00.000-0800", in milliseconds since 1970;
// none for any other text.
std::optional<std::int64_t> formMoment(std::string_view text);

// A field as a record keeps it (a number or a list written out; a query's value where the body
// has none), so a check sees what would be stored.
std::string sentText(const Call& call, const char* key);
// Refuses a field the form never sends without a character (blanks count as characters), in
// the form's own `reason`.
void requireFilled(const Call& call, const char* key, const char* reason);
// Refuses a field that is none of `choices`, with `reason`.
void requireOneOf(const Call& call, const char* key, std::initializer_list<std::string_view> choices,
                  const char* reason);
// Refuses a field that is not a time the form picked: milliseconds since 1970, above 0.
std::int64_t requireMilliseconds(const Call& call, const char* key, const char* reason);
// The same for a picker that stops at now: a time after now (but for a phone's clock running a
// little ahead of the server's) is refused too.
std::int64_t requirePastMilliseconds(const Call& call, const char* key, const char* reason);
// How far, in seconds, a phone's clock may run ahead of the server's: a picker that stops at the
// phone's now, or a day begun on the phone, may be that far in the server's future.
inline constexpr std::int64_t phoneClockLead = 10 * 60;
// Whether `milliseconds` since 1970 is no later than now, give or take that clock's lead.
bool notAfterNow(std::int64_t milliseconds);
// The latest calendar day that is today somewhere (the zone furthest east, UTC+14, calls a day
// today first), give or take that clock's lead, as days since 1970: a day a phone picks or splits
// as today is no later.
std::int64_t latestToday();
// The calendar day a picked day's time value names, as the app sends one (the day's noon in UTC):
// its day in UTC, as days since 1970.
std::int64_t dayOfTimeValue(std::int64_t milliseconds);
// Refuses a field sent that is not a whole number written as text ("12"; empty when the form
// may leave it empty), in the form's own `reason`.
void requireWholeNumberText(const Call& call, const char* key, const char* reason);

// A route that records what a screen fills in, and the members that screen sends.
struct RecordingForm {
  const char* path;
  std::vector<std::string_view> members;
  // Whether it takes health days: one, or a list of them.
  bool days = false;
};
#define VELM_FORM(name, path, ...) name,
#define VELM_DAYS_FORM(name, path, ...) name,
enum class FormName {
#include "server/recording_forms.h"
};
#undef VELM_FORM
#undef VELM_DAYS_FORM
const RecordingForm& recordingForm(FormName name);

// The call with only the members its form sends (in its body or its query; in each day of a
// list of days): what a form leaves out is not the caller's to set, such as whether a report was
// handed in or a medicine ended. A member naming the participant ("userId", "patientId") is kept
// as the session's participant, which is what the app sends; the server never takes whose record
// it is from the call. The forms send every member as text, so any other JSON value (a number,
// true or false, null, a list or an object) is refused with a 400 in words.
Call withFormFields(const Call& call, const RecordingForm& form);

}  // namespace study_server
