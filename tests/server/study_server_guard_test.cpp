// What an attacker may try with the calls themselves: guessing or replaying a verification code,
// changing a password without the current one, pictures that cost the quality check too much
// memory, and text fields too large for every listing that carries them.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdio>
#include <future>
#include <iterator>
#include <thread>
// After cstdio: jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>

#include <nlohmann/json.hpp>

#include "platform/security/base64.h"
#include "server/database.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;

// Drives a server through the calls the app makes and checks what it refuses, with which status
// and words, and what it keeps afterwards. `token` decides which session a call speaks for, so
// tests copy it aside before pendingSignIn or signUp replaces it and put it back before calling
// for the earlier session. `code` follows the latest code sent, and verify gives it or a wrong
// one. Time is moved by SQL on the stored times or by the server's own clock, so no test waits for
// a bound to run out.
class StudyServerGuardTest : public StudyServerTest {
 protected:
  // A sign-in that waits for its code, with the code sent: its token.
  std::string pendingSignIn(const std::string& password = "Secret#12") {
    // The new token goes into the member before the code is asked for, because sendOtp names no
    // account: the session making the call decides whose code is sent. A refused sign-in leaves
    // the token empty.
    token = data("POST", "/api/qir/authenticate", {{"email", "demo@example.org"}, {"password", password}})
                .value("authToken", "");
    data("POST", "/api/otp/sendOtp?type=email");
    return token;
  }

  // Gives status and error message as one pair, so a test compares both at once. No reply gives
  // status 0, and a reply without an error gives an empty message. The parse does not throw: a
  // body that is not JSON becomes a discarded value, which contains nothing.
  std::pair<int, std::string> verify(const std::string& given) {
    auto reply = call("POST", "/api/otp/verifyOtp", {{"code", given}});
    if (!reply) return {0, ""};
    const auto body = json::parse(reply->body, nullptr, false);
    return {reply->status, body.contains("error") ? body["error"].value("message", "") : ""};
  }

  // Runs SQL on the server's database beside it, as the study team's tools would.
  void runSQL(const std::string& sql) {
    sqlite3* database = nullptr;
    // An ASSERT leaves just this helper, not the test that called it; the test goes on, already
    // marked as failed.
    ASSERT_EQ(sqlite3_open((folder / "study.sqlite3").c_str(), &database), SQLITE_OK);
    // The server has the same file open, so a statement may meet its lock; SQLite then retries for
    // up to five seconds instead of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(database, 5000);
    // The error text belongs to the connection, so it has to be read before the close below.
    EXPECT_EQ(sqlite3_exec(database, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
    sqlite3_close(database);
  }

  // The profile screen's edit: its multipart form with the given text parts.
  httplib::Result editProfile(const std::string& bearer, const httplib::MultipartFormDataItems& parts) {
    // Both names go with every edit made here, so a test's own parts decide whether the edit is
    // taken. The session comes from `bearer`, not from `token`, which lets a test edit for one
    // session while `token` holds another.
    httplib::MultipartFormDataItems form{{"firstName", "Dana", "", ""}, {"lastName", "Demo", "", ""}};
    form.insert(form.end(), parts.begin(), parts.end());
    // A file part with no name and no content is an edit without a new photograph; the server
    // takes it and changes the rest.
    form.push_back({"file", "", "", "image/jpeg"});
    httplib::Client client = loopbackClient();
    return client.Post("/api/users/editPatient/1", {{"Authorization", "Bearer " + bearer}}, form);
  }
};

TEST_F(StudyServerGuardTest, ACodeIsVoidAfterFiveWrongTriesUntilANewOneIsSent) {
  signUp();
  pendingSignIn();
  // Tries one to four get the plain refusal. The fifth, after the loop, is the one that voids the
  // code and says so, which is why the loop stops at attempt < 5.
  for (int attempt = 1; attempt < 5; ++attempt) {
    EXPECT_EQ(verify("0000"), std::make_pair(400, std::string("The verification code is invalid or has expired")));
  }
  EXPECT_EQ(verify("0000"), std::make_pair(400, std::string("Too many wrong codes. Please ask for a new code.")));
  EXPECT_EQ(verify(code).first, 400) << "the right code of a void one opens nothing";

  data("POST", "/api/otp/resend-code");
  // One wrong try before the right code shows that the count began again: had the five earlier
  // ones carried over, this code would be void already and the next line would get 400.
  EXPECT_EQ(verify("0000").first, 400);
  EXPECT_EQ(verify(code).first, 200) << "a new code takes five tries of its own";
}

// A server held up while it verified: the app gave up on the reply and the participant types the
// same code again, in the same session. It is answered as the first time; no other session and no
// other code gains anything by it.
TEST_F(StudyServerGuardTest, AVerificationSentAgainByTheSessionItVerifiedIsAnsweredAsTheFirstWas) {
  // Registers by hand instead of with signUp, because the test needs the reply of the very first
  // verification to compare the second one with.
  token = data("POST", "/api/qir/registerUser",
               {{"email", "demo@example.org"}, {"password", "Secret#12"}, {"dateOfBirth", "02/28/1990"}})
              .value("authToken", "");
  data("POST", "/api/otp/sendOtp?type=email");
  const auto first = call("POST", "/api/otp/verifyOtp", {{"code", code}});
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 200) << first->body;
  const auto again = call("POST", "/api/otp/verifyOtp", {{"code", code}});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
  EXPECT_EQ(again->body, first->body);
  // The repeat is granted to the code that verified the session, not to the session as such:
  // another code is refused even here, and the next call shows that this refusal does not sign the
  // session out.
  EXPECT_EQ(verify("1357"), std::make_pair(400, std::string("The verification code is invalid or has expired")));
  EXPECT_EQ(call("GET", "/api/study/fetchStudies")->status, 200) << "the session stays signed in";

  const std::string verified = token;
  // Same account, same password, but a session of its own for which no code was sent. The code
  // already taken by the first session must not carry over to it.
  token = data("POST", "/api/qir/authenticate", {{"email", "demo@example.org"}, {"password", "Secret#12"}})
              .value("authToken", "");
  EXPECT_EQ(verify(code).first, 400) << "another session is not verified by the code of this one";
  token = verified;
  EXPECT_EQ(call("GET", "/api/study/fetchStudies")->status, 200);
}

TEST_F(StudyServerGuardTest, ResendingDoesNotOutguessTheAccountsBoundOnWrongCodes) {
  signUp();
  const std::string owner = token;
  // Counts the codes the server printed to its console. The search resumes one character after the
  // last match, so a match is counted once and the loop moves on.
  const auto codesPrinted = [this] {
    std::size_t count = 0;
    for (std::size_t at = console.find("Verification code for"); at != std::string::npos;
         at = console.find("Verification code for", at + 1)) {
      ++count;
    }
    return count;
  };
  // Someone holding the password signs in and guesses, asking for a new code whenever one is void.
  pendingSignIn();
  int refused = 0, waiting = 0;
  // Guesses 1 to 5 use up the first code and the fifth asks for another. Guesses 6 to 9 are
  // refused on the second code, and the tenth meets the account's bound and gets 429, as do those
  // after it: 9 refused and 51 waiting make 60. Without the account's own count, a resend would
  // buy five more tries every time.
  for (int guess = 0; guess < 60; ++guess) {
    auto [status, message] = verify(std::to_string(1000 + guess));
    if (message == "Too many wrong codes. Please ask for a new code.") call("POST", "/api/otp/resend-code");
    status == 429 ? ++waiting : ++refused;
  }
  EXPECT_EQ(refused, 9);
  EXPECT_EQ(waiting, 51);
  const std::string reason =
      "Too many wrong codes were entered. To keep your account safe, please wait 24 hours before trying again.";
  // `code` is the unspent one from the single resend, so nothing but the account's wait can refuse
  // it.
  EXPECT_EQ(verify(code), std::make_pair(429, reason)) << "not even the right code opens it now";
  const auto resent = call("POST", "/api/otp/resend-code");
  EXPECT_EQ(resent->status, 429);
  EXPECT_EQ(json::parse(resent->body)["error"]["message"], reason);
  // A new sign-in waits as well: the channel screen shows a refusal's `responseMessage`.
  token = data("POST", "/api/qir/authenticate", {{"email", "demo@example.org"}, {"password", "Secret#12"}})
              .value("authToken", "");
  const auto sent = call("POST", "/api/otp/sendOtp?type=email");
  EXPECT_EQ(json::parse(sent->body)["data"], (json{{"isSuccess", false}, {"responseMessage", reason}}));
  EXPECT_EQ(verify(code), std::make_pair(429, reason));
  // The three are the code of signUp, the one of the pending sign-in and the one resend that was
  // granted. The refused resend and the refused sendOtp above must print none.
  EXPECT_EQ(codesPrinted(), 3u) << console;

  // The wait holds back verifications and new codes, not sessions verified earlier; otherwise
  // anyone guessing could shut the participant out of the app.
  token = owner;
  EXPECT_EQ(call("POST", "/api/users/getAccountSettingData")->status, 200) << "the owner's session holds";

  // Moving the start of the window back by 24 hours has the effect of waiting that long. It has to
  // come before pendingSignIn, whose sendOtp would still be refused.
  runSQL("UPDATE account_bounds SET window_start = window_start - 24 * 60 * 60");
  pendingSignIn();
  EXPECT_EQ(verify(code).first, 200) << "a day later the code is taken again";
}

TEST_F(StudyServerGuardTest, FiveCodesAreSentInADayUnlessOneIsTaken) {
  signUp();
  pendingSignIn();
  // pendingSignIn sent the first code of the count, so the resends are numbered 2 to 5 and the
  // next one is the sixth. The code from signUp is not among them, because it was taken.
  for (int resend = 2; resend <= 5; ++resend) EXPECT_EQ(call("POST", "/api/otp/resend-code")->status, 200) << resend;
  const auto refused = call("POST", "/api/otp/resend-code");
  EXPECT_EQ(refused->status, 429);
  EXPECT_EQ(json::parse(refused->body)["error"]["message"],
            "Too many codes were sent to your account. Please wait 24 hours before asking for another code.");
  // 23 hours and 15 minutes of the 24 are now gone, which leaves the 45 minutes named in the
  // message. The wait told is what remains, not the full length of the window.
  runSQL("UPDATE account_bounds SET window_start = window_start - 23 * 60 * 60 - 15 * 60");
  EXPECT_EQ(json::parse(call("POST", "/api/otp/resend-code")->body)["error"]["message"],
            "Too many codes were sent to your account. Please wait 45 minutes before asking for another code.");

  // A refused resend must leave the last code standing, or the participant would have no way in
  // until the window ends.
  EXPECT_EQ(verify(code).first, 200) << "the last code sent still opens the account";
  // Six sign-ins send six codes, one more than the bound allows in a day. They pass because taking
  // a code clears the count, including the five sent above.
  for (int signIn = 0; signIn < 6; ++signIn) {
    pendingSignIn();
    EXPECT_EQ(verify(code).first, 200) << "a participant who verifies never meets the bound";
  }
}

TEST_F(StudyServerGuardTest, ACodeLastsTenMinutes) {
  signUp();
  const struct {
    int ageSeconds;
    // Nine minutes is inside the limit, 601 seconds is one past it, and thirty days shows that a
    // long-forgotten code gets the same answer.
    int status;
  } cases[] = {{9 * 60, 200}, {10 * 60 + 1, 400}, {30 * 24 * 60 * 60, 400}};
  for (const auto& [age, status] : cases) {
    // A fresh code for each case, since the one before was taken or aged. The update has no WHERE
    // clause and ages every stored code, the newest among them.
    pendingSignIn();
    runSQL("UPDATE verification_codes SET created_at = created_at - " + std::to_string(age));
    const auto [answered, message] = verify(code);
    EXPECT_EQ(answered, status) << "a code " << age << " s old: " << message;
    if (status == 400) {
      // The wording tells an expired code from a wrong one, which is refused with the same status
      // but another message.
      EXPECT_EQ(message, "The verification code has expired. Please ask for a new code.");
    }
  }
}

TEST_F(StudyServerGuardTest, ANewPasswordNeedsTheCurrentOneAndEndsEverySignInButItsOwn) {
  signUp();
  const std::string mine = token;
  // This sign-in is left unverified on purpose: it was made with the old password and must end
  // when the password changes. `mine` is copied first because pendingSignIn replaces `token`.
  const std::string waiting = pendingSignIn();

  const struct {
    const char* what;
    httplib::MultipartFormDataItems parts;
  } refused[] = {
      {"no current password", {{"newPassword", "Changed#34", "", ""}}},
      {"an empty current password", {{"oldPassword", "", "", ""}, {"newPassword", "Changed#34", "", ""}}},
      {"a wrong current password", {{"oldPassword", "Secret#13", "", ""}, {"newPassword", "Changed#34", "", ""}}},
  };
  // The three cases share one status and one message, so the reply does not tell a missing current
  // password from a wrong one.
  for (const auto& [what, parts] : refused) {
    const auto reply = editProfile(mine, parts);
    ASSERT_TRUE(reply) << what;
    EXPECT_EQ(reply->status, 400) << what << ": " << reply->body;
    EXPECT_EQ(json::parse(reply->body)["error"]["message"], "The current password is not correct") << what;
  }
  // An empty newPassword part counts as no password change, so the edit passes without a current
  // password.
  EXPECT_EQ(editProfile(mine, {{"newPassword", "", "", ""}})->status, 200) << "names alone need no password";

  const auto changed = editProfile(mine, {{"oldPassword", "Secret#12", "", ""}, {"newPassword", "Changed#34", "", ""}});
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->status, 200) << changed->body;

  // The sign-in made with the old password waits in vain, and the participant's session holds.
  token = waiting;
  // The answer is 401, not the 400 of a wrong or expired code: the session itself is gone, so its
  // right code no longer matters.
  EXPECT_EQ(verify(code).first, 401);
  token = mine;
  EXPECT_EQ(call("POST", "/api/users/getAccountSettingData")->status, 200);
  EXPECT_EQ(call("POST", "/api/qir/authenticate", {{"email", "demo@example.org"}, {"password", "Secret#12"}})->status, 401);
  signIn("demo@example.org", "Changed#34");
}

// A password change whose reply was lost, given again: with the password it replaced as the
// current one, that one is wrong and told so whatever the new one is, so each counted try tests
// one password; with the password it made as both, it is told as made, with nothing changed, no
// sign-in ended and nothing counted.
TEST_F(StudyServerGuardTest, APasswordChangeGivenAgainIsToldAsMadeOnlyToItsNewPassword) {
  signUp();
  const std::string mine = token;
  // Makes one password edit for `mine` and gives its status and message, or 0 without a reply. It
  // also checks on every refusal that the account comes beside the error.
  const auto change = [&](const char* current, const char* next) {
    const auto reply = editProfile(mine, {{"oldPassword", current, "", ""}, {"newPassword", next, "", ""}});
    if (!reply) return std::make_pair(0, std::string());
    const auto body = json::parse(reply->body);
    EXPECT_TRUE(reply->status == 200 || body.contains("data")) << "a refused edit carries the account";
    return std::make_pair(reply->status, body.contains("error") ? body["error"].value("message", "") : "");
  };
  // Reads the password hash and the number of sessions straight from the file. Comparing two such
  // pairs shows that neither the password nor a sign-in changed, which the replies alone cannot
  // prove. The first subquery suits a database with one account.
  const auto stored = [&] {
    study_server::Database database(folder / "study.sqlite3");
    const auto rows = database.query("SELECT (SELECT password_hash FROM users), (SELECT COUNT(*) FROM sessions)");
    return std::make_pair(study_server::textOf(rows[0][0]), study_server::integerOf(rows[0][1]));
  };
  const auto wrong = std::make_pair(400, std::string("The current password is not correct"));
  const auto alreadyChanged = std::make_pair(
      409, std::string("Your password has already been changed to this new password, so nothing was changed. To change "
                       "your name or photograph, leave the password fields empty and save again."));
  ASSERT_EQ(change("Secret#12", "Changed#34").first, 200);
  // Leaves a second session waiting, so that a repeated change which wrongly ended sign-ins would
  // show in the session count.
  pendingSignIn("Changed#34");
  const auto afterTheChange = stored();

  EXPECT_EQ(change("Secret#12", "Changed#34"), wrong) << "the account's password as the new one tells nothing";
  EXPECT_EQ(change("Secret#12", "Other#5678"), wrong);
  // Typing the same password twice is not enough to be told 409; it has to be the account's
  // present one. This is the third wrong try counted, after the two above.
  EXPECT_EQ(change("Other#5678", "Other#5678"), wrong) << "a wrong one typed twice";
  // Twelve repeats are more than the ten tries allowed, so if they counted, the later ones would
  // get 429 instead of 409.
  for (int told = 0; told < 12; ++told) EXPECT_EQ(change("Changed#34", "Changed#34"), alreadyChanged) << told;
  EXPECT_EQ(stored(), afterTheChange) << "the password and the sign-in waiting for its code stand";
  // Three wrong tries came before, so these are the fourth to the ninth. The next one is the tenth
  // and gets the wait.
  for (int tries = 4; tries < 10; ++tries) EXPECT_EQ(change("Secret#12", "Changed#34"), wrong) << tries;
  const std::string wait = "Wrong passwords were entered too many times. To keep your account safe, please wait 1 "
                           "minute before changing your password.";
  EXPECT_EQ(change("Secret#12", "Changed#34"), std::make_pair(429, wait)) << "the tenth wrong one, each counted once";
  EXPECT_EQ(change("Changed#34", "Other#5678"), std::make_pair(429, wait)) << "the right one waits too";
  EXPECT_EQ(call("POST", "/api/qir/authenticate", {{"email", "demo@example.org"}, {"password", "Changed#34"}})->status,
            429)
      << "one bound with the sign-in's";
  EXPECT_EQ(stored(), afterTheChange);
  // Moves the server's clock on by the one minute the message named, after which the right current
  // password is taken again.
  study_server::StudyState::moveClockOn(60);
  EXPECT_EQ(change("Changed#34", "Other#5678").first, 200);
}

// A key sent again with other words is a correction, and a refused one is rolled back whole; the
// wrong current passwords it tried count all the same, so one key cannot guess without bound.
TEST_F(StudyServerGuardTest, WrongPasswordsTriedAsCorrectionsOfOneKeyCountUnderTheBound) {
  signUp();
  const std::string mine = token;
  // Builds its own form instead of using editProfile because each call must carry the same
  // Idempotency-Key. The forms differ in the guessed password, so they are corrections of the
  // first edit and not repeats of it.
  const auto edit = [&](const httplib::MultipartFormDataItems& parts) {
    httplib::MultipartFormDataItems form{{"firstName", "Dana", "", ""}, {"lastName", "Newname", "", ""}};
    form.insert(form.end(), parts.begin(), parts.end());
    form.push_back({"file", "", "", "image/jpeg"});
    httplib::Client client = loopbackClient();
    const httplib::Headers headers{{"Authorization", "Bearer " + mine},
                                   {"Idempotency-Key", "0123456789abcdef0123456789abcdef"}};
    const auto reply = client.Post("/api/users/editPatient/1", headers, form);
    return reply ? reply->status : 0;
  };
  // This edit is taken and binds the key to its form; the guesses below then arrive under a key
  // the server already knows.
  ASSERT_EQ(edit({}), 200) << "the first: a new last name alone";
  // Nine guesses are refused one by one and the tenth, after the loop, gets 429. If the count were
  // rolled back together with the refused edit, the tenth would be answered 400 like the others.
  for (int tries = 1; tries < 10; ++tries) {
    EXPECT_EQ(edit({{"oldPassword", "Guess#" + std::to_string(tries), "", ""}, {"newPassword", "Taken#9876", "", ""}}),
              400)
        << tries;
  }
  EXPECT_EQ(edit({{"oldPassword", "Guess#10", "", ""}, {"newPassword", "Taken#9876", "", ""}}), 429) << "the tenth";
  EXPECT_EQ(edit({{"oldPassword", "Secret#12", "", ""}, {"newPassword", "Taken#9876", "", ""}}), 429)
      << "the right one waits too";
  EXPECT_EQ(call("POST", "/api/qir/authenticate", {{"email", "demo@example.org"}, {"password", "Secret#12"}})->status,
            429)
      << "one bound with the sign-in's";
}

// A JPEG as libjpeg writes it (progressive when asked), with the frame's height and width then
// set to `side`: the header is what a decoder sizes its buffers by.
std::string jpegDeclaring(int side, bool progressive) {
  std::string jpeg = encodedJpeg({.progressive = progressive});
  // 0xC0 marks the frame header of a baseline JPEG and 0xC2 that of a progressive one. Looking for
  // the wrong one would find no frame and return the picture with its real size.
  const unsigned char frame = progressive ? 0xC2 : 0xC0;
  const std::size_t at = jpeg.find(std::string{'\xFF', static_cast<char>(frame)});
  if (at == std::string::npos) return jpeg;
  // After the two marker bytes come two of length and one of sample precision, so the height
  // starts at offset 5 and the width at 7. Both are 16 bits with the high byte first: 6000 is
  // 0x1770, written as 0x17 and 0x70. A side above 65535 would not fit.
  for (const std::size_t field : {at + 5, at + 7}) {
    jpeg[field] = static_cast<char>(side >> 8);
    jpeg[field + 1] = static_cast<char>(side & 0xFF);
  }
  return jpeg;
}

TEST_F(StudyServerGuardTest, TheQualityCheckRatesForItsAccountWithinAMemoryBudget) {
  const struct {
    const char* what;
    std::string user;
    std::string secret;
    std::string jpeg;
    int status;
    const char* message;
  } cases[] = {
      {"a progressive picture of 4 million pixels", "demo", "demo", jpegDeclaring(2000, true), 200, ""},
      {"a baseline picture of 36 million pixels", "demo", "demo", jpegDeclaring(6000, false), 200, ""},
      {"a progressive picture of 36 million pixels", "demo", "demo", jpegDeclaring(6000, true), 400,
       "The media is a progressive JPEG too large to rate"},
      {"another account", "demo", "guess", jpegDeclaring(64, false), 401, "Invalid api_user or api_secret"},
      {"no account", "", "", jpegDeclaring(64, false), 401, "Missing api_user or api_secret"},
  };
  httplib::Client client = loopbackClient();
  for (const auto& [what, user, secret, jpeg, status, message] : cases) {
    const auto reply = client.Post("/quality/1.0/check.json", httplib::MultipartFormDataItems{
                                                                  {"models", "properties,quality", "", ""},
                                                                  {"api_user", user, "", ""},
                                                                  {"api_secret", secret, "", ""},
                                                                  {"media", jpeg, "velm.jpg", "image/jpg"}});
    ASSERT_TRUE(reply) << what;
    EXPECT_EQ(reply->status, status) << what << ": " << reply->body;
    // A rated picture has no error to compare, so the empty message in its case is not looked at.
    if (status != 200) {
      EXPECT_EQ(json::parse(reply->body)["error"]["message"], message) << what;
    }
  }
}

TEST_F(StudyServerGuardTest, ARecordsTextIsRefusedPast64000CharactersWithTheReason) {
  signUp();
  enrol(false);
  // 64,000 of these characters are 128,000 bytes, so a bound counted in bytes would refuse this
  // note. It is exactly at the limit and must be taken; one more letter is refused below.
  std::string accented;
  for (int i = 0; i < 64'000; ++i) accented += "\xC3\xA9";  // é: two bytes, one character
  EXPECT_EQ(call("POST", "/api/userTextDiary/saveUserTextDiary", {{"title", "Long"}, {"text", accented}})->status,
            200);
  // The first note is one character over in its text and the second in its title, so both fields
  // are held to the same bound.
  for (const json& note : {json{{"title", "Longer"}, {"text", accented + "e"}},
                           json{{"title", std::string(64'001, 't')}, {"text", "Short"}}}) {
    const auto reply = call("POST", "/api/userTextDiary/saveUserTextDiary", note);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400);
    EXPECT_EQ(json::parse(reply->body)["error"]["message"],
              "The text entered is too long. Please keep it under 64,000 characters.");
  }
  EXPECT_EQ(data("GET", "/api/userTextDiary/getUserTextDiaries/1").size(), 1u) << "only the note within the bound";
}

TEST_F(StudyServerGuardTest, EveryStoredTextIsBoundedAndAMediaFieldHoldsMediaOrIsRefused) {
  signUp();
  enrol(false);
  const std::string longText(64'001, 'x');
  // One character past the hundred a name may have, as the text above is one past its 64,000.
  const std::string longName(101, 'n');
  const std::string tooLong = "The text entered is too long. Please keep it under 64,000 characters.";
  const std::string notAPhoto = "The photo could not be read as a picture. Please take or choose another photo.";
  // The expected message belongs to the field, not to the kind of fault: an overlong end date is
  // told as a missing date. 4096 letters A are valid Base64 for 3072 zero bytes, so that case gets
  // through the decoding and must fail as a picture.
  const std::vector<RefusedCall> refused = {
      {"a questionnaire's answer", "/api/adverseEventAnswers/save",
       {{"forward", "TRUE"}, {"answer", longText}, {"adverseEventId", "0"}, {"taskId", "0"}}, tooLong},
      {"a medicine's end date", "/api/medicationAnswers/updateMedicineEndDateQirStudy", {{"id", 1}, {"endDate", longText}},
       "Please select an end date"},
      {"an attachment that is text", "/api/suggestionTicket/saveSuggestionTicket",
       {{"title", "Rash"}, {"attachment", "not a picture at all"}}, notAPhoto},
      {"an attachment that is Base64 of no picture", "/api/suggestionTicket/saveSuggestionTicket",
       {{"title", "Rash"}, {"attachment", std::string(4096, 'A')}}, notAPhoto},
      {"a photograph that is text", "/api/affectedAreaImage/saveAffectedAreaImage",
       {{"description", "front_head"}, {"partImage", "https://example.org/rash.jpg"}, {"studyId", "1"}}, notAPhoto},
      {"an adverse event's picture", "/api/adverseEventAnswers/save",
       {{"forward", "TRUE"}, {"answer", "yes"}, {"image1", "1234"}, {"adverseEventId", "0"}}, notAPhoto},
  };
  expectRefused(refused);

  const json signUpForm{{"email", "long@example.org"}, {"password", "Secret#12"}, {"dateOfBirth", "02/28/1990"},
                        {"firstName", longName},         {"lastName", "Demo"}};
  const auto signedUp = call("POST", "/api/qir/registerUser", signUpForm);
  EXPECT_EQ(signedUp->status, 400);
  EXPECT_EQ(json::parse(signedUp->body)["error"]["message"],
            "The name entered is too long. Please keep it under 100 characters.");
  // Gives the form a short first name again, so that the health conditions are what the second
  // registration is refused for.
  json conditions = signUpForm;
  conditions["firstName"] = "Long";
  conditions["healthConditions"] = longText;
  EXPECT_EQ(call("POST", "/api/qir/registerUser", conditions)->status, 400);

  httplib::Client client = loopbackClient();
  const auto edited = client.Post("/api/users/editPatient/1", {{"Authorization", "Bearer " + token}},
                                  httplib::MultipartFormDataItems{{"firstName", "Dana", "", ""},
                                                                  {"lastName", longName, "", ""},
                                                                  {"file", "", "", "image/jpeg"}});
  EXPECT_EQ(edited->status, 400);
  EXPECT_EQ(json::parse(edited->body)["error"]["message"],
            "The name entered is too long. Please keep it under 100 characters.");
  // The account beside the error carries the stored last name, which shows that the refused one
  // was not written.
  EXPECT_EQ(json::parse(edited->body)["data"]["lastName"], "Demo") << "the profile screen reads the account beside it";
  // The file's name and type both claim a recording; the refusal has to come from its content.
  const auto recorded = client.Post("/api/userVoiceDiary/qirUploadUserVoice", {{"Authorization", "Bearer " + token}},
                                    httplib::MultipartFormDataItems{{"title", "Itch", "", ""},
                                                                    {"file", "not a recording", "voice.m4a", "audio/m4a"}});
  EXPECT_EQ(recorded->status, 400);
  EXPECT_EQ(json::parse(recorded->body)["error"]["message"], "The recording could not be read. Please record it again.");

  // Both lists are still empty, so the refusals above kept no part of their records.
  EXPECT_TRUE(data("GET", "/api/suggestionTicket/getAllSuggestionTicket").empty());
  EXPECT_TRUE(data("GET", "/api/userVoiceDiary/getUserVoiceDiaries/1").empty());
  data("POST", "/api/suggestionTicket/saveSuggestionTicket", {{"title", "Kept"}, {"description", "Kept"}, {"attachment", photoBase64()}});
  // A real picture is taken, and the list gives it back as a name ending in .jpg instead of the
  // Base64 that was sent.
  EXPECT_TRUE(data("GET", "/api/suggestionTicket/getAllSuggestionTicket")[0]["attachment"].get<std::string>().ends_with(".jpg"));
}

TEST_F(StudyServerGuardTest, AParticipantsListStaysWithinWhatTheAppReadsHoweverManyRecords) {
  signUp();
  // Each character of a control code is written as six bytes: the costliest text there is.
  const std::string costly(64'000, '\x01');
  int kept = 0;
  std::optional<std::string> refusal;
  // A hundred such tickets would come to 76.8 million bytes, past the 64 MiB checked below, so the
  // refusal has to arrive before the loop ends. If it does not, `refusal` stays empty and the
  // comparison after the loop fails.
  for (int ticket = 0; ticket < 100 && !refusal; ++ticket) {
    const auto reply = call("POST", "/api/suggestionTicket/saveSuggestionTicket",
                            {{"title", costly}, {"description", costly}, {"attachment", photoBase64()}});
    ASSERT_TRUE(reply);
    if (reply->status == 200) {
      ++kept;
    } else {
      EXPECT_EQ(reply->status, 400);
      refusal = json::parse(reply->body)["error"]["message"];
    }
  }
  EXPECT_EQ(refusal, "You have stored as much as the study keeps for one participant. Please contact the study team.");
  const auto list = call("GET", "/api/suggestionTicket/getAllSuggestionTicket");
  ASSERT_TRUE(list);
  // 64 MiB is 67,108,864 bytes, room for at most 87 of these tickets, and the lower bound of 20
  // MiB needs about 27. The storage bound may move between the two without failing the test.
  EXPECT_LT(list->body.size(), 64u * 1024 * 1024);
  EXPECT_GT(list->body.size(), 20u * 1024 * 1024) << "the bound leaves room for a great deal";
  EXPECT_EQ(json::parse(list->body)["data"].size(), static_cast<std::size_t>(kept));
  // Each ticket kept has one picture, so files and tickets must be equal in number; one file more
  // would be the picture of the refused ticket left behind.
  const auto files = std::distance(std::filesystem::directory_iterator(folder / "files"), {});
  EXPECT_EQ(files, kept) << "the refused ticket's picture is not kept";

  // Another participant's room is their own.
  signUp("other@example.org");
  data("POST", "/api/suggestionTicket/saveSuggestionTicket", {{"title", costly}, {"description", costly}});
}

// A participant's questionnaire answers count toward what they store, as records do: a step that
// would keep more past the bound is refused with the reason and keeps nothing, and one that keeps
// little is taken.
TEST_F(StudyServerGuardTest, QuestionnaireAnswersCountTowardTheParticipantsBound) {
  signUp();
  enrol();
  {
    // Room for one long answer beside what the enrolment stored (its screening answers within
    // the margin), not for two.
    study_server::Database database(folder / "study.sqlite3");
    // Sets the bound 92,000 bytes above what is stored now. The first answer of 60,000 fits and
    // leaves less than 32,000, too little for a second one but plenty for one of 10. The figure is
    // read from the database because what an enrolment stores may change.
    participantStorageBytes = study_server::integerOf(
        database.query("SELECT record_bytes + (SELECT SUM(bytes) FROM files) FROM users").at(0).at(0)) + 2'000 + 90'000;
  }
  // The server has to start again to work with the new bound. The block above ends first, so the
  // test's own database object is gone by then.
  restart();
  const auto step = [this](const char* answer, std::size_t described) {
    return call("POST", "/api/qir/survey/answer-save",
                {{"surveyId", "101"}, {"forward", "TRUE"}, {"answer", answer}, {"answerDescription", std::string(described, 'x')}});
  };
  EXPECT_EQ(step("20101", 60'000)->status, 200);
  const auto refused = step("20201", 60'000);
  EXPECT_EQ(refused->status, 400);
  EXPECT_EQ(json::parse(refused->body)["error"]["message"],
            "You have stored as much as the study keeps for one participant. Please contact the study team.");
  // Gives the lengths of the stored survey descriptions joined by commas, so one string shows both
  // how many answers were kept and how long they are.
  const auto described = [this] {
    study_server::Database database(folder / "study.sqlite3");
    return study_server::textOf(
        database.query("SELECT group_concat(LENGTH(description)) FROM answers WHERE questionnaire = 'survey'").at(0).at(0));
  };
  EXPECT_EQ(described(), "60000") << "the refused step kept nothing";
  // The same question is answered again with a short text and is taken, so the earlier refusal
  // neither used up the step nor closed the survey.
  EXPECT_EQ(step("20201", 10)->status, 200);
  EXPECT_EQ(described(), "60000,10");
}

TEST_F(StudyServerGuardTest, AProfilePhotographIsCheckedInAPictureTurnWithTheLockLetGo) {
  signUp();
  const std::string mine = token;
  signUp("other@example.org");
  const std::string other = token;
  // Every turn is taken, as by large pictures being checked.
  study_server::DecodingTurns& turns = server->state().pictureTurns();
  // With no turn free, the edit below must queue at the picture check, which holds it at a known
  // point for as long as the test needs.
  PictureTurnsHeld held(turns);
  const auto bytes = platform::base64Decode(photoBase64()).value();
  const std::string photo(bytes.begin(), bytes.end());
  // The edit blocks until it gets a turn, so it needs a thread of its own. The async policy
  // matters: a deferred task would not start before get(), and the loop below would wait for it
  // without end.
  auto edit = std::async(std::launch::async, [&] {
    httplib::Client client = loopbackClient();
    return client.Post("/api/users/editPatient/1", {{"Authorization", "Bearer " + mine}},
                       httplib::MultipartFormDataItems{{"firstName", "Dana", "", ""},
                                                       {"lastName", "Demo", "", ""},
                                                       {"file", photo, "image1.png", "application/octet-stream"}});
  });
  while (turns.waiting() == 0) std::this_thread::yield();

  // The edit is now known to be queued. It carries `mine`, not `token`, so changing `token` here
  // does not touch the running request.
  token = other;
  // If the edit kept the server's lock while it waited for a turn, this call could not be
  // answered.
  EXPECT_EQ(call("POST", "/api/users/getAccountSettingData")->status, 200) << "another participant is answered";
  // A wait of zero seconds just asks whether the edit has finished. It must be asked after the
  // other participant's answer and before the release, or it would not prove that the two
  // overlapped.
  EXPECT_EQ(edit.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "while the photograph waits its turn";
  // The turns must be given back before get(), which would otherwise wait on a request that cannot
  // go on.
  held.release();
  const auto reply = edit.get();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 200) << reply->body;
  // Sent as image1.png with a general content type, the photograph still comes back under a .jpg
  // name, so the name given by the sender is not the one kept.
  EXPECT_TRUE(json::parse(reply->body)["data"]["imageUrl"].get<std::string>().ends_with(".jpg"));
}

}  // namespace
}  // namespace study_server_test
