// What the server takes from whoever calls it: screening answers that answer their question, a
// date of birth it can read, one password rule on every road, a bound on wrong passwords per
// account and per address, and an upgrade that keeps each day's newest health values and lets a
// participant already past a new bound keep what they have.
#include <gmock/gmock.h>
#include <sqlite3.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "server/account_bounds.h"
#include "server/database.h"
#include "server/migrations.h"
#include "server/passwords.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::HasSubstr;

class StudyServerRulesTest : public StudyServerTest {
 protected:
  // A call's status and the message of its error, if any.
  std::pair<int, std::string> refusal(const std::string& path, const json& body) {
    const auto reply = call("POST", path, body);
    if (!reply) return {0, "no reply"};
    const json parsed = json::parse(reply->body, nullptr, false);
    const bool failed = parsed.is_object() && parsed.contains("error");
    return {reply->status, failed ? parsed["error"].value("message", "") : ""};
  }
  std::pair<int, std::string> screeningStep(const std::string& forward, const std::string& answer) {
    return refusal("/api/answers/save", {{"forward", forward}, {"answer", answer}, {"answerDescription", answer}, {"studyId", "1"}});
  }
  std::vector<std::string> storedScreening() {
    study_server::Database database(folder / "study.sqlite3");
    std::vector<std::string> answers;
    for (const auto& row : database.query("SELECT answer FROM answers WHERE questionnaire = 'screening' ORDER BY position")) {
      answers.push_back(study_server::textOf(row[0]));
    }
    return answers;
  }
  std::int64_t screeningStatus() {
    study_server::Database database(folder / "study.sqlite3");
    const auto rows = database.query("SELECT status FROM enrolments");
    return rows.empty() ? 0 : study_server::integerOf(rows[0][0]);
  }
  std::pair<int, std::string> signInAs(const std::string& email, const std::string& password) {
    token.clear();
    return refusal("/api/qir/authenticate", {{"email", email}, {"password", password}});
  }
};

TEST_F(StudyServerRulesTest, ScreeningAnswersMustAnswerTheirQuestion) {
  signUp();
  const std::string choose = "Please choose one of the answers shown";
  const std::string tick = "Please tick the answers that apply from those shown";
  const std::string empty = "Please answer the question before going on";
  struct Step {
    const char* forward;
    const char* answer;
    int status;
    std::string message;
  };
  const Step steps[] = {
      // S1, a yes or no: nothing, words and numbers that are no choice of it are refused.
      {"TRUE", "", 400, empty},
      {"TRUE", "maybe", 400, choose},
      {"TRUE", "99999", 400, choose},
      {"TRUE", "10101,10102", 400, choose},
      {"TRUE", "10101", 200, ""},
      // S2: Previous and Next without answering again leave S1's answer standing.
      {"FALSE", "", 200, ""},
      {"TRUE", "", 200, ""},
      {"TRUE", " 10202", 400, choose},
      {"TRUE", "10202", 200, ""},
      // S3, ticked boxes: each a choice of its own, once.
      {"TRUE", "10301,10301", 400, tick},
      {"TRUE", "10301,", 400, tick},
      {"TRUE", "10302,10304", 200, ""},
      // S4, words: any, but some.
      {"TRUE", "", 400, empty},
      {"TRUE", "Creams, twice a day", 200, ""},
      // S5, a choice with words of the participant's own beside it.
      {"FALSE", "99999", 400, choose},
      {"TRUE", "10503", 200, ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string(step.forward) + " \"" + step.answer + "\"");
    EXPECT_EQ(screeningStep(step.forward, step.answer), std::make_pair(step.status, step.message));
  }
  EXPECT_EQ(storedScreening(), (std::vector<std::string>{"10101", "10202", "10302,10304", "Creams, twice a day", "10503"}));
  EXPECT_EQ(screeningStatus(), 2) << "screened";
}

TEST_F(StudyServerRulesTest, FiveEmptyOrStrangeAnswersScreenNobody) {
  signUp();
  for (const char* answer : {"", "", "", "", ""}) EXPECT_EQ(screeningStep("TRUE", answer).first, 400);
  for (const char* answer : {"maybe", "99999", "x", "", "y"}) EXPECT_EQ(screeningStep("TRUE", answer).first, 400);
  EXPECT_TRUE(storedScreening().empty());
  EXPECT_EQ(screeningStatus(), 1) << "still screening";
  EXPECT_EQ(data("GET", "/api/patient/getPatientStudyStatus")["status"], "PENDING");
}

TEST_F(StudyServerRulesTest, ADateOfBirthTheServerCannotReadIsRefusedAtRegistration) {
  const std::string refused = "Invalid dob: please enter a real date of birth as MM/DD/YYYY.";
  int number = 0;
  for (const char* born : {"", "2014-01-01", "01/01/14", "1/1/2014", "01-01-2014", " 01/01/2014", "01/01/2014 ",
                           "13/01/2014", "02/30/2014", "01/01/1899", "01/01/2999", "0a/01/2014", "not a date"}) {
    SCOPED_TRACE(born);
    const std::string email = "born" + std::to_string(++number) + "@example.org";
    EXPECT_EQ(refusal("/api/qir/registerUser", {{"email", email}, {"password", "Secret#12"}, {"dateOfBirth", born}}),
              std::make_pair(400, refused));
    EXPECT_EQ(signInAs(email, "Secret#12"), std::make_pair(401, std::string("User not found"))) << "no account was made";
  }
  EXPECT_EQ(refusal("/api/qir/registerUser", {{"email", "unsent@example.org"}, {"password", "Secret#12"}}),
            std::make_pair(400, refused));
  // The form's own date reads: a participant of twelve is asked for a parent's consent first.
  signUp("minor@example.org", "Secret#12", "01/01/2014");
  EXPECT_EQ(data("GET", "/api/consent/getConsentForm")["consentType"], "CONSENT_FORM_FOR_BELOW_18");
  signUp("leap@example.org", "Secret#12", "02/29/2000");
  EXPECT_EQ(data("GET", "/api/consent/getConsentForm")["consentType"], "CONSENT_FORM");
}

TEST_F(StudyServerRulesTest, OnePasswordRuleOnEveryRoad) {
  for (const char* weak : {"secret-12", "Secret12", "secret#12", "SECRET#12", "Sec#12", "Secret#12 "}) {
    SCOPED_TRACE(weak);
    EXPECT_EQ(refusal("/api/qir/registerUser",
                      {{"email", "weak@example.org"}, {"password", weak}, {"dateOfBirth", "02/28/1990"}}),
              std::make_pair(400, std::string(study_server::passwordRuleText)));
  }
  signUp();
  httplib::Client client("127.0.0.1", server->port());
  const auto edit = [&](const std::string& newPassword) {
    const httplib::MultipartFormDataItems form{{"firstName", "Dana", "", ""},
                                               {"lastName", "Demo", "", ""},
                                               {"oldPassword", "Secret#12", "", ""},
                                               {"newPassword", newPassword, "", ""}};
    const auto reply = client.Post("/api/users/editPatient/1", {{"Authorization", "Bearer " + token}}, form);
    const json body = reply ? json::parse(reply->body) : json();
    return std::make_pair(reply ? reply->status : 0, body.contains("error") ? body["error"].value("message", "") : "");
  };
  EXPECT_EQ(edit("secret"), std::make_pair(400, std::string(study_server::passwordRuleText)));
  EXPECT_EQ(edit("Changed#34"), std::make_pair(200, std::string()));
  EXPECT_EQ(signInAs("demo@example.org", "Changed#34").first, 200);
}

// The wait past ten wrong passwords at one account from one address, in the sign-in screen's words.
std::string signInWait(const char* wait) {
  return std::string("Bad credentials were entered too many times. To keep your account safe, please wait ") + wait +
         " before signing in again.";
}

TEST_F(StudyServerRulesTest, WrongPasswordsAtOneAccountMakeItWaitTheRightOneIncludedLongerEachTime) {
  signUp();
  const std::string owner = token;
  // An accepted password alone starts nothing afresh: a guesser could sign in to learn that.
  for (int guess = 1; guess <= 5; ++guess) EXPECT_EQ(signInAs("demo@example.org", "Guess#" + std::to_string(guess)).first, 401);
  EXPECT_EQ(signInAs("demo@example.org", "Secret#12").first, 200);
  for (int guess = 6; guess <= 9; ++guess) {
    EXPECT_EQ(signInAs("demo@example.org", "Guess#" + std::to_string(guess)),
              std::make_pair(401, std::string("Bad credentials")));
  }
  EXPECT_EQ(signInAs("demo@example.org", "Guess#10"), std::make_pair(429, signInWait("1 minute")));
  EXPECT_EQ(signInAs("demo@example.org", "Secret#12"), std::make_pair(429, signInWait("1 minute"))) << "the right one waits too";
  EXPECT_EQ(signInAs("DEMO@example.org", "Secret#12"), std::make_pair(429, signInWait("1 minute")));
  // Each wait reached again is twice the one before, up to a quarter of an hour.
  for (const char* wait : {"2 minutes", "4 minutes", "8 minutes", "15 minutes", "15 minutes"}) {
    study_server::StudyState::moveClockOn(15 * 60);
    for (int guess = 1; guess < 10; ++guess) EXPECT_EQ(signInAs("demo@example.org", "Guess#0").first, 401) << wait;
    EXPECT_EQ(signInAs("demo@example.org", "Guess#0"), std::make_pair(429, signInWait(wait)));
  }
  // A day with no wrong password forgets them.
  study_server::StudyState::moveClockOn(24 * 60 * 60);
  for (int guess = 1; guess < 10; ++guess) EXPECT_EQ(signInAs("demo@example.org", "Guess#0").first, 401);
  EXPECT_EQ(signInAs("demo@example.org", "Guess#0"), std::make_pair(429, signInWait("1 minute")));
  // Another participant at the same address signs in; the owner's session goes on.
  signUp("other@example.org", "Secret#34");
  token = owner;
  EXPECT_EQ(call("GET", "/api/study/fetchStudies")->status, 200);
  // A password change, which tries the current password, waits as a sign-in does, the right one
  // included; then the new password starts the count afresh, as a verification does.
  httplib::Client client("127.0.0.1", server->port());
  const httplib::MultipartFormDataItems form{{"firstName", "Dana", "", ""},
                                             {"lastName", "Demo", "", ""},
                                             {"oldPassword", "Secret#12", "", ""},
                                             {"newPassword", "Changed#34", "", ""}};
  EXPECT_EQ(client.Post("/api/users/editPatient/1", {{"Authorization", "Bearer " + owner}}, form)->status, 429);
  study_server::StudyState::moveClockOn(60);
  ASSERT_EQ(client.Post("/api/users/editPatient/1", {{"Authorization", "Bearer " + owner}}, form)->status, 200);
  EXPECT_EQ(signInAs("demo@example.org", "Changed#34").first, 200);
  for (int guess = 1; guess < 10; ++guess) EXPECT_EQ(signInAs("demo@example.org", "Guess#0").first, 401);
  EXPECT_EQ(signInAs("demo@example.org", "Guess#0"), std::make_pair(429, signInWait("1 minute")))
      << "the first wait again, not the doubled one";
}

TEST_F(StudyServerRulesTest, WrongPasswordsFromOneAddressMakeItWaitWhateverTheAccount) {
  signUp();
  for (int guess = 1; guess <= 29; ++guess) {
    const std::string email = "guess" + std::to_string(guess) + "@example.org";
    EXPECT_EQ(signInAs(email, "Secret#12"), std::make_pair(401, std::string("User not found")));
  }
  EXPECT_EQ(signInAs("guess30@example.org", "Secret#12"), std::make_pair(429, signInWait("1 minute")));
  EXPECT_EQ(signInAs("demo@example.org", "Secret#12").first, 429) << "an account of no wrong password, from here";
  callerAddress = "127.0.0.2";
  EXPECT_EQ(signInAs("demo@example.org", "Secret#12").first, 200) << "from another address";
  callerAddress = "127.0.0.1";
  study_server::StudyState::moveClockOn(60);
  EXPECT_EQ(signInAs("demo@example.org", "Secret#12").first, 200) << "a minute later";
}

// How long a stranger's wrong passwords keep the owner out: from the address the owner entered
// their code from, never; from a new one, minutes, however long the stranger keeps on. Printed:
// the owner's wait from a new address after the stranger's 10 and 100 tries.
TEST_F(StudyServerRulesTest, AStrangersWrongPasswordsKeepTheOwnerOutOnlyFromANewAddressAndForMinutes) {
  signUp();
  const auto ownerFrom = [&](const char* address) {
    callerAddress = address;
    const auto reply = signInAs("demo@example.org", "Secret#12");
    callerAddress = "127.0.0.66";
    return reply;
  };
  const auto minutesWaited = [](const std::pair<int, std::string>& reply) {
    if (reply.first != 429) return 0;
    const auto at = reply.second.find("please wait ") + 12;
    return std::stoi(reply.second.substr(at));
  };
  callerAddress = "127.0.0.66";
  // The stranger tries as fast as the server answers, a try each 20 seconds of the clock.
  for (int tries = 1; tries <= 100; ++tries) {
    EXPECT_NE(signInAs("demo@example.org", "Guess#" + std::to_string(tries)).first, 200);
    EXPECT_EQ(ownerFrom("127.0.0.1").first, 200) << "at home, after the stranger's " << tries;
    const auto fromNew = ownerFrom("127.0.0.77");
    EXPECT_LE(minutesWaited(fromNew), 15) << tries;
    if (tries == 10 || tries == 100) {
      std::cout << "owner from a new address after a stranger's " << tries << " tries: "
                << (fromNew.first == 429 ? std::to_string(minutesWaited(fromNew)) + " minutes at most" : "no wait") << "\n";
    }
    if (tries == 10) {
      EXPECT_EQ(fromNew, std::make_pair(429, signInWait("1 minute")));
    }
    study_server::StudyState::moveClockOn(20);
  }
}

// A guess spread over 100 addresses, 10,000 tries of which one is the password, opens nothing:
// past ten wrong passwords the account waits, from every address its owner never used.
TEST_F(StudyServerRulesTest, TenThousandGuessesFromAHundredAddressesOpenNoAccount) {
  signUp();
  std::vector<std::unique_ptr<httplib::Client>> guessers;
  for (int address = 1; address <= 100; ++address) {
    guessers.push_back(std::make_unique<httplib::Client>("127.0.0.1", server->port()));
    guessers.back()->set_interface("127.0.1." + std::to_string(address));
    guessers.back()->set_keep_alive(true);
    guessers.back()->set_tcp_nodelay(true);
  }
  int answered = 0, opened = 0, tried = 0;
  for (int round = 0; round < 100; ++round) {
    for (auto& guesser : guessers) {
      const std::string password = ++tried == 5'000 ? "Secret#12" : "Guess#" + std::to_string(tried);
      const auto reply = guesser->Post("/api/qir/authenticate", json{{"email", "demo@example.org"}, {"password", password}}.dump(),
                                       "application/json");
      ASSERT_TRUE(reply);
      if (reply->status == 200) ++opened;
      if (reply->status == 401) ++answered;
    }
    // A hundred tries each ten seconds: some two and three quarter hours.
    study_server::StudyState::moveClockOn(10);
  }
  EXPECT_EQ(opened, 0);
  std::cout << "of 10,000 guesses, " << answered << " were tried against the password\n";
  EXPECT_LE(answered, 150);
  EXPECT_EQ(signInAs("demo@example.org", "Secret#12").first, 200) << "the owner, at home";
}

// Registrations from one address are bounded by its accounts still waiting for their code: a
// registration verified frees its place, so a clinic's participants register however many they
// are, and a stranger's twenty never verified make the address wait for the hour's end, told in
// words the registration form shows; a refused one is not counted, and another address registers
// all the same. An account never verified goes a day after it was registered, with every row that
// names it, and its email address is free again.
TEST_F(StudyServerRulesTest, RegistrationsFromOneAddressAreBoundedByItsAccountsStillWaiting) {
  const auto registerAs = [this](const std::string& email) {
    token.clear();
    return refusal("/api/qir/registerUser", {{"email", email}, {"password", "Secret#12"}, {"dateOfBirth", "02/28/1990"}});
  };
  const auto count = [this](const std::string& sql) {
    study_server::Database database(folder / "study.sqlite3");
    return study_server::integerOf(database.query(sql).at(0).at(0));
  };
  callerAddress = "127.0.0.3";
  const auto most = study_server::registrationsFromAddress.most;
  for (int participant = 1; participant <= most; ++participant) {
    signUp("clinic" + std::to_string(participant) + "@example.org");
  }
  EXPECT_EQ(registerAs("clinic21@example.org").first, 200) << "a participant after twenty verified";
  EXPECT_EQ(registerAs("clinic1@example.org").first, 409) << "an email address already registered";
  for (int stranger = 1; stranger < most; ++stranger) {
    EXPECT_EQ(registerAs("stranger" + std::to_string(stranger) + "@example.org").first, 200) << stranger;
  }
  const auto refused = registerAs("one-more@example.org");
  EXPECT_EQ(refused.first, 429);
  EXPECT_THAT(refused.second, testing::StartsWith("Too many accounts were registered from this address. To keep the study "
                                                  "safe, please wait "));
  EXPECT_THAT(refused.second, testing::EndsWith(" minutes before registering again, or sign in if your email address "
                                                "already has an account."));
  EXPECT_EQ(count("SELECT COUNT(*) FROM users"), 2 * most);

  callerAddress = "127.0.0.4";
  EXPECT_EQ(registerAs("home@example.org").first, 200) << "from another address";
  callerAddress = "127.0.0.3";
  study_server::StudyState::moveClockOn(study_server::registrationsFromAddress.windowSeconds);
  EXPECT_EQ(registerAs("one-more@example.org").first, 200) << "an hour later";
  EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE verified = 0 AND registered_from IS NOT NULL"), most + 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE verified = 1 AND registered_from IS NOT NULL"), 0)
      << "a verified account keeps no address";

  // A day on, the accounts never verified go at the next registration, whatever their address.
  study_server::StudyState::moveClockOn(study_server::accountWaitsForItsCode);
  EXPECT_EQ(registerAs("stranger1@example.org").first, 200) << "an email address a stranger took, free again";
  EXPECT_EQ(count("SELECT COUNT(*) FROM users"), most + 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM sessions"), most + 1) << "each participant's session and the newcomer's";
  EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE verified = 0"), 1);
}

// A folder written before a day was kept under one date and before records were bounded: one day
// kept under two spellings, whose first row was sent again last (100, then 200 under the other
// spelling, then 300 in place of the 100), and a participant holding 30 MB of notes.
class StudyServerUpgradeTest : public StudyServerRulesTest {
 protected:
  void writeOldFolder() {
    server.reset();
    for (const char* name : {"study.sqlite3", "study.sqlite3-wal", "study.sqlite3-shm"}) fs::remove(folder / name);
    sqlite3* database = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "study.sqlite3").c_str(), &database), SQLITE_OK);
    const auto run = [database](const std::string& sql) {
      char* message = nullptr;
      const int status = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message);
      EXPECT_EQ(status, SQLITE_OK) << (message ? message : "") << "\n" << sql.substr(0, 200);
      sqlite3_free(message);
    };
    // The schema up to the migration that keeps a day under one date.
    const auto& migrations = study_server::migrations();
    std::size_t before = 0;
    while (before < migrations.size() && migrations[before].find("CREATE TEMP TABLE health_days") == std::string_view::npos) {
      run(std::string(migrations[before++]));
    }
    ASSERT_LT(before, migrations.size());
    run("PRAGMA user_version=" + std::to_string(before));
    run("INSERT INTO users (id, email, password_salt, password_hash, verified, created_at) VALUES (1, 'demo@example.org', "
        "'00', '" + study_server::passwordHash("Secret#12", "00") + "', 1, 0)");
    run("INSERT INTO enrolments (user_id, study_id, status, enrolled_at) VALUES (1, 1, 9, CAST(strftime('%s', 'now') AS "
        "INTEGER))");
    const auto day = [&](const char* date, const char* steps) {
      run("INSERT INTO records (user_id, kind, fields, created_at) VALUES (1, 'health', '" +
          json{{"date", date}, {"steps", steps}, {"userId", "1"}}.dump() + "', 0)");
    };
    day("2026-12-12", "100");
    day("2026-12-12 00:00:00", "200");
    run("UPDATE records SET fields = json_set(fields, '$.steps', '300') WHERE id = 1");
    day("2026-12-11", "5000");
    const std::string note = json{{"title", "Notes"}, {"text", std::string(1024 * 1024, 'n')}}.dump();
    for (int i = 0; i < 30; ++i) run("INSERT INTO records (user_id, kind, fields, created_at) VALUES (1, 'textNote', '" + note + "', 0)");
    sqlite3_close(database);
  }
  json days() { return data("GET", "/api/appleHealth/getPatientAppleHeathInfo/1/week"); }
  std::pair<int, std::string> upload(const json& list) {
    httplib::Client client("127.0.0.1", server->port());
    const auto reply = client.Post("/api/appleHealth/saveAppleHeathAndSleepData", {{"Authorization", "Bearer " + token}},
                                   list.dump(), "application/json");
    if (!reply) return {0, "no reply"};
    const json parsed = json::parse(reply->body, nullptr, false);
    return {reply->status, parsed.contains("error") ? parsed["error"].value("message", "") : ""};
  }
};

TEST_F(StudyServerUpgradeTest, TheNewestValueOfADayAndWhatAParticipantPastANewBoundHeldSurviveTheUpgrade) {
  writeOldFolder();
  restart();
  signIn();
  const json kept = days();
  ASSERT_EQ(kept.size(), 2u) << kept;
  EXPECT_EQ(kept[0]["steps"], "5000") << "the 11th before the 12th";
  EXPECT_EQ(kept[1]["date"], "2026-12-12");
  EXPECT_EQ(kept[1]["steps"], "300") << "the upload sent last, not the row made last";
  const auto notes = [this] {
    study_server::Database database(folder / "study.sqlite3");
    return study_server::integerOf(database.query("SELECT COUNT(*) FROM records WHERE kind = 'textNote'").at(0).at(0));
  };
  EXPECT_EQ(notes(), 30) << "every note is kept";

  // Past the new bound: what keeps or shrinks the total is taken, what adds to it is refused.
  const std::string full = "You have stored as much as the study keeps for one participant. Please contact the study team.";
  EXPECT_EQ(upload(json::array({{{"date", "2026-12-12"}, {"steps", "300"}, {"userId", "1"}}})), std::make_pair(200, std::string()));
  EXPECT_EQ(upload(json::array({{{"date", "2026-12-11"}, {"steps", "4999"}, {"userId", "1"}}})), std::make_pair(200, std::string()));
  EXPECT_EQ(upload(json::array({{{"date", "2026-12-13"}, {"steps", "1"}, {"userId", "1"}}})), std::make_pair(400, full));
  EXPECT_EQ(refusal("/api/userTextDiary/saveUserTextDiary", {{"title", "One more"}, {"text", "A line"}}),
            std::make_pair(400, full));
  EXPECT_EQ(notes(), 30);
  const json after = days();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0]["steps"], "4999");
}

}  // namespace
}  // namespace study_server_test
