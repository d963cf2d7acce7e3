// What the server keeps of a session: only its token's digest, whether live or ended, and the
// replies of keyed calls that carry a token sealed; a session that ended for a reason the phone
// should hear (another phone's sign-in, the participant's withdrawal) is told so for 30 days, and
// only for the last few of an account's sessions.
#include <gmock/gmock.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "server/database.h"
#include "server/migrations.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::HasSubstr;

constexpr const char* signedInElsewhere =
    "Your account was signed in on another phone, so this session has ended. Please log in again.";
constexpr const char* withdrawalReceived =
    "Your withdrawal from the study has been received, so this session has ended. Thank you for taking part.";
constexpr const char* expired = "Your session has expired. Please log in again.";
constexpr std::int64_t thirtyDays = 30 * 24 * 60 * 60;

class StudyServerSessionsTest : public StudyServerTest {
 protected:
  // A call with an Idempotency-Key, as the app sends one that records something.
  httplib::Result keyed(const std::string& path, const json& body, const std::string& key) {
    httplib::Client client = loopbackClient();
    httplib::Headers headers{{"Idempotency-Key", key}};
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    return client.Post(path, headers, body.dump(), "application/json");
  }
  // What the server answers a signed-in read in `session`: the status and the error's words.
  std::pair<int, std::string> readIn(const std::string& session) {
    token = session;
    const auto reply = call("GET", "/api/study/fetchStudies");
    const json body = json::parse(reply->body, nullptr, false);
    return {reply->status, body.contains("error") ? body["error"].value("message", "") : ""};
  }
  std::int64_t count(const std::string& sql) {
    study_server::Database database(folder / "study.sqlite3");
    return study_server::integerOf(database.query(sql).at(0).at(0));
  }
  // The data folder as the server that kept sessions and keys in the clear left it, killed (its
  // log not emptied): a participant signed in with `live`, a registration's reply naming it kept
  // under its key, a note's kept under another, and a session ended before, its row deleted.
  void keptInTheClear(const std::string& live) {
    server.reset();
    for (const char* name : {"study.sqlite3", "study.sqlite3-wal", "study.sqlite3-shm"}) fs::remove(folder / name);
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "study.sqlite3").c_str(), &database), SQLITE_OK);
    const auto run = [database](const std::string& sql) {
      EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
    };
    run("PRAGMA journal_mode=WAL");
    const auto& migrations = study_server::migrations();
    std::size_t before = 0;
    while (before < migrations.size() && migrations[before].find("RENAME COLUMN token TO") == std::string_view::npos) {
      run(std::string(migrations[before++]));
    }
    ASSERT_LT(before, migrations.size());
    run("PRAGMA user_version=" + std::to_string(before));
    const std::string now = std::to_string(std::time(nullptr));
    run("INSERT INTO users (id, email, password_salt, password_hash, verified, created_at) VALUES (1, 'demo@example.org', "
        "'00', '00', 1, 0)");
    run("INSERT INTO sessions (token, user_id, created_at, verified, last_used_at) VALUES ('" + live + "', 1, " + now +
        ", 1, " + now + "), ('" + endedToken + "', 1, " + now + ", 1, " + now + ")");
    run("DELETE FROM sessions WHERE token = '" + endedToken + "'");
    const std::string noted = R"({"data":{"isSuccess":true,"responseMessage":"Note saved successfully"}})";
    run("INSERT INTO call_keys (request_key, user_id, route, fingerprint, status, reply, content_type, changes, "
        "created_at, kept_before_upgrade, correctable) VALUES ('account-key', 1, '', '', 200, '{\"data\":{\"authToken\":\"" +
        live + "\"}}', 'application/json', X'', " + now + ", 1, 0), ('" + noteKey + "', 1, '', 'x', 200, '" + noted +
        "', 'application/json', X'', " + now + ", 1, 0)");
    // Killed: what it wrote last is still in its log.
    sqlite3_db_config(database, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(database);
  }
  static inline const std::string endedToken = "ended-5c0f1e2d3a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9a0b1c2d3e";
  static inline const std::string noteKey = "note-key-7d41a2b8c9e0f1a2b3c4d5e6f7a8b9c0";
  // Every byte the server keeps in its folder's database, its log included.
  std::string databaseBytes() {
    std::string bytes;
    for (const char* name : {"study.sqlite3", "study.sqlite3-wal"}) {
      std::ifstream file(folder / name, std::ios::binary);
      bytes.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return bytes;
  }
};

// A registration, its code and a settings switch sent with keys, then a sign-in on another phone:
// neither phone's token is anywhere in the database, yet each keyed call sent again with its key
// is answered with its first reply, the token in it.
TEST_F(StudyServerSessionsTest, TheServerKeepsNoSessionsTokenInTheClear) {
  const json registration{{"email", "lee@example.org"}, {"password", "Secret#12"}, {"dateOfBirth", "02/28/1990"}};
  const auto registered = keyed("/api/qir/registerUser", registration, "registration-key");
  ASSERT_EQ(registered->status, 200) << registered->body;
  const std::string first = json::parse(registered->body)["data"]["authToken"];
  token = first;
  ASSERT_EQ(keyed("/api/otp/sendOtp?type=email", json::object(), "code-key")->status, 200);
  const auto verified = keyed("/api/otp/verifyOtp", {{"code", code}}, "verification-key");
  ASSERT_EQ(verified->status, 200);
  const auto switched = keyed("/api/users/updateAccountSettings", {{"Type", "pushNotifications"}, {"Value", "false"}}, "switch-key");
  ASSERT_EQ(switched->status, 200);
  signIn("lee@example.org");
  const std::string second = token;
  server.reset();  // its log checkpointed or not, what is on disk is all there is

  const std::string kept = databaseBytes();
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.find(second), std::string::npos) << "the live session";
  EXPECT_EQ(kept.find(first), std::string::npos) << "the session the other phone's sign-in ended";
  EXPECT_EQ(count("SELECT COUNT(*) FROM call_keys WHERE request_key LIKE '%-key'"), 0) << "keys kept by their digest";

  restart();
  token.clear();
  const auto again = keyed("/api/qir/registerUser", registration, "registration-key");
  EXPECT_EQ(again->status, 200);
  EXPECT_EQ(again->body, registered->body) << "the first reply, the token in it";
  token = first;
  EXPECT_EQ(keyed("/api/otp/verifyOtp", {{"code", code}}, "verification-key")->body, verified->body);
  EXPECT_EQ(readIn(second).first, 200);
}

// A session kept in the clear by an earlier server still opens its calls after the upgrade, kept by
// its digest; a kept reply that names a token goes, and one that names none still answers its
// call.
TEST_F(StudyServerSessionsTest, SessionsAndKeysKeptBeforeAreCarriedByTheirDigest) {
  const std::string live(64, 'a');
  keptInTheClear(live);
  restart();
  EXPECT_EQ(readIn(live).first, 200) << "the session carried over";
  server.reset();
  EXPECT_EQ(databaseBytes().find(live), std::string::npos);
  EXPECT_EQ(count("SELECT COUNT(*) FROM call_keys"), 1) << "the reply that named the token went";
  EXPECT_EQ(count("SELECT COUNT(*) FROM call_keys WHERE request_key = sha256_hex('" + noteKey + "')"), 1);
}

// Started on that folder, the upgraded server leaves no token or key of it in any file of the
// folder while it runs (the database, its log, its shared memory), nor in its console: a copy of
// the folder opens no session and replays no call.
TEST_F(StudyServerSessionsTest, AnUpgradeLeavesNoSecretKeptInTheClearInAnyFileOfTheDataFolder) {
  const std::string live = "live-9a8b7c6d5e4f30112233445566778899aabbccddeeff00112233445566778";
  keptInTheClear(live);
  restart();
  ASSERT_EQ(readIn(live).first, 200) << "the session carried over";
  std::size_t filesRead = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    ++filesRead;
    std::ifstream file(entry.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    for (const std::string& secret : {live, endedToken, noteKey, std::string("account-key")}) {
      EXPECT_EQ(bytes.find(secret), std::string::npos) << secret << " in " << entry.path().filename();
    }
  }
  EXPECT_GE(filesRead, 2u) << "the database and its log at least";
  EXPECT_EQ(console.find(live), std::string::npos);
}

// Every sign-in on another phone ends the session before it, but the server tells only the
// account's last few why they ended, for 30 days, however many sign-ins there were: a thousand
// leave the same few rows.
TEST_F(StudyServerSessionsTest, EndedSessionsAreToldForThirtyDaysAndOnlyTheAccountsLastFew) {
  signUp();
  std::vector<std::string> sessions{token};
  for (int signIns = 0; signIns < 1000; ++signIns) {
    signIn();
    sessions.push_back(token);
  }
  EXPECT_LE(count("SELECT COUNT(*) FROM ended_sessions"), 8);
  EXPECT_EQ(readIn(sessions.end()[-2]), std::pair(401, std::string(signedInElsewhere)));
  EXPECT_EQ(readIn(sessions.front()), std::pair(401, std::string(expired))) << "one of the account's first";

  study_server::StudyState::moveClockOn(thirtyDays);
  EXPECT_EQ(readIn(sessions.end()[-2]), std::pair(401, std::string(expired))) << "past its 30 days, before it goes";
  signIn();
  EXPECT_EQ(count("SELECT COUNT(*) FROM ended_sessions"), 1) << "only the session this sign-in ended";
}

// A withdrawal ends the participant's session, and a phone that never heard its reply is told
// the withdrawal arrived, after a restart of the server too; past 30 days it reads as expired.
TEST_F(StudyServerSessionsTest, AWithdrawnParticipantsSessionIsToldTheWithdrawalArrived) {
  signUp();
  enrol();
  const std::string session = token;
  data("POST", "/api/users/withdrawalAccount", {{"reason", "Moving abroad"}, {"signature", photoBase64()}});
  EXPECT_EQ(readIn(session), std::pair(401, std::string(withdrawalReceived)));
  restart();
  EXPECT_EQ(readIn(session), std::pair(401, std::string(withdrawalReceived))) << "after a restart";
  study_server::StudyState::moveClockOn(thirtyDays);
  EXPECT_EQ(readIn(session), std::pair(401, std::string(expired)));
}

}  // namespace
}  // namespace study_server_test
