// Medicines, the study-drug log, adverse events, diaries, health data, notifications and
// support tickets: what the participant enters, kept as records and listed back.
#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "server/demo_study.h"
#include "server/handlers.h"
#include "server/participation.h"
#include "server/sent_values.h"
#include "server/stored_media.h"
#include "server/study_zone.h"

namespace study_server {
namespace {

std::string displayTime(std::int64_t seconds) {
  std::string text = isoTime(seconds);
  return text.substr(0, 10) + " " + text.substr(11, 12);
}

std::string nameOf(StudyState& state, std::int64_t userId) {
  const Row row = state.database().query("SELECT first_name, last_name FROM users WHERE id = ?1", {userId}).at(0);
  return textOf(row[0]) + " " + textOf(row[1]);
}

// A record's field as the app sent it; an empty or missing one reads as the fallback.
std::string textField(const ordered_json& record, const char* key, const std::string& fallback = "") {
  const auto found = record.find(key);
  return found != record.end() && found->is_string() && !found->get<std::string>().empty() ? found->get<std::string>()
                                                                                           : fallback;
}

std::int64_t millis(const ordered_json& record) { return record["createdAt"].get<std::int64_t>() * 1000; }

// A record's field read as a whole decimal number; nothing when it is no such number.
std::optional<std::int64_t> wholeNumberIn(const ordered_json& record, const char* key) {
  return wholeNumber(textField(record, key));
}

// A time the app sent as the decimal text of milliseconds; nothing when it is no such number.
std::optional<std::int64_t> millisecondsIn(const ordered_json& record, const char* key) {
  const auto value = wholeNumberIn(record, key);
  if (!value || *value <= 0) return std::nullopt;
  return value;
}

}  // namespace

Reply medicines(StudyState&, const Call& call) {
  participant(call);
  static const std::pair<const char*, const char*> catalogue[] = {
      {"Demo moisturising cream", "Emollient"},       {"Demo mild steroid cream", "Topical anti-inflammatory"},
      {"Demo antihistamine tablet", "Oral antihistamine"}, {"Demo study drug", "The study's own medicine"}};
  ordered_json list = ordered_json::array();
  std::int64_t id = 1;
  for (const auto& [name, description] : catalogue) {
    list.push_back({{"medicineId", id++}, {"lastModifiedBy", "demo"}, {"drugName", name}, {"description", description}});
  }
  return dataReply(list);
}

Reply takenMedication(StudyState& state, const Call& call) {
  ordered_json current = ordered_json::array();
  ordered_json archived = ordered_json::array();
  for (const auto& saved : recordsOf(state, participant(call), "medicine")) {
    ordered_json entry{{"id", saved["id"]},
                       {"medicineName", saved.value("medicineName", saved.value("name", std::string()))},
                       {"dosage", saved.value("dosage", std::string())},
                       {"frequency", saved.value("frequency", std::string())},
                       {"condition", saved.value("condition", std::string())},
                       {"type", saved.value("type", std::string("Prescription medication"))},
                       {"startDate", millis(saved)}};
    // The end date is kept as the app sends it, in epoch milliseconds.
    if (const auto ended = wholeNumberIn(saved, "endDate")) {
      entry["endDate"] = *ended;
      archived.push_back(entry);
    } else {
      current.push_back(entry);
    }
  }
  return dataReply({{"current", current}, {"archived", archived}});
}

Reply medicationTypes(StudyState&, const Call& call) {
  participant(call);
  return dataReply(ordered_json::array({{{"typeId", 1}, {"typeName", "Prescription medication"}, {"healthConditions", "Eczema"}},
                                        {{"typeId", 2}, {"typeName", "Over the counter medication"}, {"healthConditions", "Eczema"}},
                                        {{"typeId", 3}, {"typeName", "Supplement"}, {"healthConditions", nullptr}}}));
}

// The add-medicine form's fields, each of its six entries filled; whether and when a medicine
// ended, its type and condition are not the form's to set.
Reply addMedicine(StudyState& state, const Call& call) {
  requireFilled(call, "medicineName", "Please enter medicine name");
  requireFilled(call, "dosage", "Please enter dosage");
  requireFilled(call, "totalDuration", "Please enter total course duration");
  requireFilled(call, "dateAdministered", "Please enter date administered");
  requireFilled(call, "affectedAreaName", "Please enter affected area");
  requireFilled(call, "description", "Please enter issues or side effects");
  keepRecord(state, call, "medicine");
  return acknowledgement("Medication saved successfully");
}

// The end date the detail screen's picker gave, in milliseconds, of one of the participant's
// medicines; another's is refused, never answered as updated. The screen sends none without a
// date picked, and its picker stops at today.
Reply updateMedication(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  const auto id = call.number("medicationId").value_or(0);
  const std::string ended = std::to_string(requirePastMilliseconds(call, "endDate", "Please select an end date"));
  const auto rows = state.database().query(
      "SELECT fields FROM records WHERE id = ?1 AND user_id = ?2 AND kind = 'medicine'", {id, userId});
  if (rows.empty()) throw CallError{404, "There is no such medicine of yours to end"};
  ordered_json fields = ordered_json::parse(textOf(rows[0][0]), nullptr, false);
  if (!fields.is_object()) fields = ordered_json::object();
  fields["endDate"] = ended;
  rewriteRecord(state, userId, id, fields);
  return acknowledgement("Medication end date updated successfully");
}

namespace {

// The study weeks whose dose the drug log lists: from the first to the one after the open week,
// at least the first `demoDoseWeeks`. Its weeks count from enrolment, or from now before it.
struct DoseWeeks {
  std::int64_t firstDay;
  std::int64_t count;
};

DoseWeeks doseWeeks(StudyState& state, std::int64_t userId) {
  const Participation standing = participation(state, userId);
  const std::int64_t enrolledAt = standing.enrolledAt ? *standing.enrolledAt : StudyState::now();
  return {firstStudyDay(enrolledAt), std::max(demoDoseWeeks, newestListedWeek(enrolledAt))};
}

}  // namespace

Reply drugLog(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  const auto saved = recordsOf(state, userId, "drugLog");
  const auto [firstDay, weeks] = doseWeeks(state, userId);
  ordered_json list = ordered_json::array();
  // One dose of the demo study drug a study week, scheduled on the week's first day at its time
  // of day, for every week the task list shows (its "Study Drug Log" is done once it is
  // recorded); each titled until the participant's comment on the recorded dose replaces it; a
  // saved dose fills its week's entry with the day and time the participant picked.
  for (std::int64_t number = 1; number <= weeks; ++number) {
    ordered_json entry{{"drugLogId", number},
                       {"week", number},
                       {"kitNo", 1000 + number},
                       {"patientId", userId},
                       {"comments", "Week " + std::to_string(number) + " dose"},
                       {"startDate", (firstDay + (number - 1) * week + demoDoseTimeOfDay) * 1000},
                       {"taskId", number * 100 + 5},
                       {"initiatedDate", 0}};
    for (const auto& dose : saved) {
      if (dose.value("drugLogId", std::string()) != std::to_string(number)) continue;
      entry["initiatedDate"] = millisecondsIn(dose, "initiatedDate").value_or(millis(dose));
      entry["initiatedTime"] = millisecondsIn(dose, "initiatedTime").value_or(millis(dose));
      entry["location"] = dose.value("location", std::string());
      if (const std::string comment = dose.value("comments", std::string()); !comment.empty()) {
        entry["comments"] = comment;
      }
    }
    list.push_back(entry);
  }
  return dataReply(list);
}

// A dose the drug log lists ("drugLogId", its week), recorded as the entry form requires: the
// day and the time picked, neither after now, and a comment; the place may be left empty.
Reply saveDrugLog(StudyState& state, const Call& call) {
  const auto dose = call.number("drugLogId");
  if (!dose || *dose < 1 || *dose > doseWeeks(state, participant(call)).count) {
    throw CallError{404, "There is no such dose in your study drug log"};
  }
  requirePastMilliseconds(call, "initiatedDate", "Please select a date");
  requirePastMilliseconds(call, "initiatedTime", "Please select the time");
  requireFilled(call, "comments", "Please enter the comment");
  // The log keeps one entry a scheduled dose: a dose recorded again for its entry (a correction
  // of its day) takes the place of the one before, as one act.
  Transaction transaction(state.database());
  state.database().run(
      "DELETE FROM records WHERE user_id = ?1 AND kind = 'drugLog' AND "
      "CAST(json_extract(fields, '$.drugLogId') AS INTEGER) = ?2",
      {participant(call), *dose});
  keepRecord(state, call, "drugLog");
  transaction.commit();
  return Reply{200, ordered_json{{"Message: ", "Study drug log updated successfully"}}.dump()};
}

Reply adverseEvents(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  ordered_json list = ordered_json::array();
  for (const auto& saved : recordsOf(state, userId, "adverseEvent")) {
    // A questionnaire left before its end reported nothing yet: listed as such once its first
    // answer is stored (a step whose reply was lost), so the app can open it where it stands.
    const bool reported = textField(saved, "reported") != "false";
    const std::string description =
        reported ? textField(saved, "description") : reportInProgressDescription(state, userId, saved["id"].get<std::int64_t>());
    if (!reported && description.empty()) continue;
    ordered_json event{{"adverseEventId", saved["id"]},
                       {"date", millis(saved)},
                       {"createdDate", millis(saved)},
                       {"patientName", nameOf(state, userId)},
                       {"description", description.empty() ? std::string("Adverse event") : description},
                       {"isResolved", textField(saved, "isResolved", "Ongoing")}};
    if (!reported) event["reported"] = false;
    // What the form shows of the event, when it is known.
    for (const char* key :
         {"typeOfReaction", "onSetDate", "resolutionDate", "isTreatedByProvider", "isTreatedForEvent", "treatedWith"}) {
      if (const std::string value = textField(saved, key); !value.empty()) event[key] = value;
    }
    list.push_back(std::move(event));
  }
  return dataReply(list);
}

// The form sends an event it edits with its "id": that event changes, no second one appears; an
// id that names none of the participant's events is refused. Whether the event was reported or
// has gone away is not the form's to say, and its treatment answers are "true", "false" or none.
Reply saveAdverseEvent(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  const std::int64_t named = adverseEventNamed(call, "id");
  if (named != 0 && !adverseEventExists(state, userId, named)) {
    throw CallError{404, "There is no such adverse event of yours to change"};
  }
  for (const char* answer : {"isTreatedByProvider", "isTreatedForEvent"}) {
    requireOneOf(call, answer, {"true", "false", ""}, "Please answer whether it was treated with Yes or No");
  }
  const bool editing = named != 0;
  Transaction transaction(state.database());
  const std::int64_t id = keepOrUpdateRecord(state, call, "adverseEvent", named);
  if (editing) answerAsTheEventFormSays(state, userId, id, call);
  transaction.commit();
  return acknowledgement(editing ? "Adverse event updated successfully" : "Adverse event saved successfully");
}

namespace {

// A flare voice note is filed under the day it arrived on, as the study's zone splits days: its
// list is that day's, and the diary's voice list never shows it.
constexpr const char* flareDayField = "flareDay";

ordered_json voiceNoteEntry(StudyState& state, std::int64_t userId, const ordered_json& saved) {
  const std::string file = textField(saved, "file", textField(saved, "voice"));
  return {{"id", saved["id"]},
          {"fileName", file},
          {"filePath", file.empty() ? file : state.address() + "/recordings/" + file},
          {"userName", nameOf(state, userId)},
          {"duration", wholeNumberIn(saved, "duration").value_or(0)},
          {"date", displayTime(saved["createdAt"].get<std::int64_t>())},
          {"title", textField(saved, "title", "Voice note")}};
}

// The participant's voice notes filed under `flareDay`, or with none the diary's.
Reply voiceNotesFiledUnder(StudyState& state, const Call& call, const std::string& flareDay) {
  const std::int64_t userId = participant(call);
  ordered_json list = ordered_json::array();
  for (const auto& saved : recordsOf(state, userId, "voiceNote")) {
    if (textField(saved, flareDayField) == flareDay) list.push_back(voiceNoteEntry(state, userId, saved));
  }
  return dataReply(list);
}

// The app uploads a recording as a multipart form: its "title" and the AAC file's bytes as they
// are, in "file". A body without a file keeps its title alone.
void keepVoiceNote(StudyState& state, const Call& call, const std::string& flareDay) {
  const std::int64_t userId = participant(call);
  // The recording screen records nothing before the note has a title.
  requireFilled(call, "title", "Please enter the title first");
  const auto file = call.fields.find("file");
  const bool carriesFile = file != call.fields.end() && file->is_string() && !file->get<std::string>().empty();
  if (!carriesFile && flareDay.empty()) {
    keepRecord(state, call, "voiceNote");
    return;
  }
  if (carriesFile) checkMedia(call, "voiceNote", "file");
  checkTextLength(call.text("title"));
  // The recording's row and its record together: one refused by the participant's bound
  // keeps neither, and its file goes.
  Transaction transaction(state.database());
  ordered_json fields{{"title", call.text("title")}};
  if (carriesFile) {
    fields["file"] = keepMedia(state, call, "voiceNote", "file").value();
    fields["duration"] = call.media.at("file").seconds;
  }
  if (!flareDay.empty()) fields[flareDayField] = flareDay;
  insertRecord(state, userId, "voiceNote", fields);
  transaction.commit();
}

}  // namespace

Reply voiceNotes(StudyState& state, const Call& call) { return voiceNotesFiledUnder(state, call, ""); }

// The phone asks for the flare notes of its own today ("2026-12-16"); one filed under another day,
// as a study elsewhere in the world splits days, is listed on that day's list alone.
Reply flareVoiceNotes(StudyState& state, const Call& call) {
  if (!calendarDay(call.pathText)) throw CallError{400, "The day of a flare voice list must read as yyyy-MM-dd"};
  return voiceNotesFiledUnder(state, call, call.pathText);
}

Reply saveVoiceNote(StudyState& state, const Call& call) {
  keepVoiceNote(state, call, "");
  return acknowledgement("Voice note saved successfully");
}

Reply saveFlareVoiceNote(StudyState& state, const Call& call) {
  keepVoiceNote(state, call, dayInZone(state.settings().zone, StudyState::now()));
  return acknowledgement("Voice note saved successfully");
}

// A note as the diary lists it: at the clock where it was written, the offset of the moment its
// form sent ("2026-12-16T08:00:00.000+0900" lists "2026-12-16 08:00:00.000"), which the diary reads
// in the phone's zone, so it shows on the day it was written there. One without a readable moment
// is listed at its arrival, on the clock of UTC.
static std::string noteDate(const ordered_json& saved) {
  const std::string written = textField(saved, "date");
  if (!formMoment(written)) return displayTime(saved["createdAt"].get<std::int64_t>());
  return written.substr(0, 10) + " " + written.substr(11, 12);
}

Reply textNotes(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  ordered_json list = ordered_json::array();
  for (const auto& saved : recordsOf(state, userId, "textNote")) {
    list.push_back({{"id", saved["id"]},
                    {"date", noteDate(saved)},
                    {"text", saved.value("text", std::string())},
                    {"title", saved.value("title", std::string())},
                    {"userName", nameOf(state, userId)}});
  }
  return dataReply(list);
}

// The note screen's fields.
Reply saveTextNote(StudyState& state, const Call& call) {
  keepRecord(state, call, "textNote");
  return acknowledgement("Note saved successfully");
}

Reply photoDiary(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  ordered_json list = ordered_json::array();
  for (const auto& saved : recordsOf(state, userId, "photoDiary")) {
    const std::string file = saved.value("photo", std::string());
    list.push_back({{"id", saved["id"]},
                    {"date", displayTime(saved["createdAt"].get<std::int64_t>())},
                    {"filename", file},
                    {"filePath", file},
                    {"description", saved.value("description", std::string())},
                    {"title", saved.value("title", std::string())},
                    {"userName", nameOf(state, userId)}});
  }
  return dataReply(list);
}

Reply savePhotoDiary(StudyState& state, const Call& call) {
  checkMedia(call, "photoDiary", "photo");
  requireFilled(call, "title", "Please enter title");
  keepRecord(state, call, "photoDiary");
  return acknowledgement("Photo saved successfully");
}

// The time zone that split each of the participant's health days, by record, where it is known.
std::map<std::int64_t, std::string> healthDayZones(StudyState& state, std::int64_t userId) {
  std::map<std::int64_t, std::string> zones;
  for (const Row& row : state.database().query(
           "SELECT id, zone FROM records WHERE user_id = ?1 AND kind = 'health' AND zone IS NOT NULL", {userId})) {
    zones.emplace(integerOf(row[0]), textOf(row[1]));
  }
  return zones;
}

// One stored day as the health and sleep replies list it: every measure a text, "0" when the
// upload did not carry it, and, added to what the study's back end lists, the zone that split it
// ("timezone") where the upload named one.
ordered_json storedDay(const ordered_json& saved, std::int64_t userId, std::initializer_list<const char*> measures,
                       const std::map<std::int64_t, std::string>& zones) {
  const std::int64_t created = saved["createdAt"].get<std::int64_t>();
  const std::string date = saved.value("date", dayText(created));
  ordered_json day{{"id", saved["id"]},
                   {"userId", userId},
                   {"date", date},
                   {"dateTime", date + " 00:00:00"},
                   {"createdDate", isoTime(created)},
                   {"createdBy", std::to_string(userId)},
                   {"lastModifiedDate", isoTime(created)},
                   {"lastModifiedBy", std::to_string(userId)}};
  for (const char* measure : measures) {
    const auto found = saved.find(measure);
    day[measure] = found != saved.end() && found->is_string() ? found->get<std::string>() : std::string("0");
  }
  if (const auto zone = zones.find(saved["id"].get<std::int64_t>()); zone != zones.end()) day["timezone"] = zone->second;
  return day;
}

Reply healthInfo(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  ordered_json list = ordered_json::array();
  const auto zones = healthDayZones(state, userId);
  for (const auto& saved : recordsOf(state, userId, "health", RecordOrder::byDay)) {
    list.push_back(storedDay(saved, userId, {"steps", "exercise", "move", "stand"}, zones));
  }
  return dataReply(list);
}

namespace {

// The day a health upload's "date" names, as it is kept: "2026-12-12", as the app sends it and
// the data tab reads it. Blanks around it and a time after it ("2026-12-12 00:00:00",
// "2026-12-12T08:00:00.000+0000") name the same day; a text naming no day of the calendar is
// refused, so one day is never kept under two names.
std::string keptHealthDay(std::string_view sent) {
  constexpr std::string_view blanks = " \t\r\n";
  const auto first = sent.find_first_not_of(blanks);
  // A day without its date names none: the server's own today is no participant's day.
  if (first == std::string_view::npos) throw CallError{400, "The date of each day must read as yyyy-MM-dd"};
  sent = sent.substr(first, sent.find_last_not_of(blanks) - first + 1);
  const auto named = sent.size() >= 10 && (sent.size() == 10 || sent[10] == ' ' || sent[10] == 'T')
                         ? calendarDay(sent.substr(0, 10))
                         : std::nullopt;
  if (!named) throw CallError{400, "The date of each day must read as yyyy-MM-dd"};
  // A phone's health data begins with its clock (1970) and ends tomorrow in its zone (a night
  // begun this evening).
  const std::int64_t latestTomorrow = latestToday() + 1;
  if (*named < 0 || *named > latestTomorrow) {
    throw CallError{400, "The date of each day must be a day from 1970 to today"};
  }
  return std::string(sent.substr(0, 10));
}

// The time zone whose midnights split the days of an upload, as the phone names it in its header
// ("Europe/Berlin", "GMT+05:30"); none when the call names none. A name of no zone the time zone
// database knows ("Mars/Olympus_Mons", "GMT+99:99", "utc") is refused.
std::optional<std::string> splitZone(const Call& call) {
  const auto told = call.told.find(healthZoneHeader);
  if (told == call.told.end()) return std::nullopt;
  const std::string& zone = told->second;
  const auto nameCharacter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("/_+-:").find(c) != std::string_view::npos;
  };
  if (zone.empty() || zone.size() > 64 || !std::all_of(zone.begin(), zone.end(), nameCharacter) || !isKnownZone(zone)) {
    throw CallError{400, std::string("The ") + healthZoneHeader + " header must name a time zone, as Europe/Berlin"};
  }
  return zone;
}

// A count or amount as a phone writes one: decimal digits, perhaps with a fraction ("4000",
// "0.0"), no sign, no exponent, and no more than a phone's count holds.
bool measureText(std::string_view text) {
  const auto point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view("0") : text.substr(point + 1);
  const auto digits = [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  return digits(whole) && whole.size() <= 18 && digits(fraction);
}

// Refuses a day whose measures are not as the phone writes them: numbers, and the night's "time"
// as whole minutes in bed and asleep ("420:390").
void checkHealthMeasures(const Call& day) {
  for (const char* measure : {"steps", "exercise", "move", "stand"}) {
    if (day.fields.contains(measure) && !measureText(day.text(measure))) {
      throw CallError{400, std::string("The ") + measure + " of each day must be a number"};
    }
  }
  const auto whole = [](std::string_view text) {
    const auto number = wholeNumber(text);
    return number && *number >= 0;
  };
  if (!day.fields.contains("time")) return;
  const std::string time = day.text("time");
  const auto colon = time.find(':');
  const bool shaped = colon == std::string::npos
                          ? whole(time)
                          : whole(std::string_view(time).substr(0, colon)) && whole(std::string_view(time).substr(colon + 1));
  if (!shaped) throw CallError{400, "The time of each day must be minutes in bed and asleep, as 420:390"};
}

// Whether a measure as sent reads as nothing: empty, or a number that is zero ("0", "0.0").
bool readsAsNothing(std::string_view text) {
  if (text.empty()) return true;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value == 0;
}

// A day sent whole (steps, exercise, move, stand and sleep, "time": minutes in bed, then asleep)
// with every measure reading as nothing: the phone holds no samples for it (any more). A call that
// names only some measures (a sleep record of its own) adds them to the day as ever.
bool holdsNothing(const Call& day) {
  for (const char* measure : {"steps", "exercise", "move", "stand", "time"}) {
    if (!day.fields.contains(measure)) return false;
  }
  for (const char* measure : {"steps", "exercise", "move", "stand"}) {
    if (!readsAsNothing(day.text(measure))) return false;
  }
  const std::string time = day.text("time");
  const auto colon = time.find(':');
  if (colon == std::string::npos) return readsAsNothing(time);
  return readsAsNothing(std::string_view(time).substr(0, colon)) &&
         readsAsNothing(std::string_view(time).substr(colon + 1));
}

// One day of health data: the participant's record of its "date" (today when it names none)
// takes the day's measures in place, so a day sent again is still one day, and is kept with the
// zone that split it. A day sent with nothing in it (its samples moved to another day with the
// phone's zone, or went) keeps no record: the one kept for it goes, so the days kept add up to
// what the phone's samples make.
// The most days one health upload may hold: the app sends a month at most (32 days), and a
// phone that catches up after a re-install more; every day is checked and kept under the
// state's lock, so a longer list would hold every other caller.
constexpr std::size_t maximumHealthDays = 400;

void keepHealthDay(StudyState& state, const Call& call, const ordered_json& measures) {
  Call day = call.withFields(measures);
  day.fields["date"] = keptHealthDay(day.text("date"));
  checkHealthMeasures(day);
  const std::optional<std::string> zone = splitZone(call);
  const auto kept = state.database().query(
      "SELECT id FROM records WHERE user_id = ?1 AND kind = 'health' AND json_extract(fields, '$.date') = ?2",
      {participant(call), day.text("date")});
  if (holdsNothing(day)) {
    if (!kept.empty()) state.database().run("DELETE FROM records WHERE id = ?1", {integerOf(kept[0][0])});
    return;
  }
  const std::int64_t id = keepOrUpdateRecord(state, day, "health", kept.empty() ? 0 : integerOf(kept[0][0]));
  state.database().run("UPDATE records SET zone = ?1 WHERE id = ?2", {zone ? Value(*zone) : Value(nullptr), id});
}

}  // namespace

Reply saveHealthInfo(StudyState& state, const Call& call) {
  Transaction transaction(state.database());
  // The upload of several days is a list of days.
  if (const auto list = call.fields.find("list"); list != call.fields.end() && list->is_array()) {
    if (list->size() > maximumHealthDays) {
      throw CallError{413, "A health upload holds at most " + std::to_string(maximumHealthDays) +
                               " days: please send the others in another upload"};
    }
    for (const auto& day : *list) {
      if (!day.is_object()) throw CallError{400, "Each day of the upload must be a JSON object"};
      keepHealthDay(state, call, day);
    }
  } else {
    keepHealthDay(state, call, call.fields);
  }
  transaction.commit();
  return acknowledgement("Health data saved successfully");
}

// The days of health data kept for the participant, in day order, each with the time zone that
// split it ("timezone", left out where that is not known), whichever phone sent it. Kept for the
// phones that read it; the phone now reads the same from the health days' own list.
Reply healthDaysHeld(StudyState& state, const Call& call) {
  ordered_json list = ordered_json::array();
  for (const Row& row : state.database().query(
           "SELECT date, zone FROM (SELECT CASE WHEN json_valid(fields) THEN json_extract(fields, '$.date') END AS date, "
           "zone FROM records WHERE user_id = ?1 AND kind = 'health') WHERE date IS NOT NULL ORDER BY date",
           {participant(call)})) {
    ordered_json held{{"date", textOf(row[0])}};
    if (std::holds_alternative<std::string>(row[1])) held["timezone"] = textOf(row[1]);
    list.push_back(std::move(held));
  }
  return dataReply(list);
}

Reply sleepInfo(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  ordered_json list = ordered_json::array();
  const auto zones = healthDayZones(state, userId);
  for (const auto& saved : recordsOf(state, userId, "health", RecordOrder::byDay)) {
    if (saved.contains("time")) list.push_back(storedDay(saved, userId, {"time", "status"}, zones));
  }
  return dataReply(list);
}

// The day's weather as the environment screen records it: the forecast's temperatures and date,
// the air and pollen readings it shows, each a whole number (empty when the forecast has none),
// with its day and study.
Reply saveEnvironment(StudyState& state, const Call& call) {
  for (const char* reading : {"airQuality", "grass", "mold", "ragweed", "tree", "uvIndex"}) {
    requireWholeNumberText(call, reading, "Each reading must be a whole number");
  }
  keepRecord(state, call, "environment");
  return dataReply("Environment factors saved successfully");
}

Reply labResults(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  return dataReply(ordered_json::array({{{"testId", 1},
                                         {"patientId", userId},
                                         {"patientName", nameOf(state, userId)},
                                         {"date", StudyState::now() * 1000},
                                         {"fileName", state.address() + "/documents/" + demoLabDocumentName}}}));
}

// The player and the avatar loader fetch with no bearer token, as from a storage address: the
// stored name, with its random part, is what opens a file, and only files of the folder's kind.
Reply sharedFile(StudyState& state, const Call& call) {
  const bool recording = call.path.starts_with("/recordings/");
  const std::string& name = call.pathText;
  if (state.database()
          .query("SELECT 1 FROM files WHERE kind = ?1 AND stored_name = ?2",
                 {std::string(recording ? "voiceNote" : "profilePhoto"), name})
          .empty()) {
    return failureReply(404, "No such file");
  }
  const auto file = state.storedFile(name);
  if (!file) return failureReply(404, "No such file");
  const char* type = recording ? "audio/mp4" : name.ends_with(".png") ? "image/png" : "image/jpeg";
  return Reply{200, "", type, *file};
}

Reply labDocument(StudyState&, const Call& call) {
  if (call.pathText != demoLabDocumentName) return failureReply(404, "No such document");
  return Reply{200, demoLabDocument("Demo participant"), "application/pdf"};
}

// The welcome, and a reminder while this week holds an unfinished task; a tapped reminder opens
// the participant's pending task.
Reply notifications(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  ordered_json list = ordered_json::array({{{"id", 1},
                                            {"type", "GENERAL"},
                                            {"kind", "STUDY_MESSAGE"},
                                            {"kindDescription", "Welcome to the demo study"},
                                            {"date", isoTime(StudyState::now())},
                                            {"description", "Your weekly tasks are on the home screen."},
                                            {"userId", userId}}});
  if (hasPendingTask(state, userId)) {
    list.push_back({{"id", 2},
                    {"type", "TASK"},
                    {"kind", "PENDING_TASK"},
                    {"kindDescription", "You have pending tasks this week"},
                    {"date", isoTime(StudyState::now())},
                    {"description", "Tap to open your next task."},
                    {"userId", userId}});
  }
  return dataReply({{"notificationsList", list}});
}

Reply tickets(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  ordered_json list = ordered_json::array();
  for (const auto& saved : recordsOf(state, userId, "ticket")) {
    const std::int64_t created = saved["createdAt"].get<std::int64_t>();
    list.push_back({{"ticketId", saved["id"]},
                    {"date", dayText(created)},
                    {"createdDate", isoTime(created)},
                    {"title", saved.value("title", std::string())},
                    {"description", saved.value("description", std::string())},
                    {"attachment", saved.value("attachment", std::string())},
                    {"fileName", saved.value("attachment", std::string())},
                    {"userId", userId}});
  }
  return dataReply(list);
}

// The form requires a title and a description; its photograph is checked first, as one that is
// no picture is told whatever else the ticket lacks.
Reply saveTicket(StudyState& state, const Call& call) {
  checkMedia(call, "ticket", "attachment");
  requireFilled(call, "title", "Please enter Title");
  requireFilled(call, "description", "Please enter Description");
  keepRecord(state, call, "ticket");
  return acknowledgement("Ticket created successfully");
}

}  // namespace study_server
