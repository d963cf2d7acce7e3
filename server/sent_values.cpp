/*
 * Reads days, moments and numbers out of the text a call carries, and stops the call with a 400
 * CallError when a value does not fit. The require checks read a field through sentText, so they
 * judge the same text whether it came in the body or elsewhere in the call. Limits that depend on
 * the present take StudyState::now() in seconds and widen it by phoneClockLead. Separately,
 * recordingForm finds a form's member list, and withFormFields cuts a call down to those members.
 */
#include "server/sent_values.h"

#include <algorithm>
#include <chrono>

#include "server/demo_study.h"
#include "server/handlers.h"

namespace study_server {
namespace {

// The number `count` decimal digits from `from` of `text` write, signs and blanks not taken.
std::optional<int> digitsAt(std::string_view text, std::size_t from, std::size_t count) {
  // Checked first because substr throws when it starts past the end of the text.
  if (text.size() < from + count) return std::nullopt;
  const std::string_view part = text.substr(from, count);
  if (!std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  // wholeNumber may be dereferenced here because the part is digits only, and the callers ask for
  // at most four, which fit an int.
  return static_cast<int>(*wholeNumber(part));
}

}  // namespace

std::optional<std::int64_t> calendarDay(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), dayOfMonth = digitsAt(text, 8, 2);
  if (!year || !month || !dayOfMonth) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                         std::chrono::day{static_cast<unsigned>(*dayOfMonth)}};
  // The digits alone would let "2026-02-30" through; ok() refuses it, while "2024-02-29" passes as
  // a leap day.
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days{date}.time_since_epoch().count();
}

std::optional<std::int64_t> formMoment(std::string_view text) {
  // "2026-03-05T14:30:00.000-0800": the zone's offset as the app's formatter writes "Z".
  if (text.size() != 28 || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != '.' ||
      (text[23] != '+' && text[23] != '-')) {
    return std::nullopt;
  }
  const auto days = calendarDay(text.substr(0, 10));
  const auto hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
  const auto millisecond = digitsAt(text, 20, 3), offsetHours = digitsAt(text, 24, 2), offsetMinutes = digitsAt(text, 26, 2);
  if (!days || !hour || !minute || !second || !millisecond || !offsetHours || !offsetMinutes) return std::nullopt;
  // The day was checked by calendarDay, but digitsAt bounds only the digit count, so the clock's
  // ranges are checked here; a leap second written as 60 is refused.
  if (*hour > 23 || *minute > 59 || *second > 59 || *offsetHours > 14 || *offsetMinutes > 59) return std::nullopt;
  const std::int64_t offset = (text[23] == '-' ? -1 : 1) * (*offsetHours * 60 + *offsetMinutes) * 60;
  // The offset is subtracted to reach UTC: 14:30 at "-0800" has an offset of -28800 seconds, so it
  // becomes 22:30 UTC.
  const std::int64_t seconds = *days * day + *hour * 3600 + *minute * 60 + *second - offset;
  return seconds * 1000 + *millisecond;
}

std::string sentText(const Call& call, const char* key) {
  // A member present in the body wins even when its text is empty.
  if (const auto found = call.fields.find(key); found != call.fields.end()) return fieldText(*found);
  return call.text(key);
}

void requireFilled(const Call& call, const char* key, const char* reason) {
  if (sentText(call, key).empty()) throw CallError{400, reason};
}

void requireOneOf(const Call& call, const char* key, std::initializer_list<std::string_view> choices,
                  const char* reason) {
  if (std::find(choices.begin(), choices.end(), sentText(call, key)) == choices.end()) throw CallError{400, reason};
}

std::int64_t requireMilliseconds(const Call& call, const char* key, const char* reason) {
  const auto milliseconds = wholeNumber(sentText(call, key));
  if (!milliseconds || *milliseconds <= 0) throw CallError{400, reason};
  return *milliseconds;
}

std::int64_t requirePastMilliseconds(const Call& call, const char* key, const char* reason) {
  const std::int64_t milliseconds = requireMilliseconds(call, key, reason);
  if (!notAfterNow(milliseconds)) throw CallError{400, reason};
  return milliseconds;
}

bool notAfterNow(std::int64_t milliseconds) {
  // The lead is added while both are in seconds, then scaled to milliseconds; a time exactly 600
  // seconds ahead still passes.
  return milliseconds <= (StudyState::now() + phoneClockLead) * 1000;
}

std::int64_t latestToday() {
  constexpr std::int64_t furthestEast = 14 * 60 * 60;
  // With a lead of 10 minutes and 14 hours for the zone, the result moves to the next day from
  // 09:50 UTC on.
  return (StudyState::now() + phoneClockLead + furthestEast) / day;
}

std::int64_t dayOfTimeValue(std::int64_t milliseconds) {
  // Floor, not plain division, keeps times before 1970 on their own day: -1 gives day -1, not 0.
  return std::chrono::floor<std::chrono::days>(std::chrono::milliseconds{milliseconds}).count();
}

void requireWholeNumberText(const Call& call, const char* key, const char* reason) {
  const std::string sent = sentText(call, key);
  if (!sent.empty() && !wholeNumber(sent)) throw CallError{400, reason};
}

const RecordingForm& recordingForm(FormName name) {
// The header expands the same list into FormName's enumerators, so an entry's position in this
// array equals its enumerator's value. Both macros must be defined before the include, and the
// days variant adds true for the last member, days.
#define VELM_FORM(name, path, ...) RecordingForm{path, __VA_ARGS__},
#define VELM_DAYS_FORM(name, path, ...) RecordingForm{path, __VA_ARGS__, true},
  static const RecordingForm forms[] = {
#include "server/recording_forms.h"
  };
#undef VELM_FORM
#undef VELM_DAYS_FORM
  return forms[static_cast<std::size_t>(name)];
}

namespace {

// The members of one object the form sends, as the form sends them.
ordered_json sentMembers(const ordered_json& sent, const RecordingForm& form, const Call& call) {
  ordered_json kept = ordered_json::object();
  // Walking the form's members rather than what was sent drops unknown names; a member not sent
  // stays absent instead of becoming empty.
  for (const std::string_view member : form.members) {
    const std::string key(member);
    const auto found = sent.find(key);
    if (found == sent.end()) continue;
    if (!found->is_string()) throw CallError{400, "The form sends " + key + " as text"};
    const bool namesParticipant = key == "userId" || key == "patientId";
    // With a session for user 12, a sent "userId" of "7" is kept as "12"; the text check above
    // still applies to it first.
    kept[key] = namesParticipant && call.userId ? ordered_json(std::to_string(*call.userId)) : *found;
  }
  return kept;
}

}  // namespace

Call withFormFields(const Call& call, const RecordingForm& form) {
  // Starting from a copy carries over everything but the fields and the query, which are rebuilt
  // below.
  Call kept = call;
  kept.query.clear();
  // A list body of days (the health upload) is a list of the form's objects; anything else in it
  // is left for the handler to refuse.
  const auto list = call.fields.find("list");
  if (form.days && list != call.fields.end() && list->is_array()) {
    ordered_json days = ordered_json::array();
    for (const auto& day : *list) days.push_back(day.is_object() ? sentMembers(day, form, call) : day);
    // Only the list survives here; other members beside it in the body are dropped.
    kept.fields = ordered_json{{"list", std::move(days)}};
  } else {
    kept.fields = sentMembers(call.fields, form, call);
  }
  for (const std::string_view member : form.members) {
    if (const auto found = call.query.find(std::string(member)); found != call.query.end()) kept.query.insert(*found);
  }
  return kept;
}

}  // namespace study_server
