#include "server/idempotency.h"

#include <openssl/evp.h>

#include <cstdio>

namespace study_server {

KeyedRequest::KeyedRequest(ordered_json madeBefore) : madeBefore_(std::move(madeBefore)) {
  if (!madeBefore_.is_object()) madeBefore_ = ordered_json::object();
}

std::optional<std::int64_t> KeyedRequest::earlier(const std::string& what) {
  const auto found = madeBefore_.find(what);
  if (found == madeBefore_.end() || !found->is_array()) return std::nullopt;
  std::size_t& next = taken_[what];
  if (next >= found->size() || !(*found)[next].is_number_integer()) return std::nullopt;
  return (*found)[next++].get<std::int64_t>();
}

void KeyedRequest::made(const std::string& what, std::int64_t id) { madeNow_[what].push_back(id); }

namespace {

// A key is the app's random text: short, printable and without blanks.
bool isUsableKey(const std::string& key) {
  if (key.size() > 255) return false;
  for (const char c : key) {
    if (c <= 0x20 || c >= 0x7F) return false;
  }
  return true;
}

// What a call says, as a digest: the same words give the same one.
std::string fingerprint(const Call& call) {
  std::string text = call.method + '\n' + call.path + '\n' + written(call.fields);
  for (const auto& [key, value] : call.query) text += '\n' + key + '=' + value;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("no digest for a request");
  }
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

}  // namespace

Reply answerOnce(StudyState& state, const std::string& key, const Call& call, Handler handler) {
  if (key.empty() || !call.userId || call.method == "GET") return handler(state, call);
  if (!isUsableKey(key)) return failureReply(400, "The Idempotency-Key header must be up to 255 printable characters");
  const std::int64_t userId = *call.userId;
  Database& database = state.database();
  // The handler's changes and the key that names them are kept together or not at all.
  Transaction transaction(database);
  database.run("DELETE FROM request_keys WHERE created_at < ?1", {StudyState::now() - requestKeyLifetime});
  const auto kept = database.query(
      "SELECT fingerprint, status, reply, content_type, made FROM request_keys WHERE user_id = ?1 AND request_key = ?2",
      {userId, key});
  const std::string said = fingerprint(call);
  if (!kept.empty() && textOf(kept[0][0]) == said) {
    transaction.commit();
    return Reply{static_cast<int>(integerOf(kept[0][1])), textOf(kept[0][2]), textOf(kept[0][3])};
  }

  KeyedRequest keyed(kept.empty() ? ordered_json::object()
                                  : ordered_json::parse(textOf(kept[0][4]), nullptr, false));
  struct Scope {
    StudyState& state;
    ~Scope() { state.setKeyedRequest(nullptr); }
  } scope{state};
  state.setKeyedRequest(&keyed);
  Reply reply = handler(state, call);
  state.setKeyedRequest(nullptr);
  // A refusal names nothing made: the key stays free for the next try.
  if (reply.status / 100 != 2 || !reply.file.empty()) {
    transaction.commit();
    return reply;
  }
  const std::string made = written(keyed.madeNow());
  if (kept.empty()) {
    database.run(
        "INSERT INTO request_keys (user_id, request_key, fingerprint, status, reply, content_type, made, created_at) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
        {userId, key, said, std::int64_t{reply.status}, reply.body, reply.contentType, made, StudyState::now()});
  } else {
    database.run("UPDATE request_keys SET fingerprint = ?1, made = ?2 WHERE user_id = ?3 AND request_key = ?4",
                 {said, made, userId, key});
    reply = Reply{static_cast<int>(integerOf(kept[0][1])), textOf(kept[0][2]), textOf(kept[0][3])};
  }
  transaction.commit();
  return reply;
}

}  // namespace study_server
