// The helpers every handler shares: times, the signed-in participant, and records that keep a
// call's fields as text, with its pictures and recordings moved into files.
#include <openssl/evp.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <set>

#include "server/handlers.h"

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

std::string extensionOf(const std::string& bytes) {
  if (bytes.starts_with("\xFF\xD8")) return "jpg";
  if (bytes.starts_with("\x89PNG")) return "png";
  if (bytes.size() > 8 && bytes.compare(4, 4, "ftyp") == 0) return "m4a";
  return "bin";
}

// The fields of each kind of record that carry a picture or a recording as Base64 text; every
// other field is kept as the text it came in, however long or however it looks.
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

// The longest text a record's field keeps: pages of a note, and far more than a title or an
// answer. Every listing carries its records whole, so one huge field would slow each of them.
constexpr std::size_t longestText = 64'000;

// The fields kept as text however long: the consent's drawn signatures.
bool isLongTextField(const std::string& kind, const std::string& key) {
  return kind == "consent" && (key == "parentSignature" || key == "patientSignature");
}

// A field's text within the bound, counted in characters as the participant typed them.
void checkLength(const std::string& kind, const std::string& key, const std::string& text) {
  if (text.size() <= longestText || isLongTextField(kind, key)) return;
  const auto characters = std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; });
  if (static_cast<std::size_t>(characters) > longestText) {
    throw CallError{400, "The text entered is too long. Please keep it under 64,000 characters."};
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

std::optional<std::string> storeMedia(StudyState& state, std::int64_t userId, const std::string& kind,
                                      const std::string& text) {
  const auto media = decodedMedia(text);
  if (!media) return std::nullopt;
  return state.storeFile(userId, kind, *media, extensionOf(*media), "");
}

std::int64_t keepRecord(StudyState& state, const Call& call, const std::string& kind) {
  const std::int64_t userId = participant(call);
  ordered_json fields = asTextFields(call.fields);
  for (const auto& [key, value] : call.query) {
    if (!fields.contains(key)) fields[key] = value;
  }
  for (auto& [key, value] : fields.items()) {
    if (!isMediaField(kind, key)) checkLength(kind, key, value.get<std::string>());
  }
  for (auto& [key, value] : fields.items()) {
    if (!isMediaField(kind, key)) continue;
    if (auto stored = storeMedia(state, userId, kind, value.get<std::string>())) value = *stored;
  }
  return state.database().run("INSERT INTO records (user_id, kind, fields, created_at) VALUES (?1, ?2, ?3, ?4)",
                              {userId, kind, written(fields), StudyState::now()});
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
    if (!isMediaField(kind, key)) checkLength(kind, key, value.get<std::string>());
  }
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
    const auto stored = storeMedia(state, userId, kind, text);
    // The picture it replaces goes with its row: nothing serves it any more.
    if (stored && fields.contains(key) && fields[key].is_string()) state.discardFile(userId, fields[key].get<std::string>());
    fields[key] = stored ? *stored : text;
  }
  state.database().run("UPDATE records SET fields = ?1 WHERE id = ?2", {written(fields), id});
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
