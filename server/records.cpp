// The helpers every handler shares: times, the signed-in participant, and records that keep a
// call's fields with its pictures and recordings moved into files.
#include <openssl/evp.h>

#include <ctime>

#include "server/handlers.h"

namespace study_server {
namespace {

// A field long enough to be a picture or a recording, sent as Base64 text.
std::optional<std::string> decodedMedia(const std::string& text) {
  if (text.size() < 256 || text.size() % 4 != 0) return std::nullopt;
  std::string bytes(text.size() / 4 * 3, '\0');
  const int length = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                     reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (length < 0) return std::nullopt;
  std::size_t padding = 0;
  for (auto it = text.rbegin(); it != text.rend() && *it == '='; ++it) ++padding;
  bytes.resize(static_cast<std::size_t>(length) - padding);
  return bytes;
}

std::string extensionOf(const std::string& bytes) {
  if (bytes.starts_with("\xFF\xD8")) return "jpg";
  if (bytes.starts_with("\x89PNG")) return "png";
  if (bytes.size() > 8 && bytes.compare(4, 4, "ftyp") == 0) return "m4a";
  return "bin";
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
  ordered_json fields = call.fields;
  for (const auto& [key, value] : call.query) {
    if (!fields.contains(key)) fields[key] = value;
  }
  for (auto& [key, value] : fields.items()) {
    if (!value.is_string()) continue;
    if (auto stored = storeMedia(state, userId, kind, value.get<std::string>())) value = *stored;
  }
  return state.database().run("INSERT INTO records (user_id, kind, fields, created_at) VALUES (?1, ?2, ?3, ?4)",
                              {userId, kind, written(fields), StudyState::now()});
}

ordered_json recordsOf(StudyState& state, std::int64_t userId, const std::string& kind) {
  ordered_json list = ordered_json::array();
  for (const Row& row : state.database().query(
           "SELECT id, fields, created_at FROM records WHERE user_id = ?1 AND kind = ?2 ORDER BY id", {userId, kind})) {
    ordered_json record = ordered_json::parse(textOf(row[1]), nullptr, false);
    if (!record.is_object()) continue;
    record["id"] = integerOf(row[0]);
    record["createdAt"] = integerOf(row[2]);
    list.push_back(std::move(record));
  }
  return list;
}

}  // namespace study_server
