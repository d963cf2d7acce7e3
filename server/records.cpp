// The helpers every handler shares: times, the signed-in participant, and records that keep a
// call's fields as text, with its pictures and recordings moved into files.
#include <openssl/evp.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <set>
#include <vector>

#include "server/handlers.h"
#include "server/idempotency.h"

namespace study_server {

std::optional<std::string> decodedMedia(const std::string& text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::string bytes(text.size() / 4 * 3, '\0');
  const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                     reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (length < 0) return std::nullopt;
  std::size_t padding = 0;
  for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it) ++padding;
  bytes.resize(static_cast<std::size_t>(length) - padding);
  return bytes;
}

namespace {

// What media bytes are, by how they start: a JPEG or PNG picture, or an MPEG-4 recording.
std::optional<std::string> mediaExtension(const std::string& bytes, bool recording) {
  if (recording) return isMpeg4Recording(bytes) ? std::optional<std::string>("m4a") : std::nullopt;
  if (bytes.starts_with("\xFF\xD8\xFF")) return "jpg";
  if (bytes.starts_with("\x89PNG\r\n\x1A\n")) return "png";
  return std::nullopt;
}

// The fields of each kind of record that carry a picture (a voice note's, a recording) as Base64
// text; every other field is kept as the text it came in, within the bound on texts.
bool isMediaField(const std::string& kind, const std::string& key) {
  static const std::map<std::string, std::set<std::string>, std::less<>> media{
      {"surveyImage", {"partImage"}}, {"affectedImage", {"partImage"}}, {"galleryImage", {"partImage"}},
      {"partImage", {"partImage"}},   {"photoDiary", {"photo"}},        {"ticket", {"attachment"}},
      {"adverseEvent", {"photo", "image1", "image2"}}, {"withdrawal", {"signature"}},
      {"voiceNote", {"voice", "file"}}, {"consent", {"parentSignature", "patientSignature"}},
  };
  const auto found = media.find(kind);
  return found != media.end() && found->second.contains(key);
}

// A media field's bytes and the extension they are stored under. A field that must hold a
// picture or a recording holds one, or the call is refused: kept as text, it would ride along
// in every listing of the record.
std::pair<std::string, std::string> fieldMedia(const std::string& kind, const std::string& text) {
  const bool recording = kind == "voiceNote";
  if (auto bytes = decodedMedia(text)) {
    if (auto extension = mediaExtension(*bytes, recording)) return {std::move(*bytes), *extension};
  }
  throw CallError{400, recording ? unreadableRecording
                                 : "The photo could not be read as a picture. Please take or choose another photo."};
}

// What a participant's records may cost the listings together: the bytes they keep, with 1 KiB a
// record for what a listing adds to it (the database's triggers count both). A listing carries
// a stored field at most twice, so even the longest stays well under the 64 MiB the app reads.
constexpr std::int64_t recordBudget = 24 * 1024 * 1024;
constexpr std::int64_t recordAllowance = 1024;

void checkRoom(StudyState& state, std::int64_t userId, std::int64_t growth) {
  if (growth <= 0) return;
  const auto rows = state.database().query("SELECT record_bytes FROM users WHERE id = ?1", {userId});
  if (!rows.empty() && integerOf(rows[0][0]) + growth > recordBudget) {
    throw CallError{400, "You have stored as much as the study keeps for one participant. Please contact the study team."};
  }
}

// A field's value as text: strings as they are, numbers and true or false written out, a list
// or an object as its JSON text, null as the empty text.
std::string asText(const ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "";
  return written(value);
}

// Every member as text, so no reader can meet a type it did not expect.
ordered_json asTextFields(const ordered_json& fields) {
  ordered_json text = ordered_json::object();
  if (!fields.is_object()) return text;
  for (const auto& [key, value] : fields.items()) text[key] = asText(value);
  return text;
}

}  // namespace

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

bool isMpeg4Recording(const std::string& bytes) { return bytes.size() > 8 && bytes.compare(4, 4, "ftyp") == 0; }

void checkTextLength(const std::string& text, std::size_t longest) {
  if (text.size() <= longest) return;
  // Counted in characters as the participant typed them.
  const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
  if (static_cast<std::size_t>(characters) <= longest) return;
  if (longest == longestName) throw CallError{400, "The name entered is too long. Please keep it under 100 characters."};
  throw CallError{400, "The text entered is too long. Please keep it under 64,000 characters."};
}

void checkMedia(const std::string& kind, const std::string& text) {
  if (!text.empty()) fieldMedia(kind, text);
}

std::optional<std::string> storeMedia(StudyState& state, std::int64_t userId, const std::string& kind,
                                      const std::string& text) {
  if (text.empty()) return std::nullopt;
  const auto [bytes, extension] = fieldMedia(kind, text);
  return state.storeFile(userId, kind, bytes, extension, "");
}

std::int64_t insertRecord(StudyState& state, std::int64_t userId, const std::string& kind, const ordered_json& fields) {
  KeyedRequest* keyed = state.keyedRequest();
  // A repeat of a keyed request puts its words in the record its first try made.
  if (const auto earlier = keyed ? keyed->earlier(kind) : std::nullopt;
      earlier && !state.database()
                      .query("SELECT 1 FROM records WHERE id = ?1 AND user_id = ?2 AND kind = ?3", {*earlier, userId, kind})
                      .empty()) {
    rewriteRecord(state, userId, *earlier, fields);
    keyed->made(kind, *earlier);
    return *earlier;
  }
  const std::string text = written(fields);
  checkRoom(state, userId, static_cast<std::int64_t>(text.size()) + recordAllowance);
  const std::int64_t id = state.database().run(
      "INSERT INTO records (user_id, kind, fields, created_at) VALUES (?1, ?2, ?3, ?4)",
      {userId, kind, text, StudyState::now()});
  if (keyed) keyed->made(kind, id);
  return id;
}

void rewriteRecord(StudyState& state, std::int64_t userId, std::int64_t id, const ordered_json& fields) {
  const std::string text = written(fields);
  const auto kept = state.database().query(
      "SELECT LENGTH(CAST(fields AS BLOB)), fields FROM records WHERE id = ?1 AND user_id = ?2", {id, userId});
  if (kept.empty()) return;
  checkRoom(state, userId, static_cast<std::int64_t>(text.size()) - integerOf(kept[0][0]));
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
    isMediaField(kind, key) ? checkMedia(kind, value.get<std::string>()) : checkTextLength(value.get<std::string>());
  }
  std::vector<std::string> stored;
  for (auto& [key, value] : fields.items()) {
    if (!isMediaField(kind, key)) continue;
    if (auto name = storeMedia(state, userId, kind, value.get<std::string>())) stored.push_back(value = *name);
  }
  try {
    return insertRecord(state, userId, kind, fields);
  } catch (const CallError&) {
    // A record refused keeps no picture of its own.
    for (const std::string& name : stored) state.discardFile(userId, name);
    throw;
  }
}

std::int64_t keepOrUpdateRecord(StudyState& state, const Call& call, const std::string& kind) {
  const std::int64_t userId = participant(call);
  const std::int64_t id = call.number("id").value_or(0);
  const auto rows =
      id > 0 ? state.database().query("SELECT fields FROM records WHERE id = ?1 AND user_id = ?2 AND kind = ?3",
                                      {id, userId, kind})
             : std::vector<Row>{};
  if (rows.empty()) return keepRecord(state, call, kind);
  ordered_json fields = ordered_json::parse(textOf(rows[0][0]), nullptr, false);
  if (!fields.is_object()) fields = ordered_json::object();
  const ordered_json sent = asTextFields(call.fields);
  for (const auto& [key, value] : sent.items()) {
    isMediaField(kind, key) ? checkMedia(kind, value.get<std::string>()) : checkTextLength(value.get<std::string>());
  }
  std::vector<std::string> stored, replaced;
  for (const auto& [key, value] : sent.items()) {
    if (key == "id") continue;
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
    const auto name = storeMedia(state, userId, kind, text);
    if (!name) {
      fields[key] = text;
      continue;
    }
    stored.push_back(*name);
    if (fields.contains(key) && fields[key].is_string()) replaced.push_back(fields[key].get<std::string>());
    fields[key] = *name;
  }
  try {
    rewriteRecord(state, userId, id, fields);
  } catch (const CallError&) {
    for (const std::string& name : stored) state.discardFile(userId, name);
    throw;
  }
  // The pictures it replaces go with their rows: nothing serves them any more.
  for (const std::string& name : replaced) state.discardFile(userId, name);
  return id;
}

ordered_json recordsOf(StudyState& state, std::int64_t userId, const std::string& kind) {
  ordered_json list = ordered_json::array();
  for (const Row& row : state.database().query(
           "SELECT id, fields, created_at FROM records WHERE user_id = ?1 AND kind = ?2 ORDER BY id", {userId, kind})) {
    // Records kept before every field was text are read the same way.
    const ordered_json stored = ordered_json::parse(textOf(row[1]), nullptr, false);
    if (!stored.is_object()) continue;
    ordered_json record = asTextFields(stored);
    record["id"] = integerOf(row[0]);
    record["createdAt"] = integerOf(row[2]);
    list.push_back(std::move(record));
  }
  return list;
}

}  // namespace study_server
