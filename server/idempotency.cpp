#include "server/idempotency.h"

#include <openssl/evp.h>

#include <cstdio>

namespace study_server {
namespace {

// A key is the app's random text: short, printable and without blanks.
bool isUsableKey(const std::string& key) {
  if (key.size() > 255) return false;
  for (const char c : key) {
    if (c <= 0x20 || c >= 0x7F) return false;
  }
  return true;
}

// Feeds a text to the digest with its length first, so that no two lists of texts run together.
void addText(EVP_MD_CTX* digest, const std::string& text) {
  const std::string length = std::to_string(text.size()) + ':';
  EVP_DigestUpdate(digest, length.data(), length.size());
  EVP_DigestUpdate(digest, text.data(), text.size());
}

std::string hexOf(const unsigned char* bytes, unsigned int length) {
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    hex += pair;
  }
  return hex;
}

// The SHA-256 of the texts, in hex.
std::string digestOf(std::initializer_list<const std::string*> texts, const Request* request = nullptr) {
  EVP_MD_CTX* digest = EVP_MD_CTX_new();
  if (!digest || EVP_DigestInit_ex(digest, EVP_sha256(), nullptr) != 1) {
    EVP_MD_CTX_free(digest);
    throw std::runtime_error("no digest for a request");
  }
  for (const std::string* text : texts) addText(digest, *text);
  if (request) {
    for (const auto& [key, value] : request->query) {
      addText(digest, key);
      addText(digest, value);
    }
    // A form's parts as they came (its boundary is the client's random choice), else the body.
    if (request->parts) {
      for (const auto& [name, content] : *request->parts) {
        addText(digest, name);
        addText(digest, content);
      }
    } else {
      addText(digest, request->body);
    }
  }
  unsigned char bytes[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  const bool done = EVP_DigestFinal_ex(digest, bytes, &length) == 1;
  EVP_MD_CTX_free(digest);
  if (!done) throw std::runtime_error("no digest for a request");
  return hexOf(bytes, length);
}

// Keys older than their lifetime go, and with them the files their calls held back.
void forgetOldKeys(StudyState& state) {
  Database& database = state.database();
  const std::int64_t oldest = StudyState::now() - requestKeyLifetime;
  for (const Row& row : database.query(
           "SELECT stored_name FROM held_files WHERE call_key IN (SELECT id FROM call_keys WHERE created_at < ?1)",
           {oldest})) {
    state.settleLater(textOf(row[0]));
  }
  database.run("DELETE FROM held_files WHERE call_key IN (SELECT id FROM call_keys WHERE created_at < ?1)", {oldest});
  database.run("DELETE FROM call_keys WHERE created_at < ?1", {oldest});
}

// Where a row of `files` keeps its stored name: files(id, user_id, kind, stored_name, ...).
constexpr std::size_t storedNameColumn = 3;

// Undoes what the kept call changed and lets its key go; false, with nothing undone, when a row
// it changed has changed since.
bool undoKeptCall(StudyState& state, const KeptCall& kept) {
  Database& database = state.database();
  if (!database.undo(kept.changes)) return false;
  // The triggers that keep a participant's record bytes ran again as the records were undone,
  // beside the undone count itself: the count is taken afresh.
  if (kept.userId) {
    database.run(
        "UPDATE users SET record_bytes = (SELECT COALESCE(SUM(LENGTH(CAST(fields AS BLOB)) + 1024), 0) FROM records "
        "WHERE records.user_id = users.id) WHERE id = ?1",
        {*kept.userId});
  }
  // The files it stored lost their rows (a row it let go and one it made may be one change, when
  // the new row took the old one's id); the ones it let go have theirs back.
  for (const Change& change : changesIn(kept.changes)) {
    if (change.table == "files" && change.kind != Change::Kind::deleted && change.after.size() > storedNameColumn) {
      if (const auto* name = std::get_if<std::string>(&change.after[storedNameColumn])) state.settleLater(*name);
    }
  }
  for (const Row& row : database.query("SELECT stored_name FROM held_files WHERE call_key = ?1", {kept.id})) {
    state.settleLater(textOf(row[0]));
  }
  database.run("DELETE FROM held_files WHERE call_key = ?1", {kept.id});
  database.run("DELETE FROM call_keys WHERE id = ?1", {kept.id});
  return true;
}

}  // namespace

std::optional<CallKey> callKeyOf(const Request& request) {
  if (request.idempotencyKey.empty() || request.method == "GET") return std::nullopt;
  if (!isUsableKey(request.idempotencyKey)) {
    throw CallError{400, "The Idempotency-Key header must be up to 255 printable characters"};
  }
  CallKey key;
  key.key = request.idempotencyKey;
  key.route = request.method + " " + request.path;
  key.fingerprint = digestOf({&request.method, &request.path}, &request);
  if (request.authorization.starts_with("Bearer ") && request.authorization.size() > 7) {
    const std::string token = request.authorization.substr(7);
    key.tokenDigest = digestOf({&token});
  }
  return key;
}

std::optional<KeptCall> keptCall(StudyState& state, const CallKey& key, std::optional<std::int64_t> userId) {
  // Only a key still within its lifetime: an older one waits for the next keyed call to go.
  const std::string columns =
      "SELECT id, route, fingerprint, user_id, status, reply, content_type, changes FROM call_keys WHERE "
      "request_key = ?1 AND created_at >= ?2 AND ";
  const std::int64_t oldest = StudyState::now() - requestKeyLifetime;
  const auto rows =
      key.tokenDigest.empty()
          ? state.database().query(columns + "token_digest IS NULL AND route = ?3 AND fingerprint = ?4 "
                                             "ORDER BY id DESC LIMIT 1",
                                   {key.key, oldest, key.route, key.fingerprint})
          : state.database().query(columns + "(token_digest = ?3 OR user_id = ?4) ORDER BY id DESC LIMIT 1",
                                   {key.key, oldest, key.tokenDigest, userId ? Value(*userId) : Value(nullptr)});
  if (rows.empty()) return std::nullopt;
  const Row& row = rows[0];
  return KeptCall{integerOf(row[0]),
                  textOf(row[1]),
                  textOf(row[2]),
                  optionalIntegerOf(row[3]),
                  Reply{static_cast<int>(integerOf(row[4])), textOf(row[5]), textOf(row[6])},
                  textOf(row[7])};
}

bool endedSessionOf(const KeptCall& kept, const std::string& token) {
  for (const Change& change : changesIn(kept.changes)) {
    if (change.table == "sessions" && change.kind == Change::Kind::deleted && !change.before.empty() &&
        textOf(change.before[0]) == token) {
      return true;
    }
  }
  return false;
}

Reply answerOnce(StudyState& state, const std::optional<CallKey>& key, const Call& call, Handler handler) {
  if (!key) return handler(state, call);
  Database& database = state.database();
  // The handler's changes and the key that names them are kept together or not at all.
  Transaction transaction(database);
  forgetOldKeys(state);
  if (const auto kept = keptCall(state, *key, call.userId)) {
    if (kept->route != key->route) {
      return failureReply(422, "This Idempotency-Key was first sent with another call. Please try again.");
    }
    if (kept->fingerprint == key->fingerprint) {
      transaction.commit();
      return kept->reply;
    }
    if (!undoKeptCall(state, *kept)) {
      return failureReply(409, "What this was first sent with has been changed since. Please check it and try again.");
    }
  }

  // Whatever ends the handler, the recording stops and the files it let go are settled unless
  // the key holds them.
  struct Recording {
    StudyState& state;
    std::string changes;
    std::vector<StudyState::HeldFile> held;
    bool ended = false;
    void end() {
      changes = state.database().stopRecording();
      held = state.takeHeldFiles();
      ended = true;
    }
    ~Recording() {
      if (!ended) {
        // A handler that threw: its transaction is rolled back, and what it noted is not kept.
        try {
          end();
        } catch (const std::exception&) {
          held = state.takeHeldFiles();
        }
      }
      for (const auto& file : held) state.settleLater(file.storedName);
    }
  } recording{state, {}, {}, false};
  database.startRecording({"call_keys", "held_files"});
  state.holdDiscardedFiles();
  const Reply reply = handler(state, call);
  recording.end();
  // A refusal names nothing made: the key stays free for the next try.
  if (reply.status / 100 == 2 && reply.file.empty()) {
    const std::int64_t id = database.run(
        "INSERT INTO call_keys (request_key, token_digest, user_id, route, fingerprint, status, reply, content_type, "
        "changes, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
        {key->key, key->tokenDigest.empty() ? Value(nullptr) : Value(key->tokenDigest),
         call.userId ? Value(*call.userId) : Value(nullptr), key->route, key->fingerprint, std::int64_t{reply.status},
         reply.body, reply.contentType, recording.changes, StudyState::now()});
    for (const auto& file : recording.held) {
      database.run("INSERT OR REPLACE INTO held_files (stored_name, call_key, user_id, bytes) VALUES (?1, ?2, ?3, ?4)",
                   {file.storedName, id, call.userId ? Value(*call.userId) : Value(std::int64_t{0}), file.bytes});
    }
    recording.held.clear();
  }
  transaction.commit();
  return reply;
}

}  // namespace study_server
