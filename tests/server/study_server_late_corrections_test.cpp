// A correction that may not be carried out (its words refused, a later act built on its first,
// a row its first made named since, a key an earlier server kept) is refused with its reason and
// changes nothing but the count of a wrong password it tried; a session still waiting for its code
// meets none of the account's keys.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/server/study_server_repeat_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;

// A correction sent when it may not be carried out: refused with its reason, and the server left
// exactly as the first try (and what came after it) left it, key and files included.
struct RefusedCorrection {
  const char* name;
  std::function<void(RepeatRuleTest&)> arrange;
  Sent first;
  std::function<void(RepeatRuleTest&, const json& firstReply)> later;  // a later act that builds on the first, if any
  Sent correction;
  int status;
  const char* reason;
  std::function<void(RepeatRuleTest&)> alsoHolds = {};
  // The refusal tried a password: that try counts under the bound on wrong ones, all else stands.
  bool triesAPassword = false;
};

// The folder's rows as `everything` prints them, without the counts of wrong passwords.
std::string withoutWrongPasswordCounts(const std::string& rows) {
  std::istringstream lines(rows);
  std::string kept;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("|wrongPassword|") == std::string::npos) kept += line + "\n";
  }
  return kept;
}

TEST_F(RepeatRuleTest, ARefusedOrLateCorrectionChangesNothing) {
  std::string waiting;  // a sign-in waiting for its code, which a new password ends
  const std::vector<RefusedCorrection> cases{
      {"an adult's consent without a signature", [](RepeatRuleTest& test) { approved(test); },
       {consentPath, consentBy("", "Dana Demo", false)}, {},
       {consentPath, withFields(consentBy("", "Dana Demo", false), {{"patientSignature", ""}})}, 400,
       "Signature is mandatory"},
      {"a password change with a wrong current password",
       [&waiting](RepeatRuleTest& test) {
         test.signUp();
         waiting = json::parse(test.send(signInOf("Secret#12"), "")->body)["data"]["authToken"];
       },
       {"/api/users/editPatient/1", nullptr, profileForm("Dana", "", "NewSecret#34")}, {},
       {"/api/users/editPatient/1", nullptr, profileForm("Dana", "", "NewSecret#34", "Demo", "Secret#13")}, 400,
       "The current password is not correct",
       [&waiting](RepeatRuleTest& test) {
         EXPECT_EQ(test.send(signInOf("Secret#12"), "")->status, 401) << "the old password";
         test.token = waiting;
         EXPECT_EQ(test.send({"/api/otp/verifyOtp", {{"code", StudyServerTest::code}, {"email", "demo@example.org"}}}, "")->status,
                   401)
             << "the sign-in the change ended";
         test.signIn("demo@example.org", "NewSecret#34");
       },
       true},
      {"a questionnaire step with an unreadable answer", [](RepeatRuleTest& test) { test.signUp(); },
       {screeningPath, screeningStep("10101")}, {}, {screeningPath, screeningStep("99999")}, 400, ""},
      {"a note past its bound",
       [](RepeatRuleTest& test) {
         test.signUp();
         test.enrol(false);
       },
       {"/api/userTextDiary/saveUserTextDiary", {{"title", "Itch"}, {"text", "Worse at night"}}}, {},
       {"/api/userTextDiary/saveUserTextDiary", {{"title", "Itch"}, {"text", std::string(64'001, 'x')}}}, 400,
       "The text entered is too long"},
      {"the parent's consent after the assent", [](RepeatRuleTest& test) { approved(test, "06/15/2011"); },
       {consentPath, consentBy("Alex", "Sam", true)},
       [](RepeatRuleTest& test, const json&) {
         EXPECT_EQ(test.send({consentPath, consentBy("Alex", "Sam", false)}, "assent")->status, 200);
       },
       {consentPath, withFields(consentBy("Alex", "Sam", true), {{"parentSignature", markedBase64('\x81')}})}, 409,
       "builds on"},
      {"the screening's last step after its photograph",
       [](RepeatRuleTest& test) {
         test.signUp();
         test.answerScreening({"10101", "10202", "10302", "A moisturiser"});
       },
       {screeningPath, screeningStep("10502")},
       [](RepeatRuleTest& test, const json&) {
         test.data("POST", "/api/images/save-part-image", {{"description", "Back"}, {"partImage", StudyServerTest::photoBase64()}});
       },
       {screeningPath, screeningStep("10501")}, 409, "builds on"},
      {"a profile edit after a later edit", [](RepeatRuleTest& test) { test.signUp(); },
       {"/api/users/editPatient/1", nullptr, profileForm("Danielle", "")},
       [](RepeatRuleTest& test, const json&) {
         EXPECT_EQ(test.send({"/api/users/editPatient/1", nullptr, profileForm("Danielle", "", "", "Smith")}, "later")->status, 200);
       },
       {"/api/users/editPatient/1", nullptr, profileForm("Dani", "")}, 409, "builds on"},
      // An account's code asked for, or its codes all entered wrong, names the account the
      // registration made: undoing it would leave them naming none.
      {"a registration after its code was sent", {}, {registration, registrationOf("new@example.org"), {}, true},
       [](RepeatRuleTest& test, const json& firstReply) {
         test.token = firstReply["data"]["authToken"];
         test.data("POST", "/api/otp/sendOtp?type=email");
       },
       {registration, withFields(registrationOf("new@example.org"), {{"lastName", "Demo-Smith"}}), {}, true}, 409,
       "email address already"},
      {"a registration after its code was entered wrong until void", {}, {registration, registrationOf("new@example.org"), {}, true},
       [](RepeatRuleTest& test, const json& firstReply) {
         test.token = firstReply["data"]["authToken"];
         test.data("POST", "/api/otp/sendOtp?type=email");
         for (int wrong = 0; wrong < 5; ++wrong) {
           EXPECT_EQ(test.send({"/api/otp/verifyOtp", {{"code", "0000"}, {"email", "new@example.org"}}}, "")->status, 400);
         }
         EXPECT_EQ(test.stored("SELECT COUNT(*) FROM verification_codes"), "0") << "only the counts name the account";
       },
       {registration, withFields(registrationOf("new@example.org"), {{"lastName", "Demo-Smith"}}), {}, true}, 409,
       "email address already"},
      // A consent is never undone once the study is in use (its enrolment date among what stays).
      {"an adult's consent after a survey step", [](RepeatRuleTest& test) { approved(test); },
       {consentPath, consentBy("", "Dana Demo", false)},
       [](RepeatRuleTest& test, const json&) { test.data("POST", surveyPath, surveyStep("20101")); },
       {consentPath, consentBy("", "Dana Demo-Smith", false)}, 409, "builds on"},
      {"an adult's consent after a note", [](RepeatRuleTest& test) { approved(test); },
       {consentPath, consentBy("", "Dana Demo", false)},
       [](RepeatRuleTest& test, const json&) {
         test.data("POST", "/api/userTextDiary/saveUserTextDiary", {{"title", "Itch"}, {"text", "Worse at night"}});
       },
       {consentPath, consentBy("", "Dana Demo-Smith", false)}, 409, "builds on"},
      {"an adult's consent after a health upload", [](RepeatRuleTest& test) { approved(test); },
       {consentPath, consentBy("", "Dana Demo", false)},
       [](RepeatRuleTest& test, const json&) {
         test.data("POST", "/api/appleHealth/saveAppleHeathAndSleepData", healthDays({"2026-12-01"}));
       },
       {consentPath, consentBy("", "Dana Demo-Smith", false)}, 409, "builds on"},
      // A follow-up's first step keeps only answers under the event's id: the event's own run
      // holds its report.
      {"an adverse event after a step of its follow-up",
       [](RepeatRuleTest& test) {
         test.signUp();
         test.enrol();
       },
       {"/api/adverseEvents/saveAdverseEvents", {{"id", "0"}, {"description", "Rash on the wrists"}}},
       [](RepeatRuleTest& test, const json&) {
         const std::string event = test.stored("SELECT id FROM records WHERE kind = 'adverseEvent'");
         test.data("POST", "/api/AdverseEventFollowUp/save",
                   {{"adverseEventId", event}, {"forward", "TRUE"}, {"answer", "Yes"}, {"answerDescription", "Yes"}});
       },
       {"/api/adverseEvents/saveAdverseEvents", {{"id", "0"}, {"description", "Rash on the ankles"}}}, 409, "builds on"},
      // A parent's consent and the assent kept by a server of before the correction rules, the
      // server upgraded since: the parent's consent corrected would be undone from under the
      // assent, the participant enrolled without it.
      {"the parent's consent kept before the correction rules, after the assent",
       [](RepeatRuleTest& test) {
         approved(test, "06/15/2011");
         // The app reads the study team's approval before it shows the parent's form.
         test.data("GET", "/api/patient/getPatientStudyStatus");
       },
       {consentPath, consentBy("Alex", "Sam", true)},
       [](RepeatRuleTest& test, const json&) {
         // That server ended no key at a later act: the parent's consent's key kept its changes.
         const std::string firstKey = "(SELECT MIN(id) FROM call_keys)";
         const std::string changes = test.stored("SELECT hex(changes) FROM call_keys WHERE id = " + firstKey);
         EXPECT_EQ(test.send({consentPath, consentBy("Alex", "Sam", false)}, "assent")->status, 200);
         test.leaveAsBeforeTheCorrectionRules("UPDATE call_keys SET changes = X'" + changes + "' WHERE id = " + firstKey);
       },
       {consentPath, withFields(consentBy("Alex", "Sam", true), {{"parentSignature", markedBase64('\x81')}})}, 409,
       "before the study's server was upgraded",
       [](RepeatRuleTest& test) {
         EXPECT_EQ(test.stored("SELECT COUNT(*) || ' ' || (SELECT status FROM enrolments) FROM records WHERE kind = 'consent'"),
                   "2 9");
       }},
      {"a registration after its code", {}, {registration, registrationOf("new@example.org"), {}, true},
       [](RepeatRuleTest& test, const json& firstReply) {
         test.token = firstReply["data"]["authToken"];
         test.data("POST", "/api/otp/sendOtp?type=email");
         test.data("POST", "/api/otp/verifyOtp", {{"code", StudyServerTest::code}, {"email", "new@example.org"}});
       },
       {registration, withFields(registrationOf("new@example.org"), {{"lastName", "Demo-Smith"}}), {}, true}, 409,
       "so the registration can no longer be changed. Please sign in to go on."},
      // Told in the registration's words, which lead to sign-in, never in another call's.
      {"a registration after its owner signed in on another phone", {},
       {registration, registrationOf("new@example.org"), {}, true},
       [](RepeatRuleTest& test, const json&) { test.signIn("new@example.org"); },
       {registration, withFields(registrationOf("new@example.org"), {{"lastName", "Demo-Smith"}}), {}, true}, 409,
       "This registration's account has been used since, so the registration can no longer be changed. Please sign in "
       "to go on."},
  };
  int number = 0;
  for (const RefusedCorrection& given : cases) {
    SCOPED_TRACE(given.name);
    if (number > 0) startAfresh();
    const std::string key = "correction-key-" + std::to_string(++number);
    if (given.arrange) given.arrange(*this);
    const auto first = send(given.first, key);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200) << first->body;
    if (given.later) given.later(*this, json::parse(first->body));
    const std::string before = everything();
    const auto refused = send(given.correction, key);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, given.status) << refused->body;
    const json body = json::parse(refused->body, nullptr, false);
    const std::string reason = body.contains("error") ? body["error"].value("message", "") : "";
    EXPECT_NE(reason, "");
    EXPECT_NE(reason.find(given.reason), std::string::npos) << reason;
    if (given.triesAPassword) {
      EXPECT_EQ(withoutWrongPasswordCounts(everything()), withoutWrongPasswordCounts(before));
      EXPECT_NE(everything().find("account 1|wrongPassword|1|"), std::string::npos) << "the try counted";
    } else {
      EXPECT_EQ(everything(), before);
    }
    if (given.alsoHolds) given.alsoHolds(*this);
    expectNoOrphanFile();
  }
}

// A sign-in with the password alone, still waiting for its code, may be a stranger's: the keys
// the owner's calls kept answer it nothing, neither the same bytes (the owner's verification,
// whose reply holds the owner's token, or a note) nor other words (which would undo the
// owner's verification); its calls are its own.
TEST_F(RepeatRuleTest, ASessionWaitingForItsCodeMeetsNoneOfTheAccountsKeys) {
  signUp();
  enrol(false);
  const json accepted = json::parse(send(signInOf("Secret#12"), "")->body);
  token = accepted["data"]["authToken"];
  data("POST", "/api/otp/sendOtp?type=email");
  const Sent verification{"/api/otp/verifyOtp", {{"code", StudyServerTest::code}, {"email", "demo@example.org"}}};
  ASSERT_EQ(send(verification, "owner-verification")->status, 200);
  const std::string owner = token;
  const Sent note{"/api/userTextDiary/saveUserTextDiary", {{"title", "Itch"}, {"text", "Worse at night"}}};
  ASSERT_EQ(send(note, "owner-note")->status, 200);

  token = json::parse(send(signInOf("Secret#12"), "")->body)["data"]["authToken"];
  const std::string before = everything();
  const auto sameVerification = send(verification, "owner-verification");
  ASSERT_TRUE(sameVerification);
  EXPECT_EQ(sameVerification->status, 400) << "no code was sent to this sign-in";
  EXPECT_EQ(sameVerification->body.find(owner), std::string::npos) << "the owner's token";
  const auto sameNote = send(note, "owner-note");
  EXPECT_EQ(sameNote->status, 403);
  EXPECT_THAT(sameNote->body, ::testing::HasSubstr("Please enter the verification code we sent you"));
  const Sent otherNote{note.path, {{"title", "Itch"}, {"text", "Better by day"}}};
  EXPECT_EQ(send(otherNote, "owner-note")->status, 403);
  EXPECT_EQ(everything(), before);

  const auto otherVerification = send({verification.path, {{"code", "0000"}, {"email", "demo@example.org"}}}, "owner-verification");
  EXPECT_EQ(otherVerification->status, 400) << otherVerification->body;
  token = owner;
  EXPECT_EQ(call("GET", "/api/userTextDiary/getUserTextDiaries/1")->status, 200) << "the owner is still signed in";
  EXPECT_EQ(stored("SELECT COUNT(*) || ' ' || json_extract(fields, '$.text') FROM records WHERE kind = 'textNote'"),
            "1 Worse at night");
}

}  // namespace
}  // namespace study_server_test
