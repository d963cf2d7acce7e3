// Sign-up, sign-in, verification codes, sign-out and the account's settings.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "server/account_bounds.h"
#include "server/birth_date.h"
#include "server/demo_study.h"
#include "server/handlers.h"
#include "server/idempotency.h"
#include "server/participation.h"
#include "server/passwords.h"
#include "server/sent_values.h"
#include "server/stored_media.h"

namespace study_server {
namespace {

std::string hex(const unsigned char* bytes, std::size_t count) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 15];
  }
  return text;
}

}  // namespace

std::string randomHex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  if (RAND_bytes(buffer.data(), static_cast<int>(bytes)) != 1) throw CallError{500, "No random source"};
  return hex(buffer.data(), bytes);
}

std::string passwordHash(const std::string& password, const std::string& salt) {
  unsigned char key[32];
  PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                    reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()), 10000,
                    EVP_sha256(), sizeof key, key);
  return hex(key, sizeof key);
}

bool sameSecret(const std::string& expected, const std::string& given) {
  return expected.size() == given.size() && CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0;
}

std::string tokenDigest(const std::string& token) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr);
  return hex(digest, length);
}

namespace {

// A new session opens only the verification calls until its code is accepted. Its token is
// handed out once, in the reply, and kept only as its digest.
std::string newSession(StudyState& state, std::int64_t userId) {
  const std::string token = randomHex(32);
  state.database().run(
      "INSERT INTO sessions (token_digest, user_id, created_at, verified, last_used_at) VALUES (?1, ?2, ?3, 0, ?3)",
      {tokenDigest(token), userId, StudyState::now()});
  return token;
}

// How long a session ended for a reason (another phone's sign-in, a new password, a withdrawal) is told so, rather
// than as expired, and how many of an account's latest are: the phones a participant uses.
constexpr std::int64_t endedSessionToldFor = 30 * 24 * 60 * 60;
constexpr std::int64_t endedSessionsToldPerAccount = 8;
// Why a session ended, as `ended_sessions` keeps it.
constexpr const char* endedBySignInElsewhere = "signedInElsewhere";
constexpr const char* endedByWithdrawal = "withdrawn";
constexpr const char* endedByNewPassword = "passwordChanged";

// Ends every session of the account but the one kept by `keptDigest`, each remembered as ended
// for `why`, so that the phone holding it is told.
void endSessionsFor(StudyState& state, std::int64_t userId, const char* why, const std::string& keptDigest = "") {
  Database& database = state.database();
  const std::int64_t now = StudyState::now();
  database.run("DELETE FROM ended_sessions WHERE ended_at <= ?1", {now - endedSessionToldFor});
  database.run("INSERT OR REPLACE INTO ended_sessions (token_digest, ended_at, user_id, why) "
               "SELECT token_digest, ?3, user_id, ?4 FROM sessions WHERE user_id = ?1 AND token_digest != ?2",
               {userId, keptDigest, now, std::string(why)});
  database.run("DELETE FROM ended_sessions WHERE user_id = ?1 AND rowid NOT IN (SELECT rowid FROM ended_sessions "
               "WHERE user_id = ?1 ORDER BY ended_at DESC, rowid DESC LIMIT ?2)",
               {userId, endedSessionsToldPerAccount});
  database.run("DELETE FROM sessions WHERE user_id = ?1 AND token_digest != ?2", {userId, keptDigest});
}

// A code opens the account only within its life and its tries; after either it is void and the
// participant asks for a new one. Four digits leave one chance in 2,000 per code.
constexpr std::int64_t codeLifeSeconds = 10 * 60;
constexpr std::int64_t codeTries = 5;

bool isPassword(const Row& stored, const std::string& password) {
  return sameSecret(textOf(stored[1]), passwordHash(password, textOf(stored[0])));
}

std::string newCode(StudyState& state, std::int64_t userId, const std::string& email) {
  AccountBounds(state.database()).count(userId, codesSent);
  std::string code = state.settings().demoCode.value_or("");
  if (code.empty()) {
    unsigned char bytes[4];
    RAND_bytes(bytes, sizeof bytes);
    // Four digits: the app's code screen has four boxes.
    const std::uint32_t number = (bytes[0] << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3]) % 10000;
    code = std::to_string(number + 10000).substr(1);
  }
  state.database().run(
      "INSERT OR REPLACE INTO verification_codes (user_id, code, created_at, attempts) VALUES (?1, ?2, ?3, 0)",
      {userId, code, StudyState::now()});
  state.announce("Verification code for " + email + ": " + code);
  return code;
}

Row userRow(StudyState& state, std::int64_t userId) {
  auto rows = state.database().query(
      "SELECT id, email, first_name, last_name, phone, date_of_birth, health_conditions, push_enabled, "
      "email_enabled, study_invite_enabled, created_at FROM users WHERE id = ?1",
      {userId});
  if (rows.empty()) throw sessionEnded();
  return rows.front();
}

ordered_json authority() { return ordered_json::array({{{"authority", "ROLE_PATIENT"}}}); }

// The participant's profile photograph, as every reply that carries the account names it: its
// stored name and the address it answers at. Without one, neither member.
void addProfilePhoto(StudyState& state, std::int64_t userId, ordered_json& account) {
  const auto rows = state.database().query(
      "SELECT stored_name FROM files WHERE user_id = ?1 AND kind = 'profilePhoto' ORDER BY id DESC LIMIT 1", {userId});
  if (rows.empty()) return;
  const std::string name = textOf(rows[0][0]);
  account["imageName"] = name;
  account["imageUrl"] = state.address() + "/pictures/" + name;
}

// The participant's standing in the study as the sign-in reply names it.
const char* standingText(std::int64_t status) {
  switch (status) {
    case 9: return "TERMS_ACCEPTED";
    case 5: return "NOT_ELIGIBLE";
    case 7: return "DISQUALIFIED";
    case 3: return "APPROVED";
    default: return "ACTIVE";
  }
}

// The signed-in participant as the sign-in and sign-up replies carry them.
ordered_json userReply(StudyState& state, std::int64_t userId, const std::string& token, const std::string& message) {
  const Row user = userRow(state, userId);
  // The app routes by these: the tabs once the consent is signed, the study list before.
  const Participation standing = participation(state, userId);
  ordered_json reply{{"authToken", token},
                     {"message", message},
                     {"email", textOf(user[1])},
                     {"firstName", textOf(user[2])},
                     {"lastName", textOf(user[3])},
                     {"phoneNumber", textOf(user[4])},
                     {"dateOfBirth", textOf(user[5])},
                     {"healthConditions", textOf(user[6])},
                     {"status", standingText(standing.status)},
                     {"userId", userId},
                     {"studyId", demoStudyId},
                     {"authority", authority()},
                     {"pushEnabled", integerOf(user[7]) != 0},
                     {"studyInviteEnabled", integerOf(user[9]) != 0},
                     {"emailEnabled", integerOf(user[8]) != 0},
                     {"tasksCreated", standing.status == 9}};
  addProfilePhoto(state, userId, reply);
  return reply;
}

ordered_json settingsReply(StudyState& state, std::int64_t userId, const std::string& token) {
  const Row user = userRow(state, userId);
  ordered_json account{{"createdDate", isoTime(integerOf(user[10]))},
                       {"lastModifiedDate", isoTime(StudyState::now())},
                       {"id", userId},
                       {"firstName", textOf(user[2])},
                       {"lastName", textOf(user[3])},
                       {"email", textOf(user[1])},
                       {"phoneNumber", textOf(user[4])},
                       {"phoneCode", "+1"},
                       {"userStatus", "ACTIVE"},
                       {"authToken", token},
                       {"roles", ordered_json::array({{{"id", 3}, {"name", "ROLE_PATIENT"}}})},
                       {"emailEnabled", integerOf(user[8]) != 0},
                       {"studyInviteEnabled", integerOf(user[9]) != 0},
                       {"pushEnabled", integerOf(user[7]) != 0}};
  addProfilePhoto(state, userId, account);
  return account;
}

std::optional<std::int64_t> userByEmail(StudyState& state, const std::string& email) {
  auto rows = state.database().query("SELECT id FROM users WHERE email = ?1", {email});
  if (rows.empty()) return std::nullopt;
  return integerOf(rows.front()[0]);
}

// The channel screen shows a refusal's reason only as a reply's `responseMessage` beside
// `isSuccess` false; an error's message it turns into a network text.
Reply codesWait(const std::string& reason) {
  return Reply{429, written(ordered_json{{"data", {{"isSuccess", false}, {"responseMessage", reason}}}})};
}

// The account's texts within their bounds: they ride along in the sign-in reply, and the names
// in every listing's rows.
void checkAccountTexts(const Call& call) {
  for (const char* key : {"firstName", "lastName"}) checkTextLength(call.text(key), longestName);
  for (const char* key : {"email", "phone", "dateOfBirth", "healthConditions"}) checkTextLength(call.text(key));
}

// A refused profile edit: the account as it stands beside the error, since the profile screen
// reads the account first and shows the error's message only with it.
Reply refusedEdit(StudyState& state, std::int64_t userId, const std::string& token, int status,
                  const std::string& message) {
  ordered_json body{{"data", settingsReply(state, userId, token)}, {"error", {{"code", status}, {"message", message}}}};
  return Reply{status, written(body)};
}

// Whatever else the form holds, a new password takes the current one. A wrong one counts under
// the sign-in's bounds, outside the edit's own transaction so a refusal keeps its count, and is
// told as wrong whatever the new password is: each counted try tests one password. A right one
// typed as the new one too is a change already made (its reply lost, given again with the password
// it made): told so, with nothing changed and no sign-in ended.
std::optional<Reply> currentPasswordRefused(StudyState& state, const Call& call, std::int64_t userId,
                                            const std::string& newPassword) {
  AccountBounds bounds(state.database());
  const auto refused = [&](int status, const std::string& words) {
    return refusedEdit(state, userId, *call.token, status, words);
  };
  if (auto reason = bounds.whyPasswordChangeWaits(userId, call.address)) return refused(429, *reason);
  const Row stored = state.database().query("SELECT password_salt, password_hash FROM users WHERE id = ?1", {userId}).at(0);
  const std::string current = call.text("oldPassword");
  if (isPassword(stored, current)) {
    if (current != newPassword) return std::nullopt;
    return refused(409, "Your password has already been changed to this new password, so nothing was changed. To "
                        "change your name or photograph, leave the password fields empty and save again.");
  }
  state.countAgainstGuessing([userId, address = call.address](Database& database) {
    AccountBounds(database).countWrongPassword(userId, address);
  });
  if (auto reason = bounds.whyPasswordChangeWaits(userId, call.address)) return refused(429, *reason);
  return refused(400, "The current password is not correct");
}

}  // namespace

void forgetAccountsNeverVerified(StudyState& state) {
  Database& database = state.database();
  // Housekeeping on the call's way: an undo of the call never brings them back.
  const Unrecorded unrecorded(database);
  // Only an account that holds nothing but its sign-in: one never verified cannot store more.
  const auto accounts = database.query(
      "SELECT id, registered_from FROM users WHERE verified = 0 AND created_at <= ?1 "
      "AND NOT EXISTS (SELECT 1 FROM records WHERE user_id = users.id) "
      "AND NOT EXISTS (SELECT 1 FROM files WHERE user_id = users.id) "
      "AND NOT EXISTS (SELECT 1 FROM answers WHERE user_id = users.id) "
      "AND NOT EXISTS (SELECT 1 FROM questionnaire_positions WHERE user_id = users.id) "
      "AND NOT EXISTS (SELECT 1 FROM chat_tokens WHERE user_id = users.id)",
      {StudyState::now() - accountWaitsForItsCode});
  for (const Row& account : accounts) {
    const std::int64_t userId = integerOf(account[0]);
    Transaction transaction(database);
    // Its keys go first, so that none can undo into the account or an id given anew.
    forgetKeysOfAccount(state, userId, textOf(account[1]));
    // The enrolment the sign-up's reply made, at its first step.
    for (const char* table : {"sessions", "ended_sessions", "verification_codes", "password_resets", "enrolments"}) {
      database.run(std::string("DELETE FROM ") + table + " WHERE user_id = ?1", {userId});
    }
    AccountBounds(database).forget(userId);
    database.run("DELETE FROM users WHERE id = ?1", {userId});
    transaction.commit();
  }
}

Reply signUp(StudyState& state, const Call& call) {
  const std::string email = call.text("email");
  const std::string password = call.text("password");
  forgetAccountsNeverVerified(state);
  AccountBounds bounds(state.database());
  if (auto reason = bounds.whyRegistrationWaits(call.address)) return failureReply(429, *reason);
  if (email.find('@') == std::string::npos) return failureReply(400, "Please enter a valid email address");
  if (!meetsPasswordRule(password)) return failureReply(400, passwordRuleText);
  if (userByEmail(state, email)) return failureReply(409, "An account with this email address already exists");
  checkAccountTexts(call);
  // The date decides whose consent the study asks for: one it cannot read is never taken for an
  // adult's.
  if (!birthDate(call.text("dateOfBirth"))) return failureReply(400, unreadableBirthDate);
  Transaction transaction(state.database());
  const std::string salt = randomHex(16);
  const std::int64_t userId = state.database().run(
      "INSERT INTO users (email, password_salt, password_hash, first_name, last_name, phone, date_of_birth, "
      "health_conditions, created_at, registered_from) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
      {email, salt, passwordHash(password, salt), call.text("firstName"), call.text("lastName"), call.text("phone"),
       call.text("dateOfBirth"), call.text("healthConditions"), StudyState::now(), call.address});
  const std::string token = newSession(state, userId);
  transaction.commit();
  return dataReply(userReply(state, userId, token, "User registered successfully"));
}

Reply signIn(StudyState& state, const Call& call) {
  const std::string email = call.text("email");
  forgetAccountsNeverVerified(state);
  auto rows = state.database().query("SELECT id, password_salt, password_hash, withdrawn FROM users WHERE email = ?1",
                                     {email});
  const auto account = rows.empty() ? std::nullopt : std::optional<std::int64_t>(integerOf(rows[0][0]));
  // Past a bound on wrong passwords nothing is tried, the right password included; the wrong one
  // that reaches it is answered with the wait already. A stranger's tries elsewhere keep the
  // owner waiting only from an address that is not the owner's (account_bounds.h).
  AccountBounds bounds(state.database());
  if (auto reason = bounds.whySignInWaits(account, call.address)) return failureReply(429, *reason);
  const auto refused = [&](const char* why) {
    state.countAgainstGuessing([account, address = call.address](Database& database) {
      AccountBounds(database).countWrongPassword(account, address);
    });
    if (auto reason = bounds.whySignInWaits(account, call.address)) return failureReply(429, *reason);
    return failureReply(401, why);
  };
  // The sign-in screen shows these texts as they are; any other reads as a network fault.
  if (rows.empty()) return refused("User not found");
  const Row& user = rows.front();
  if (!isPassword({user[1], user[2]}, call.text("password"))) return refused("Bad credentials");
  // Only the right password learns that the account has left the study.
  if (integerOf(user[3]) != 0) {
    return failureReply(401, "Your account is deactivated. Please contact the study team if you wish to rejoin.");
  }
  const std::int64_t userId = integerOf(user[0]);
  // Earlier sign-ins still waiting for their code end here; signed-in ones end when this one's
  // code is accepted, so a password alone cannot sign anyone out.
  state.database().run("DELETE FROM sessions WHERE user_id = ?1 AND verified = 0", {userId});
  return dataReply(userReply(state, userId, newSession(state, userId), "Login successful"));
}

Reply sendCode(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  if (auto reason = AccountBounds(state.database()).whyCodesWait(userId)) return codesWait(*reason);
  newCode(state, userId, textOf(userRow(state, userId)[1]));
  return acknowledgement("OTP sent successfully");
}

Reply resendCode(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  if (auto reason = AccountBounds(state.database()).whyCodesWait(userId)) return failureReply(429, *reason);
  newCode(state, userId, textOf(userRow(state, userId)[1]));
  return acknowledgement("A new verification code has been sent");
}

namespace {

// The reply of an accepted code.
Reply codeAccepted(StudyState& state, std::int64_t userId, const std::string& token) {
  const Row user = userRow(state, userId);
  return dataReply({{"authToken", token},
                    {"message", "OTP verified successfully"},
                    {"email", textOf(user[1])},
                    {"firstName", textOf(user[2])},
                    {"lastName", textOf(user[3])},
                    {"authority", authority()}});
}

// Whether this session was verified with this very code: a verification sent again after its
// reply was lost (a timeout cleared the code boxes, the participant typed it once more).
bool verifiedWith(StudyState& state, const std::string& token, const std::string& code) {
  const auto rows = state.database().query(
      "SELECT verified_code_digest FROM sessions WHERE token_digest = ?1 AND verified = 1", {tokenDigest(token)});
  return !rows.empty() && !code.empty() && sameSecret(textOf(rows[0][0]), tokenDigest(code));
}

}  // namespace

Reply verifyCode(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  Database& database = state.database();
  AccountBounds bounds(database);
  if (verifiedWith(state, *call.token, call.text("code"))) {
    // The code this session was verified with, sent again: accepted as the first time, the
    // account's counts starting afresh as they did then.
    bounds.startAfresh(userId);
    return codeAccepted(state, userId, *call.token);
  }
  auto rows = database.query("SELECT code, created_at, attempts FROM verification_codes WHERE user_id = ?1", {userId});
  if (auto reason = bounds.whyEntryWaits(userId)) return failureReply(429, *reason);
  if (rows.empty()) return failureReply(400, "The verification code is invalid or has expired");
  const Row& stored = rows.front();
  if (StudyState::now() - integerOf(stored[1]) > codeLifeSeconds) {
    database.run("DELETE FROM verification_codes WHERE user_id = ?1", {userId});
    return failureReply(400, "The verification code has expired. Please ask for a new code.");
  }
  if (!sameSecret(textOf(stored[0]), call.text("code"))) {
    state.countAgainstGuessing([userId](Database& database) { AccountBounds(database).count(userId, wrongCodes); });
    if (auto reason = bounds.whyEntryWaits(userId)) {
      database.run("DELETE FROM verification_codes WHERE user_id = ?1", {userId});
      return failureReply(429, *reason);
    }
    if (integerOf(stored[2]) + 1 >= codeTries) {
      database.run("DELETE FROM verification_codes WHERE user_id = ?1", {userId});
      return failureReply(400, "Too many wrong codes. Please ask for a new code.");
    }
    database.run("UPDATE verification_codes SET attempts = attempts + 1 WHERE user_id = ?1", {userId});
    return failureReply(400, "The verification code is invalid or has expired");
  }
  Transaction transaction(state.database());
  state.database().run("DELETE FROM verification_codes WHERE user_id = ?1", {userId});
  // A verified account is no longer waiting: its registration frees its place.
  state.database().run("UPDATE users SET verified = 1, registered_from = NULL WHERE id = ?1", {userId});
  bounds.startAfresh(userId);
  bounds.knowAddress(userId, call.address);
  // This session is now the participant's one signed-in session.
  const std::string digest = tokenDigest(*call.token);
  state.database().run("UPDATE sessions SET verified = 1, verified_code_digest = ?2 WHERE token_digest = ?1",
                       {digest, tokenDigest(call.text("code"))});
  endSessionsFor(state, userId, endedBySignInElsewhere, digest);
  transaction.commit();
  return codeAccepted(state, userId, *call.token);
}

CallError endedSession(StudyState& state, const std::string& token) {
  const auto rows = state.database().query("SELECT why FROM ended_sessions WHERE token_digest = ?1 AND ended_at > ?2",
                                           {tokenDigest(token), StudyState::now() - endedSessionToldFor});
  const std::string why = rows.empty() ? "" : textOf(rows[0][0]);
  if (why == endedBySignInElsewhere) {
    return CallError{401, "Your account was signed in on another phone, so this session has ended. Please log in again."};
  }
  if (why == endedByNewPassword) {
    return CallError{401, "Your password was changed, so this session has ended. Please log in again with the new "
                          "password."};
  }
  if (why == endedByWithdrawal) {
    // The phone that sent the withdrawal may never have heard its reply.
    return CallError{401, "Your withdrawal from the study has been received, so this session has ended. Thank you for "
                          "taking part."};
  }
  return sessionEnded();
}

void keepNewPassword(StudyState& state, std::int64_t userId, const std::string& password,
                     const std::string& keptDigest) {
  Database& database = state.database();
  const std::string salt = randomHex(16);
  database.run("UPDATE users SET password_salt = ?1, password_hash = ?2 WHERE id = ?3",
               {salt, passwordHash(password, salt), userId});
  database.run("DELETE FROM verification_codes WHERE user_id = ?1", {userId});
  AccountBounds(database).startAfresh(userId);
  // A phone another phone's sign-in ended before would try the old password: it hears of the new one.
  database.run("UPDATE ended_sessions SET why = ?2 WHERE user_id = ?1 AND why = ?3",
               {userId, std::string(endedByNewPassword), std::string(endedBySignInElsewhere)});
  endSessionsFor(state, userId, endedByNewPassword, keptDigest);
}

std::optional<Session> sessionOf(StudyState& state, const std::string& token) {
  Database& database = state.database();
  const std::string digest = tokenDigest(token);
  const auto rows = database.query("SELECT user_id, verified, last_used_at FROM sessions WHERE token_digest = ?1", {digest});
  if (rows.empty()) return std::nullopt;
  const std::int64_t now = StudyState::now();
  const std::int64_t lastUsed = integerOf(rows[0][2]);
  if (now - lastUsed > state.settings().sessionIdleSeconds) {
    database.run("DELETE FROM sessions WHERE token_digest = ?1", {digest});
    return std::nullopt;
  }
  // Written at most once a minute, so reading calls stay reads.
  if (now - lastUsed >= 60) database.run("UPDATE sessions SET last_used_at = ?1 WHERE token_digest = ?2", {now, digest});
  return Session{integerOf(rows[0][0]), integerOf(rows[0][1]) != 0};
}

bool opensBeforeVerification(Handler handler) {
  return handler == sendCode || handler == resendCode || handler == verifyCode || handler == signOut;
}

Reply signOut(StudyState& state, const Call& call) {
  state.database().run("DELETE FROM sessions WHERE token_digest = ?1", {tokenDigest(*call.token)});
  return acknowledgement("Logged out successfully");
}

Reply accountSettings(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  // The settings screen names one switch by its setting type in "Type" and its position in
  // "Value".
  struct Switch {
    const char* type;
    const char* column;
  };
  static constexpr Switch switches[] = {{"pushNotifications", "push_enabled"},
                                        {"emailNotifications", "email_enabled"},
                                        {"invitationToStudies", "study_invite_enabled"}};
  for (const auto& [type, column] : switches) {
    if (call.text("Type") != type) continue;
    const std::string value = call.text("Value");
    if (value == "true" || value == "false") {
      state.database().run(std::string("UPDATE users SET ") + column + " = ?1 WHERE id = ?2",
                           {std::int64_t{value == "true"}, userId});
    }
  }
  return dataReply(settingsReply(state, userId, *call.token));
}

Reply accountSettingsData(StudyState& state, const Call& call) {
  return dataReply(settingsReply(state, participant(call), *call.token));
}

// The account screen's edit: names, an optional new password (always with the current one) and
// an optional photograph, as a multipart form to "users/editPatient/ID".
Reply editPatient(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  if (call.pathNumber != userId) throw CallError{403, "You can only change your own account"};
  const std::string firstName = call.text("firstName");
  const std::string lastName = call.text("lastName");
  if (firstName.empty() || lastName.empty()) {
    return refusedEdit(state, userId, *call.token, 400, "Please enter your first and last name");
  }
  try {
    checkMedia(call, "profilePhoto", "file");
    checkTextLength(firstName, longestName);
    checkTextLength(lastName, longestName);
  } catch (const CallError& refused) {
    return refusedEdit(state, userId, *call.token, refused.status, refused.message);
  }
  const std::string password = call.text("newPassword");
  if (!password.empty()) {
    if (auto refused = currentPasswordRefused(state, call, userId, password)) return *refused;
  }
  Transaction transaction(state.database());
  if (!password.empty()) {
    if (!meetsPasswordRule(password)) return refusedEdit(state, userId, *call.token, 400, passwordRuleText);
    // The session that changed it stays.
    keepNewPassword(state, userId, password, tokenDigest(*call.token));
  }
  state.database().run("UPDATE users SET first_name = ?1, last_name = ?2 WHERE id = ?3", {firstName, lastName, userId});
  ordered_json account = settingsReply(state, userId, *call.token);
  if (hasMedia(call, "file")) {
    // The new photograph takes the place of the one before, whose address answers no more.
    for (const Row& earlier : state.database().query(
             "SELECT stored_name FROM files WHERE user_id = ?1 AND kind = 'profilePhoto'", {userId})) {
      state.discardFile(userId, textOf(earlier[0]));
    }
    try {
      keepMedia(state, call, "profilePhoto", "file");
    } catch (const CallError& refused) {
      return refusedEdit(state, userId, *call.token, refused.status, refused.message);
    }
    addProfilePhoto(state, userId, account);
  }
  transaction.commit();
  return dataReply(account);
}

Reply withdraw(StudyState& state, const Call& call) {
  const std::int64_t userId = participant(call);
  requireFilled(call, "reason", "Please write a reason for your withdrawal");
  Transaction transaction(state.database());
  keepRecord(state, call, "withdrawal");
  state.database().run("UPDATE users SET withdrawn = 1 WHERE id = ?1", {userId});
  endSessionsFor(state, userId, endedByWithdrawal);
  transaction.commit();
  return acknowledgement("You have left the study");
}

Reply notificationSchedule(StudyState& state, const Call& call) {
  const ordered_json saved = recordsOf(state, participant(call), "notificationSchedule");
  ordered_json schedule{{"id", 1}, {"isSuccess", true}, {"startTime", "08:00"}, {"endTime", "20:00"},
                        {"timezone", "UTC"}, {"type", "DEFAULT"}};
  if (!saved.empty()) {
    const auto& last = saved.back();
    schedule["id"] = last["id"];
    for (const char* key : {"startTime", "endTime", "timezone", "type"}) {
      if (last.contains(key) && last[key].is_string()) schedule[key] = last[key];
    }
    // The schedule screen sends each end as "yyyy-MM-dd'T'HH:mm:ss" and shows it back as "HH:mm".
    for (const auto& [sent, shown] : {std::pair{"startDate", "startTime"}, std::pair{"endDate", "endTime"}}) {
      if (last.contains(sent) && last[sent].is_string() && last[sent].get<std::string>().size() >= 16) {
        schedule[shown] = last[sent].get<std::string>().substr(11, 5);
      }
    }
  }
  return dataReply(schedule);
}

// A window as the schedule screen sends it: a time zone always, and a start and an end for a
// custom one.
Reply saveNotificationSchedule(StudyState& state, const Call& call) {
  requireFilled(call, "timezone", "Please select timezone first.");
  requireOneOf(call, "type", {"ALL_DAY", "CUSTOM"}, "Please choose all day or a custom window for notifications.");
  if (sentText(call, "type") == "CUSTOM") {
    requireFilled(call, "startDate", "Please select start time for notifications.");
    requireFilled(call, "endDate", "Please select end time for notifications.");
  }
  keepRecord(state, call, "notificationSchedule");
  Reply reply = notificationSchedule(state, call);
  auto body = ordered_json::parse(reply.body);
  body["data"]["responseMessage"] = "Notification schedule saved successfully";
  reply.body = written(body);
  return reply;
}

Reply timeZones(StudyState&, const Call&) {
  return dataReply(ordered_json::array({"UTC", "Europe/London", "Europe/Berlin", "America/New_York",
                                        "America/Chicago", "America/Los_Angeles", "Asia/Tokyo"}));
}

}  // namespace study_server
