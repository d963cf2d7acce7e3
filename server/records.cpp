// The helpers every handler shares: times, the signed-in participant, and records that keep a
// call's fields as text, with its pictures and recordings moved into files.
#include <algorithm>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "server/handlers.h"
#include "server/stored_media.h"

namespace study_server {

namespace {

// What a participant's records may cost the listings together: the bytes they keep, with 1 KiB a
// record for what a listing adds to it (the database's triggers count both). A listing carries
// a stored field at most twice, so even the longest stays well under the 64 MiB the app reads.
constexpr std::int64_t recordBudget = 24 * 1024 * 1024;
constexpr std::int64_t recordAllowance = 1024;

// Every member as text, so no reader can meet a type it did not expect.
ordered_json asTextFields(const ordered_json& fields) {
  ordered_json text = ordered_json::object();
  if (!fields.is_object()) return text;
  for (const auto& [key, value] : fields.items()) text[key] = fieldText(value);
  return text;
}

// What a questionnaire's answer costs besides its texts, and a questionnaire's place: the row.
constexpr std::int64_t answerRowAllowance = 64;

}  // namespace

std::int64_t answerBytes(StudyState& state, std::int64_t userId) {
  return integerOf(state.database()
                       .query("SELECT (SELECT COALESCE(SUM(LENGTH(CAST(answer AS BLOB)) + LENGTH(CAST(description AS BLOB)) + "
                              "LENGTH(CAST(other_texts AS BLOB)) + ?2), 0) FROM answers WHERE user_id = ?1) + "
                              "(SELECT COUNT(*) * ?2 FROM questionnaire_positions WHERE user_id = ?1)",
                              {userId, answerRowAllowance})
                       .at(0)
                       .at(0));
}

std::string fieldText(const ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "";
  return written(value);
}

namespace {

// What the participant keeps now: what their records cost the listings, and all they store (their
// records, files, the files and keys of their calls, their answers).
struct StoredTotals {
  std::int64_t records = 0;
  std::int64_t all = 0;
};
std::optional<StoredTotals> storedTotals(StudyState& state, std::int64_t userId) {
  const auto rows = state.database().query(
      "SELECT record_bytes, (SELECT COALESCE(SUM(bytes), 0) FROM files WHERE user_id = ?1) + "
      "(SELECT COALESCE(SUM(bytes), 0) FROM held_files WHERE user_id = ?1) + "
      "(SELECT COALESCE(SUM(LENGTH(CAST(reply AS BLOB)) + LENGTH(CAST(changes AS BLOB))), 0) FROM call_keys "
      "WHERE user_id = ?1) FROM users WHERE id = ?1",
      {userId});
  if (rows.empty()) return std::nullopt;
  const std::int64_t records = integerOf(rows[0][0]);
  return StoredTotals{records, records + integerOf(rows[0][1]) + answerBytes(state, userId)};
}

[[noreturn]] void refuseAsFull() {
  throw CallError{400, "You have stored as much as the study keeps for one participant. Please contact the study team."};
}

}  // namespace

void checkRoom(StudyState& state, std::int64_t userId, std::int64_t recordGrowth, std::int64_t storeGrowth) {
  if (recordGrowth <= 0 && storeGrowth <= 0) return;
  const auto kept = storedTotals(state, userId);
  if (!kept) return;
  const bool listsFull = recordGrowth > 0 && kept->records + recordGrowth > recordBudget;
  const bool storeFull =
      recordGrowth + storeGrowth > 0 && kept->all + recordGrowth + storeGrowth > state.settings().participantStorageBytes;
  if (listsFull || storeFull) refuseAsFull();
}

void checkRoomAfter(StudyState& state, std::int64_t userId, std::int64_t grown) {
  if (grown <= 0) return;
  const auto kept = storedTotals(state, userId);
  if (kept && kept->all > state.settings().participantStorageBytes) refuseAsFull();
}

std::string isoTime(std::int64_t seconds) {
  const std::time_t time = seconds;
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S.000+0000", &parts);
  return text;
}

std::string dayText(std::int64_t seconds) { return isoTime(seconds).substr(0, 10); }

std::int64_t participant(const Call& call) {
  if (!call.userId) throw sessionEnded();
  return *call.userId;
}

void checkTextLength(const std::string& text, std::size_t longest) {
  if (text.size() <= longest) return;
  // Counted in characters as the participant typed them.
  const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
  if (static_cast<std::size_t>(characters) <= longest) return;
  if (longest == longestName) throw CallError{400, "The name entered is too long. Please keep it under 100 characters."};
  throw CallError{400, "The text entered is too long. Please keep it under 64,000 characters."};
}

std::int64_t insertRecord(StudyState& state, std::int64_t userId, const std::string& kind, const ordered_json& fields) {
  const std::string text = written(fields);
  checkRoom(state, userId, static_cast<std::int64_t>(text.size()) + recordAllowance, 0);
  const std::int64_t id = state.database().run(
      "INSERT INTO records (user_id, kind, fields, created_at) VALUES (?1, ?2, ?3, ?4)",
      {userId, kind, text, StudyState::now()});
  return id;
}

void rewriteRecord(StudyState& state, std::int64_t userId, std::int64_t id, const ordered_json& fields) {
  const std::string text = written(fields);
  const auto kept = state.database().query(
      "SELECT LENGTH(CAST(fields AS BLOB)), fields FROM records WHERE id = ?1 AND user_id = ?2", {id, userId});
  if (kept.empty()) return;
  checkRoom(state, userId, static_cast<std::int64_t>(text.size()) - integerOf(kept[0][0]), 0);
  state.database().run("UPDATE records SET fields = ?1 WHERE id = ?2 AND user_id = ?3", {text, id, userId});
  // A stored file the record named and names no more (a photograph given anew) goes with it.
  const ordered_json before = ordered_json::parse(textOf(kept[0][1]), nullptr, false);
  if (!before.is_object() || !fields.is_object()) return;
  for (const auto& [key, value] : before.items()) {
    if (!value.is_string() || value.get<std::string>().empty()) continue;
    const bool stillNamed = std::any_of(fields.begin(), fields.end(), [&value](const ordered_json& now) { return now == value; });
    if (!stillNamed) state.discardFile(userId, value.get<std::string>());
  }
}

std::int64_t keepRecord(StudyState& state, const Call& call, const std::string& kind) {
  const std::int64_t userId = participant(call);
  ordered_json fields = asTextFields(call.fields);
  for (const auto& [key, value] : call.query) {
    if (!fields.contains(key)) fields[key] = value;
  }
  for (auto& [key, value] : fields.items()) {
    isMediaField(kind, key) ? checkMedia(call, kind, key) : checkTextLength(value.get<std::string>());
  }
  // The record and the rows of its files are kept together or not at all: a refused record
  // keeps no file.
  Transaction transaction(state.database());
  for (auto& [key, value] : fields.items()) {
    if (!isMediaField(kind, key)) continue;
    if (auto name = keepMedia(state, call, kind, key)) value = *name;
  }
  const std::int64_t id = insertRecord(state, userId, kind, fields);
  transaction.commit();
  return id;
}

std::int64_t keepOrUpdateRecord(StudyState& state, const Call& call, const std::string& kind, std::int64_t updated) {
  const std::int64_t userId = participant(call);
  const auto rows =
      updated > 0 ? state.database().query("SELECT fields FROM records WHERE id = ?1 AND user_id = ?2 AND kind = ?3",
                                           {updated, userId, kind})
                  : std::vector<Row>{};
  if (rows.empty()) return keepRecord(state, call, kind);
  ordered_json fields = ordered_json::parse(textOf(rows[0][0]), nullptr, false);
  if (!fields.is_object()) fields = ordered_json::object();
  const ordered_json sent = asTextFields(call.fields);
  for (const auto& [key, value] : sent.items()) {
    isMediaField(kind, key) ? checkMedia(call, kind, key) : checkTextLength(value.get<std::string>());
  }
  Transaction transaction(state.database());
  std::vector<std::string> replaced;
  for (const auto& [key, value] : sent.items()) {
    const std::string text = value.get<std::string>();
    if (!isMediaField(kind, key)) {
      fields[key] = text;
      continue;
    }
    // An empty picture field keeps the picture already stored.
    if (text.empty() && fields.contains(key) && fields[key].is_string() &&
        state.database().query("SELECT 1 FROM files WHERE user_id = ?1 AND stored_name = ?2",
                               {userId, fields[key].get<std::string>()}).size() == 1) {
      continue;
    }
    const auto name = keepMedia(state, call, kind, key);
    if (!name) {
      fields[key] = text;
      continue;
    }
    if (fields.contains(key) && fields[key].is_string()) replaced.push_back(fields[key].get<std::string>());
    fields[key] = *name;
  }
  rewriteRecord(state, userId, updated, fields);
  // The pictures it replaces go with their rows: nothing serves them any more.
  for (const std::string& name : replaced) state.discardFile(userId, name);
  transaction.commit();
  return updated;
}

// A participant's records may hold 24 MiB of text: SQLite's JSON functions read each stored
// record where every member is text (as every record is now kept), and only a record kept
// before every field was text is read by the JSON library, the same way.
ordered_json recordsOf(StudyState& state, std::int64_t userId, const std::string& kind, RecordOrder order) {
  Database& database = state.database();
  ordered_json list = ordered_json::array();
  const std::string orderBy =
      order == RecordOrder::byDay
          ? " ORDER BY COALESCE(json_extract(fields, '$.date'), strftime('%Y-%m-%d', created_at, 'unixepoch')), id"
          : " ORDER BY id";
  for (const Row& row : database.query(
           "SELECT id, created_at, EXISTS (SELECT 1 FROM json_each(records.fields) WHERE type NOT IN ('text', 'null')) "
           "FROM records WHERE user_id = ?1 AND kind = ?2 AND "
           "CASE WHEN json_valid(fields) THEN json_type(fields) END = 'object'" + orderBy,
           {userId, kind})) {
    const std::int64_t id = integerOf(row[0]);
    ordered_json record = ordered_json::object();
    if (integerOf(row[2]) != 0) {
      const auto stored = database.query("SELECT fields FROM records WHERE id = ?1", {id});
      record = asTextFields(ordered_json::parse(textOf(stored.at(0).at(0)), nullptr, false));
    } else {
      for (const Row& member :
           database.query("SELECT key, value FROM json_each((SELECT fields FROM records WHERE id = ?1))", {id})) {
        record[textOf(member[0])] = textOf(member[1]);
      }
    }
    record["id"] = id;
    record["createdAt"] = integerOf(row[1]);
    list.push_back(std::move(record));
  }
  return list;
}

}  // namespace study_server
