#include "server/idempotency.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <memory>
#include <utility>

#include "server/corrections.h"
#include "server/passwords.h"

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
std::string digestOf(std::initializer_list<const std::string*> texts, const Request* request = nullptr,
                     std::string_view plain = {}) {
  EVP_MD_CTX* digest = EVP_MD_CTX_new();
  if (!digest || EVP_DigestInit_ex(digest, EVP_sha256(), nullptr) != 1) {
    EVP_MD_CTX_free(digest);
    throw std::runtime_error("no digest for a request");
  }
  for (const std::string* text : texts) addText(digest, *text);
  EVP_DigestUpdate(digest, plain.data(), plain.size());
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
    // What our phone tells in headers is part of what the call asks (an answer emptied or only
    // left empty).
    for (const auto& [name, value] : request->told) {
      addText(digest, name);
      addText(digest, value);
    }
  }
  unsigned char bytes[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  const bool done = EVP_DigestFinal_ex(digest, bytes, &length) == 1;
  EVP_MD_CTX_free(digest);
  if (!done) throw std::runtime_error("no digest for a request");
  return hexOf(bytes, length);
}

// A kept reply is sealed under its call's key with AES-256-GCM: a random nonce, the text, the
// tag. The key is kept only as its digest, so a copy of the database opens no reply (a
// registration's and a code's name a live session's token); the caller that holds the key does.
constexpr int sealNonceBytes = 12;
constexpr int sealTagBytes = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The sealing key a call's key gives: its digest under a name of its own, so that the digest
// the key is found by gives nothing of it.
std::string sealingKey(const std::string& key) {
  const std::string named = "kept reply sealed under " + key;
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(named.data(), named.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("no sealing key for a reply");
  }
  return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string sealedReply(const std::string& reply, const std::string& key) {
  std::string sealed(sealNonceBytes + reply.size() + sealTagBytes, '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(sealed.data());
  const std::string secret = sealingKey(key);
  CipherContext cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int written = 0;
  if (!cipher || RAND_bytes(bytes, sealNonceBytes) != 1 ||
      EVP_EncryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(secret.data()),
                         bytes) != 1 ||
      EVP_EncryptUpdate(cipher.get(), bytes + sealNonceBytes, &written,
                        reinterpret_cast<const unsigned char*>(reply.data()), static_cast<int>(reply.size())) != 1 ||
      EVP_EncryptFinal_ex(cipher.get(), bytes + sealNonceBytes + written, &written) != 1 ||
      EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, sealTagBytes,
                          bytes + sealNonceBytes + reply.size()) != 1) {
    throw std::runtime_error("a reply could not be sealed");
  }
  return sealed;
}

std::string openedReply(const std::string& sealed, const std::string& key) {
  if (sealed.size() < sealNonceBytes + sealTagBytes) throw std::runtime_error("a kept reply is cut short");
  const std::size_t textBytes = sealed.size() - sealNonceBytes - sealTagBytes;
  const auto* bytes = reinterpret_cast<const unsigned char*>(sealed.data());
  std::string reply(textBytes, '\0');
  const std::string secret = sealingKey(key);
  CipherContext cipher(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  int written = 0;
  std::string tag = sealed.substr(sealNonceBytes + textBytes);
  if (!cipher ||
      EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_gcm(), nullptr, reinterpret_cast<const unsigned char*>(secret.data()),
                         bytes) != 1 ||
      EVP_DecryptUpdate(cipher.get(), reinterpret_cast<unsigned char*>(reply.data()), &written, bytes + sealNonceBytes,
                        static_cast<int>(textBytes)) != 1 ||
      EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, sealTagBytes, tag.data()) != 1 ||
      EVP_DecryptFinal_ex(cipher.get(), reinterpret_cast<unsigned char*>(reply.data()) + written, &written) != 1) {
    throw std::runtime_error("a kept reply does not open under its key");
  }
  return reply;
}

// The digest a key kept before the upgrade to `call_keys` holds of what its call said.
std::string fingerprintBeforeUpgrade(const Call& call) {
  std::string text = call.method + '\n' + call.path + '\n' + written(call.fields);
  for (const auto& [key, value] : call.query) text += '\n' + key + '=' + value;
  return "before-upgrade:" + digestOf({}, nullptr, text);
}

// The keys `which` selects let go of the files their calls held back: no undo can bring their
// rows back now.
void letHeldFilesGo(StudyState& state, const std::string& which, const std::vector<Value>& parameters) {
  Database& database = state.database();
  const std::string keys = "call_key IN (SELECT id FROM call_keys WHERE " + which + ")";
  for (const Row& row : database.query("SELECT stored_name FROM held_files WHERE " + keys, parameters)) {
    state.settleLater(textOf(row[0]));
  }
  database.run("DELETE FROM held_files WHERE " + keys, parameters);
}

void forgetKeys(StudyState& state, const std::string& which, const std::vector<Value>& parameters) {
  letHeldFilesGo(state, which, parameters);
  state.database().run("DELETE FROM call_keys WHERE " + which, parameters);
}

// Keys older than their lifetime go, and with them the files their calls held back.
void forgetOldKeys(StudyState& state) { forgetKeys(state, "created_at < ?1", {StudyState::now() - requestKeyLifetime}); }

// A later act of the same run builds on what came before: the earlier keys of the run answer
// their same words still, but undo nothing any more.
void endCorrectionsBefore(StudyState& state, std::int64_t userId, const std::string& acts) {
  if (acts.empty()) return;
  const std::string which = "user_id = ?1 AND acts = ?2 AND correctable = 1";
  Transaction transaction(state.database());
  letHeldFilesGo(state, which, {userId, acts});
  state.database().run("UPDATE call_keys SET correctable = 0, changes = X'' WHERE " + which, {userId, acts});
  transaction.commit();
}

// Where a row of `files` keeps its stored name: files(id, user_id, kind, stored_name, ...).
constexpr std::size_t storedNameColumn = 3;

// Undoes what the kept call changed and lets its key go; answers why not, with nothing undone,
// when it cannot be carried out.
std::optional<Database::UndoRefusal> undoKeptCall(StudyState& state, const KeptCall& kept) {
  Database& database = state.database();
  if (const auto refusal = database.undo(kept.changes)) return refusal;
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
  forgetKeys(state, "id = ?1", {kept.id});
  return std::nullopt;
}

// Clears the way for a correction of `kept`: undoes it, or only lets its key go when the new
// words go over it. Answers the refusal when it may not be corrected.
std::optional<Reply> clearForCorrection(StudyState& state, const KeptCall& kept, const CorrectionRule& rule) {
  if (rule.kind == CorrectionRule::Kind::overFirst) {
    forgetKeys(state, "id = ?1", {kept.id});
    return std::nullopt;
  }
  // A key an earlier server kept knew no changes to undo, or knew runs drawn otherwise: a later
  // act may build on its first without having ended it.
  if (kept.keptBeforeUpgrade) return failureReply(409, refusalWords(rule, CorrectionRefusal::keptBeforeUpgrade));
  if (!kept.correctable) return failureReply(409, refusalWords(rule, CorrectionRefusal::builtOnSince));
  const auto refusal = undoKeptCall(state, kept);
  if (refusal == Database::UndoRefusal::changedSince) {
    return failureReply(409, refusalWords(rule, CorrectionRefusal::changedSince));
  }
  if (refusal == Database::UndoRefusal::namedSince) return failureReply(409, refusalWords(rule, CorrectionRefusal::usedSince));
  return std::nullopt;
}

// Where the rows an undo never takes back keep what matters: sessions(token_digest, ...),
// verification_codes(user_id, code, created_at, ...), users(id, email, password_salt,
// password_hash, ...).
constexpr std::size_t sessionDigestColumn = 0;
constexpr std::size_t codeOwnerColumn = 0;
constexpr std::size_t codeColumn = 1;
constexpr std::size_t codeTimeColumn = 2;
constexpr std::size_t userIdColumn = 0;
constexpr std::size_t passwordSaltColumn = 2;
constexpr std::size_t passwordHashColumn = 3;

// A correction ends as an undo of its first and its own words, but what the first ended for
// whoever held the old password stays ended: the sessions and codes it ended (by a new password,
// a sign-out, a withdrawal, a code accepted) are ended again, unless the new words took them
// already, and a password it chose stays unless the new words chose another. A correction changes
// only what it corrects.
void keepWhatTheFirstEnded(StudyState& state, const std::string& firstChanges) {
  Database& database = state.database();
  for (const Change& change : changesIn(firstChanges)) {
    const Row& before = change.before;
    const Row& after = change.after;
    if (change.kind == Change::Kind::deleted && change.table == "sessions" && before.size() > sessionDigestColumn) {
      database.run("DELETE FROM sessions WHERE token_digest = ?1", {before[sessionDigestColumn]});
    } else if (change.kind == Change::Kind::deleted && change.table == "verification_codes" &&
               before.size() > codeTimeColumn) {
      database.run("DELETE FROM verification_codes WHERE user_id = ?1 AND code = ?2 AND created_at = ?3",
                   {before[codeOwnerColumn], before[codeColumn], before[codeTimeColumn]});
    } else if (change.kind == Change::Kind::updated && change.table == "users" && after.size() > passwordHashColumn &&
               std::holds_alternative<std::string>(after[passwordHashColumn])) {
      // Still the password the undo brought back: the new words chose none.
      database.run("UPDATE users SET password_salt = ?1, password_hash = ?2 WHERE id = ?3 AND password_hash = ?4",
                   {after[passwordSaltColumn], after[passwordHashColumn], before[userIdColumn], before[passwordHashColumn]});
    }
  }
}

// What a call records is noted as it runs: the changes it makes and, while its key may undo it,
// the files it lets go. Whatever ends the handler, the recording stops and the files it let go
// are settled unless the key holds them.
class CallRecording {
 public:
  CallRecording(StudyState& state, bool holdsFiles) : state_(state) {
    // Counts of tries and mails are the caller's, never undone with a call; keys are kept apart.
    // Nor is what a session's end is told as.
    state.database().startRecording(
        {"call_keys", "held_files", "account_bounds", "growing_bounds", "known_addresses", "ended_sessions"});
    if (holdsFiles) state.holdDiscardedFiles();
  }
  CallRecording(const CallRecording&) = delete;
  CallRecording& operator=(const CallRecording&) = delete;
  ~CallRecording() {
    if (!ended_) {
      // A handler that threw: its transaction is rolled back, and what it noted is not kept.
      try {
        end();
      } catch (const std::exception&) {
        held_ = state_.takeHeldFiles();
      }
    }
    for (const auto& file : held_) state_.settleLater(file.storedName);
  }
  void end() {
    changes_ = state_.database().stopRecording();
    held_ = state_.takeHeldFiles();
    ended_ = true;
  }
  const std::string& changes() const { return changes_; }
  // The files the call let go, now the key's to hold.
  std::vector<StudyState::HeldFile> takeHeld() { return std::exchange(held_, {}); }

 private:
  StudyState& state_;
  std::string changes_;
  std::vector<StudyState::HeldFile> held_;
  bool ended_ = false;
};

// Keeps the key of an accepted call that changed something, with what its call let go. A key of
// a call without a session takes the place of its address's oldest past their bound; a
// participant's is kept only while it fits their storage bound, which it counts toward.
void keepKey(StudyState& state, const CallKey& key, const Call& call, const std::string& acts, const Reply& reply,
             CallRecording& recording) {
  Database& database = state.database();
  if (call.userId) {
    try {
      checkRoom(state, *call.userId, 0,
                static_cast<std::int64_t>(reply.body.size() + recording.changes().size() + key.key.size()));
    } catch (const CallError&) {
      return;
    }
  } else {
    forgetKeys(state,
               "id IN (SELECT id FROM call_keys WHERE address = ?1 ORDER BY id DESC LIMIT -1 OFFSET ?2)",
               {call.address, sessionlessKeysPerAddress - 1});
  }
  const std::int64_t id = database.run(
      "INSERT INTO call_keys (request_key, token_digest, user_id, route, fingerprint, status, reply, content_type, "
      "changes, created_at, acts, address, reply_sealed) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, 1)",
      {key.keyDigest, key.tokenDigest.empty() ? Value(nullptr) : Value(key.tokenDigest),
       call.userId ? Value(*call.userId) : Value(nullptr), key.route, key.fingerprint, std::int64_t{reply.status},
       sealedReply(reply.body, key.key), reply.contentType, recording.changes(), StudyState::now(),
       acts.empty() ? Value(nullptr) : Value(acts), call.userId ? Value(nullptr) : Value(call.address)});
  for (const auto& file : recording.takeHeld()) {
    database.run("INSERT OR REPLACE INTO held_files (stored_name, call_key, user_id, bytes) VALUES (?1, ?2, ?3, ?4)",
                 {file.storedName, id, call.userId ? Value(*call.userId) : Value(std::int64_t{0}), file.bytes});
  }
}

}  // namespace

std::optional<CallKey> callKeyOf(const Request& request) {
  if (request.idempotencyKey.empty() || request.method == "GET") return std::nullopt;
  if (!isUsableKey(request.idempotencyKey)) {
    throw CallError{400, "The Idempotency-Key header must be up to 255 printable characters"};
  }
  CallKey key;
  key.key = request.idempotencyKey;
  key.keyDigest = tokenDigest(key.key);
  key.route = request.method + " " + request.path;
  key.fingerprint = digestOf({&request.method, &request.path}, &request);
  if (request.authorization.starts_with("Bearer ") && request.authorization.size() > 7) {
    const std::string token = request.authorization.substr(7);
    key.tokenDigest = digestOf({&token});
  }
  return key;
}

std::optional<KeptCall> keptCall(StudyState& state, const CallKey& key, std::optional<std::int64_t> owner,
                                 Handler handler) {
  // Only a key still within its lifetime: an older one waits for the next keyed call to go.
  const std::string columns =
      "SELECT id, route, fingerprint, user_id, status, reply, content_type, changes, correctable, kept_before_upgrade, "
      "reply_sealed FROM call_keys WHERE request_key = ?1 AND created_at >= ?2 AND ";
  const std::int64_t oldest = StudyState::now() - requestKeyLifetime;
  const std::int64_t correctedWithoutSession = correctionRuleOf(handler).withoutSession;
  // A call without a session meets the keys of calls made without one: on another route to be
  // refused, on its own for the same bytes (or a registration's correction).
  const auto rows =
      key.tokenDigest.empty()
          ? state.database().query(columns + "token_digest IS NULL AND user_id IS NULL "
                                             "AND (route != ?3 OR fingerprint = ?4 OR ?5) ORDER BY id DESC LIMIT 1",
                                   {key.keyDigest, oldest, key.route, key.fingerprint, correctedWithoutSession})
          : state.database().query(columns + "(token_digest = ?3 OR user_id = ?4) ORDER BY id DESC LIMIT 1",
                                   {key.keyDigest, oldest, key.tokenDigest, owner ? Value(*owner) : Value(nullptr)});
  if (rows.empty()) {
    // A key is bound to its call whoever sends it again, with a session or without: on another
    // route it is refused, never taken for a new call.
    const auto elsewhere = state.database().query(
        "SELECT id, route FROM call_keys WHERE request_key = ?1 AND created_at >= ?2 AND route != '' AND route != ?3 "
        "LIMIT 1",
        {key.keyDigest, oldest, key.route});
    if (elsewhere.empty()) return std::nullopt;
    KeptCall other;
    other.id = integerOf(elsewhere[0][0]);
    other.route = textOf(elsewhere[0][1]);
    return other;
  }
  const Row& row = rows[0];
  const bool sealed = integerOf(row[10]) != 0;
  return KeptCall{integerOf(row[0]),
                  textOf(row[1]),
                  textOf(row[2]),
                  optionalIntegerOf(row[3]),
                  Reply{static_cast<int>(integerOf(row[4])), sealed ? openedReply(textOf(row[5]), key.key) : textOf(row[5]),
                        textOf(row[6])},
                  textOf(row[7]),
                  integerOf(row[8]) != 0,
                  integerOf(row[9]) != 0};
}

std::optional<Reply> keptAnswer(const KeptCall& kept, const CallKey& key, const Call& call) {
  // A key kept before `call_keys` knew no route: its digest of the call names the route too.
  const bool beforeUpgrade = kept.route.empty();
  if (!beforeUpgrade && kept.route != key.route) {
    return failureReply(422, "This Idempotency-Key was first sent with another call. Please try again.");
  }
  if (kept.fingerprint == (beforeUpgrade ? fingerprintBeforeUpgrade(call) : key.fingerprint)) return kept.reply;
  return std::nullopt;
}

bool endedSessionOf(const KeptCall& kept, const std::string& token) {
  const std::string digest = tokenDigest(token);
  for (const Change& change : changesIn(kept.changes)) {
    if (change.table == "sessions" && change.kind == Change::Kind::deleted && !change.before.empty() &&
        textOf(change.before[sessionDigestColumn]) == digest) {
      return true;
    }
  }
  return false;
}

void forgetKeysOfAccount(StudyState& state, std::int64_t userId, const std::string& registeredFrom) {
  forgetKeys(state, "user_id = ?1", {userId});
  // The registration that made it, kept for its address: its changes name the account's row.
  for (const Row& row : state.database().query(
           "SELECT id, changes FROM call_keys WHERE token_digest IS NULL AND user_id IS NULL AND address = ?1",
           {registeredFrom})) {
    for (const Change& change : changesIn(textOf(row[1]))) {
      if (change.table == "users" && change.kind == Change::Kind::inserted && !change.after.empty() &&
          change.after[userIdColumn] == Value(userId)) {
        forgetKeys(state, "id = ?1", {row[0]});
        break;
      }
    }
  }
}

Reply answerOnce(StudyState& state, const std::optional<CallKey>& key, const Call& call,
                 std::optional<std::int64_t> owner, Handler handler) {
  // A read records no act of the participant's.
  if (call.method == "GET") return handler(state, call);
  const CorrectionRule rule = correctionRuleOf(handler);
  state.takeGuessCounts();
  // A keyed call's undo of a first it corrects, its handler's changes and the key that names them
  // are kept together or not at all; a call without a key commits as its handler does.
  std::optional<Transaction> transaction;
  if (key) transaction.emplace(state.database());
  bool correcting = false;
  // The changes of a first this call undoes.
  std::optional<std::string> firstUndone;
  if (key) {
    forgetOldKeys(state);
    if (const auto kept = keptCall(state, *key, owner, handler)) {
      if (auto answered = keptAnswer(*kept, *key, call)) {
        transaction->commit();
        return *answered;
      }
      if (auto refused = clearForCorrection(state, *kept, rule)) return *refused;
      correcting = true;
      if (rule.kind == CorrectionRule::Kind::undoesFirst) firstUndone = kept->changes;
    }
  }
  CallRecording recording(state, key && rule.kind == CorrectionRule::Kind::undoesFirst);
  const Reply reply = handler(state, call);
  const bool accepted = reply.status / 100 == 2;
  // A refused correction leaves the first as it stood: the undo is rolled back with the rest. The
  // tries it counted against guessing stand all the same.
  if (correcting && !accepted) {
    const auto guesses = state.takeGuessCounts();
    transaction.reset();
    for (const auto& count : guesses) count(state.database());
    return reply;
  }
  if (firstUndone) keepWhatTheFirstEnded(state, *firstUndone);
  recording.end();
  if (accepted && !recording.changes().empty()) {
    const std::string acts = actsOf(rule, call, recording.changes());
    if (call.userId) {
      endCorrectionsBefore(state, *call.userId, acts);
      if (rule.takesPart) endCorrectionsBefore(state, *call.userId, enrolmentActs);
    }
    if (key && reply.file.empty()) keepKey(state, *key, call, acts, reply, recording);
  }
  if (transaction) transaction->commit();
  return reply;
}

}  // namespace study_server
