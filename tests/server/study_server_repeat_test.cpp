// A call sent again under its Idempotency-Key, as the app sends one after a lost reply: with the
// same bytes it is answered as the first and changes nothing; with other words the server ends as
// if only the new words had been sent and its reply tells that state; a key is read before the
// session and bound to the call it named. A view or a screening part holds one picture however
// often it is sent, and a questionnaire step names no question the participant has not reached.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/account_bounds.h"
#include "server/database.h"
#include "server/dispatcher.h"
#include "server/idempotency.h"
#include "server/migrations.h"
#include "server/passwords.h"
#include "tests/server/study_server_repeat_fixture.h"

namespace study_server_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One row of the table that the repeat test walks. The test runs arrange, first, between and
// second in that order, then checks status, reply, stored text, address and alsoHolds. The rows
// below fill the members by position, so a new member belongs at the end with a default, and a row
// that needs a late member has to spell out the defaults before it.
struct RepeatCase {
  const char* name;
  // May be empty, as in the registration rows, where the first call itself creates the
  // participant.
  std::function<void(RepeatRuleTest&)> arrange;  // where the participant stands before the first try
  Sent first;
  // With nullopt the row is a single call: between is skipped and the checks fall on the first
  // reply. The two rows about a step naming a question ahead use this.
  std::optional<Sent> second;                    // sent after the first's reply is lost
  // Several facts are joined with spaces into one value so that a single comparison covers them:
  // "1 Danielle" says both that one photograph is stored and that the new name was taken.
  const char* storedSql;                         // what the server holds afterwards, as one text
  std::string stored;
  int status = 200;                              // of the last reply
  // Each pointer has to exist in the reply, even where the expected value is null:
  // {"/data/surveyAnswer", nullptr} passes on an explicit null and fails when the member is
  // absent.
  std::vector<std::pair<std::string, json>> reply = {};  // JSON pointers into the last reply
  bool replyAsFirst = false;                     // the last reply is the first's, byte for byte
  // The second call then goes out under the first key with "-retake" added, so the server cannot
  // match it by key and the stored count shows what the route itself does with a duplicate.
  bool secondHasItsOwnKey = false;               // a retake: a new key for the same thing
  // Runs only when there is a second call. Rows use it to restart the server, or to make another
  // call whose effect the correction must respect.
  std::function<void(RepeatRuleTest&)> between = {};  // what happens between the two tries
  // A JSON pointer, not the address itself. It is looked up in both replies, so both bodies must
  // hold a text there.
  const char* address = nullptr;                 // a picture address in each reply: the last one's answers, a replaced one's not
  // Runs after the stored text is compared, so it may make calls that change the server's state,
  // such as signing in.
  std::function<void(RepeatRuleTest&)> alsoHolds = {};
};

// The token of a sign-in a case's stranger made, waiting for its code.
std::string& strangersSignIn() {
  // Static because arrange writes it and alsoHolds reads it, and the two are separate lambdas
  // without captures. It keeps its value across cases, so it means something only within the case
  // that set it.
  static std::string token;
  return token;
}

// Builds the table on the first call and hands out the same one afterwards. The rows share no
// server state, as the test starts afresh between them, so their order carries no meaning beyond
// the number in each key.
const std::vector<RepeatCase>& repeatCases() {
  // The three starting points are static so that lambdas in the table can call them without
  // capturing; a plain local would not be reachable from there.
  static const auto signedUp = [](RepeatRuleTest& test) { test.signUp(); };
  // Stops between signing up and enrolling: the questions are answered but enrol is not called,
  // which is where the special area rows start.
  static const auto screened = [](RepeatRuleTest& test) {
    test.signUp();
    test.answerEveryScreeningQuestion();
  };
  static const auto enrolled = [](RepeatRuleTest& test) {
    test.signUp();
    test.enrol();
  };
  static const std::vector<RepeatCase> cases{
      // The same bytes again: the first reply, nothing changed.
      {"a survey step sent again", enrolled, {surveyPath, surveyStep("20101")}, Sent{surveyPath, surveyStep("20101")},
       "SELECT group_concat(answer) FROM answers WHERE questionnaire = 'survey'", "20101", 200,
       {{"/data/surveyQuestion/indexValue", 2}}, true},
      {"a profile photograph sent again", signedUp, {"/api/users/editPatient/1", nullptr, profileForm("Dana", photographMarked('\x80'))},
       Sent{"/api/users/editPatient/1", nullptr, profileForm("Dana", photographMarked('\x80'))},
       "SELECT COUNT(*) FROM files WHERE kind = 'profilePhoto'", "1", 200, {}, true, false, {}, "/data/imageUrl"},

      // Other words: the state of the new words alone, and a reply that tells it.
      {"a survey step with a changed answer", enrolled, {surveyPath, surveyStep("20101")}, Sent{surveyPath, surveyStep("20103")},
       "SELECT group_concat(answer) FROM answers WHERE questionnaire = 'survey'", "20103", 200,
       {{"/data/surveyQuestion/indexValue", 2}, {"/data/surveyAnswer", nullptr}}},
      {"M4: Previous lost, then Submit (a weekly task)",
       [](RepeatRuleTest& test) {
         // Three answers bring the task to its fourth question. The first try then steps back and
         // the second submits the same answer. The submit must be judged from the fourth question,
         // where the participant stood before the step back, for one medicine to be stored and
         // isLastQuestion to be true.
         enrolled(test);
         for (const char* answer : {"40101", "Demo cream", "2 g"}) test.step(medicationPath, {{"taskId", "104"}}, "TRUE", answer);
       },
       {medicationPath, withFields({{"taskId", "104"}}, {{"forward", "FALSE"}, {"answer", "40401"}, {"answerDescription", "Every day"}})},
       Sent{medicationPath, withFields({{"taskId", "104"}}, {{"forward", "TRUE"}, {"answer", "40401"}, {"answerDescription", "Every day"}})},
       "SELECT COUNT(*) || ' ' || group_concat(json_extract(fields, '$.frequency')) FROM records WHERE kind = 'medicine'",
       "1 Every day", 200, {{"/data/message", "Thank you, your answers are saved"}, {"/data/isLastQuestion", true}}},
      {"M4: Previous lost, then Submit (the medications screen's +)",
       [](RepeatRuleTest& test) {
         enrolled(test);
         const json added{{"taskId", "0"}, {"questionCondition", "Prescription medication"}};
         // The step with "NONE" carries no answer and comes before the three answered ones. The
         // pair of fields in added goes with all four steps, and the two tries repeat the same
         // pair.
         test.step(newMedicationPath, added, "NONE");
         for (const char* answer : {"Yes", "Demo tablet", "1 tablet"}) test.step(newMedicationPath, added, "TRUE", answer);
       },
       {newMedicationPath, {{"taskId", "0"}, {"questionCondition", "Prescription medication"}, {"forward", "FALSE"},
                        {"answer", "Every day"}, {"answerDescription", "Every day"}}},
       Sent{newMedicationPath, {{"taskId", "0"}, {"questionCondition", "Prescription medication"}, {"forward", "TRUE"},
                            {"answer", "Every day"}, {"answerDescription", "Every day"}}},
       "SELECT COUNT(*) || ' ' || group_concat(json_extract(fields, '$.medicineName')) FROM records WHERE kind = 'medicine'",
       "1 Demo tablet", 200, {{"/data/message", "Thank you, your answers are saved"}}},
      {"a profile edit with another photograph", signedUp,
       {"/api/users/editPatient/1", nullptr, profileForm("Dana", photographMarked('\x80'))},
       Sent{"/api/users/editPatient/1", nullptr, profileForm("Dana", photographMarked('\x81'))},
       "SELECT COUNT(*) FROM files WHERE kind = 'profilePhoto'", "1", 200, {{"/data/firstName", "Dana"}}, false, false, {},
       "/data/imageUrl"},
      {"a profile edit with a photograph, the server restarted, then one without",
       [](RepeatRuleTest& test) {
         test.signUp();
         // Sent with an empty key, so this photograph belongs to no repeat. It is the picture that
         // the first try replaces and that the second, which brings no photograph, must put back:
         // \x90, then \x80, then \x90 again.
         EXPECT_EQ(test.send({"/api/users/editPatient/1", nullptr, profileForm("Dana", photographMarked('\x90'))}, "")->status, 200);
       },
       {"/api/users/editPatient/1", nullptr, profileForm("Dana", photographMarked('\x80'))},
       Sent{"/api/users/editPatient/1", nullptr, profileForm("Danielle", "")},
       "SELECT COUNT(*) || ' ' || (SELECT first_name FROM users) FROM files WHERE kind = 'profilePhoto'", "1 Danielle", 200,
       {{"/data/firstName", "Danielle"}}, false, false, [](RepeatRuleTest& test) { test.restart(); }, nullptr,
       [](RepeatRuleTest& test) {
         // One row is certain to be the right one only because the stored text has already shown a
         // count of 1. Asking for the picture by its address proves that the file came back along
         // with its row.
         const std::string kept = test.stored("SELECT stored_name FROM files WHERE kind = 'profilePhoto'");
         EXPECT_EQ(test.addressStatus("/pictures/" + kept), 200) << "the photograph before the first is back";
       }},
      {"a profile edit with a new password, then a corrected name", signedUp,
       {"/api/users/editPatient/1", nullptr, profileForm("Dana", "", "NewSecret#34")},
       Sent{"/api/users/editPatient/1", nullptr, profileForm("Danielle", "", "NewSecret#34")},
       "SELECT first_name FROM users", "Danielle", 200, {{"/data/firstName", "Danielle"}}, false, false, {}, nullptr,
       [](RepeatRuleTest& test) { test.signIn("demo@example.org", "NewSecret#34"); }},
      {"the screening's finishing step corrected (A lot, then A little)",
       [](RepeatRuleTest& test) {
         test.signUp();
         // Four answers take positions 0 to 3, so the step under test lands on position 4, the one
         // the stored query reads. The correction must replace 10502 there with 10501 and leave
         // the enrolment at status 2.
         test.answerScreening({"10101", "10202", "10302", "A moisturiser"});
       },
       {screeningPath, screeningStep("10502")}, Sent{screeningPath, screeningStep("10501")},
       "SELECT (SELECT answer FROM answers WHERE questionnaire = 'screening' AND position = 4) || ' ' || "
       "(SELECT status FROM enrolments)",
       "10501 2", 200, {{"/data/screeningAnswers/answerChoice", "10501"}, {"/data/isDisqualified", false}}},
      {"the screening's disqualifying step corrected (No, then Yes)", signedUp, {screeningPath, screeningStep("10102")},
       Sent{screeningPath, screeningStep("10101")},
       "SELECT group_concat(answer) || ' ' || (SELECT status FROM enrolments) FROM answers WHERE questionnaire = 'screening'",
       "10101 1", 200, {{"/data/screeningQuestions/indexValue", 2}, {"/data/isDisqualified", false}}},
      {"an adult's consent corrected", [](RepeatRuleTest& test) { approved(test); },
       {"/api/consent/saveUserConsent", consentBy("", "Dana Demo", false)},
       Sent{"/api/consent/saveUserConsent", consentBy("", "Dana Demo-Smith", false)},
       "SELECT group_concat(json_extract(fields, '$.patientName')) || ' ' || (SELECT status FROM enrolments) FROM "
       "records WHERE kind = 'consent'",
       "Dana Demo-Smith 9", 200, {{"/data/responseMessage", "Consent saved successfully"}}},
      {"a parent's consent corrected", [](RepeatRuleTest& test) { approved(test, "06/15/2011"); },
       {"/api/consent/saveUserConsent", consentBy("Alex", "Sam", true)},
       Sent{"/api/consent/saveUserConsent", consentBy("Alexis", "Sam", true)},
       "SELECT group_concat(json_extract(fields, '$.parentName')) || ' ' || (SELECT status FROM enrolments) FROM "
       "records WHERE kind = 'consent'",
       "Alexis 3", 200, {{"/data/responseMessage", "Consent saved successfully"}}},
      {"a health upload sent again after midnight with a new day", enrolled,
       {"/api/appleHealth/saveAppleHeathAndSleepData", healthDays({"2026-12-01", "2026-12-02"})},
       Sent{"/api/appleHealth/saveAppleHeathAndSleepData", healthDays({"2026-12-01", "2026-12-02", "2026-12-03"})},
       "SELECT group_concat(day, ',') FROM (SELECT json_extract(fields, '$.date') AS day FROM records WHERE kind = "
       "'health' ORDER BY day)",
       "2026-12-01,2026-12-02,2026-12-03"},
      {"a health upload sent again with its window moved on by a day, after another upload", enrolled,
       {"/api/appleHealth/saveAppleHeathAndSleepData", healthDays({"2026-12-01", "2026-12-02"})},
       Sent{"/api/appleHealth/saveAppleHeathAndSleepData", healthDays({"2026-12-02", "2026-12-03"})},
       "SELECT group_concat(day, ',') FROM (SELECT json_extract(fields, '$.date') AS day FROM records WHERE kind = "
       "'health' ORDER BY day)",
       "2026-12-01,2026-12-02,2026-12-03,2026-12-04", 200, {}, false, false,
       [](RepeatRuleTest& test) {
         // A separate upload without a key stores the fourth day between the tries. The correction
         // names the 2nd and 3rd only, yet all four days are expected: it must not take away the
         // other upload's day, nor the 1st, which has dropped out of the moved window.
         EXPECT_EQ(test.send({"/api/appleHealth/saveAppleHeathAndSleepData", healthDays({"2026-12-04"})}, "")->status, 200);
       }},
      {"a guided view's key sent again with another view", enrolled,
       {"/api/qir/surveyImage/save-survey-image", {{"title", "Front of your body"}, {"partImage", StudyServerTest::photoBase64()}}},
       Sent{"/api/qir/surveyImage/save-survey-image", {{"title", "Back of your body"}, {"partImage", StudyServerTest::photoBase64()}}},
       "SELECT group_concat(view) FROM (SELECT json_extract(fields, '$.view') AS view FROM records WHERE kind = "
       "'surveyImage' ORDER BY view)",
       "backOfYourBody,frontOfYourBody"},
      // What the first's new password ended stays ended: a stranger's sign-in waiting for its code,
      // and the code. The password it chose stays: the new words choose none.
      {"a password change corrected with a name only",
       [](RepeatRuleTest& test) {
         test.signUp();
         // The calls carry whatever test.token holds, so the owner's token is put aside while the
         // stranger signs in with the same password and asks for a code. It is put back at the
         // end, because the two tries must come from the owner's session.
         const std::string owner = test.token;
         test.token = json::parse(test.send(signInOf("Secret#12"), "")->body)["data"]["authToken"];
         test.data("POST", "/api/otp/sendOtp?type=email");
         strangersSignIn() = test.token;
         test.token = owner;
       },
       {"/api/users/editPatient/1", nullptr, profileForm("Dana", "", "NewSecret#34")},
       Sent{"/api/users/editPatient/1", nullptr, profileForm("Dana", "", "", "Demo-Smith")},
       "SELECT last_name || ' ' || (SELECT COUNT(*) FROM sessions) || ' ' || (SELECT COUNT(*) FROM verification_codes) "
       "FROM users",
       "Demo-Smith 1 0", 200, {{"/data/lastName", "Demo-Smith"}}, false, false, {}, nullptr,
       [](RepeatRuleTest& test) {
         // The token is swapped for the stranger's for one call and then restored. The 401 shows
         // that the waiting sign-in is not revived when the correction undoes the first edit.
         const std::string owner = test.token;
         test.token = strangersSignIn();
         EXPECT_EQ(test.call("POST", "/api/otp/verifyOtp", {{"code", StudyServerTest::code}})->status, 401)
             << "the sign-in the change ended";
         test.token = owner;
         EXPECT_EQ(test.send(signInOf("Secret#12"), "")->status, 401) << "the password the change replaced";
         // This sign-in would add a session, so it has to come after the stored text, which
         // expects exactly one. The corrected words choose no password, and still the one from the
         // first try opens the account.
         EXPECT_EQ(test.send(signInOf("NewSecret#34"), "")->status, 200);
       }},
      {"a withdrawal with another reason, its session ended by the first", enrolled,
       {"/api/users/withdrawalAccount", {{"reason", "Moving away"}}},
       Sent{"/api/users/withdrawalAccount", {{"reason", "Too busy"}}},
       "SELECT group_concat(json_extract(fields, '$.reason')) || ' ' || (SELECT withdrawn FROM users) || ' ' || "
       "(SELECT COUNT(*) FROM sessions) FROM records WHERE kind = 'withdrawal'",
       "Too busy 1 0", 200, {{"/data/responseMessage", "You have left the study"}}},
      {"an adverse event corrected after another is reported", enrolled,
       {"/api/adverseEvents/saveAdverseEvents", {{"id", "0"}, {"description", "Rash on the wrists"}, {"typeOfReaction", "Rash"}}},
       Sent{"/api/adverseEvents/saveAdverseEvents",
            {{"id", "0"}, {"description", "Rash on the wrists and ankles"}, {"typeOfReaction", "Rash"}}},
       "SELECT COUNT(*) || ' ' || group_concat(description, ',') FROM (SELECT json_extract(fields, '$.description') AS "
       "description FROM records WHERE kind = 'adverseEvent' ORDER BY description)",
       "2 Rash on the wrists and ankles,Swollen eyes", 200,
       {{"/data/responseMessage", "Adverse event saved successfully"}}, false, false,
       [](RepeatRuleTest& test) {
         const Sent other{"/api/adverseEvents/saveAdverseEvents", {{"id", "0"}, {"description", "Swollen eyes"}}};
         // The other event has a key of its own, so it is a report in its own right. The
         // correction may rewrite only the row its own key made, which leaves two events with
         // "Swollen eyes" untouched.
         EXPECT_EQ(test.send(other, "another-event")->status, 200);
       }},
      {"a row the first changed has changed since", enrolled, {surveyPath, surveyStep("20101")},
       Sent{surveyPath, surveyStep("20103")}, "SELECT group_concat(answer) FROM answers WHERE questionnaire = 'survey'",
       "20101,20201", 409, {}, false, false,
       [](RepeatRuleTest& test) { test.data("POST", surveyPath, surveyStep("20201")); }},

      // A key is read before the session, and bound to the call it named.
      {"a withdrawal sent again", enrolled, {"/api/users/withdrawalAccount", {{"reason", "Moving away"}}},
       Sent{"/api/users/withdrawalAccount", {{"reason", "Moving away"}}},
       "SELECT COUNT(*) || ' ' || (SELECT withdrawn FROM users) FROM records WHERE kind = 'withdrawal'", "1 1", 200,
       {{"/data/responseMessage", "You have left the study"}}, true},
      {"a sign-out sent again", signedUp, {"/api/logout", json::object()}, Sent{"/api/logout", json::object()},
       "SELECT COUNT(*) FROM sessions", "0", 200, {{"/data/responseMessage", "Logged out successfully"}}, true},
      {"a registration sent again", {}, {registration, registrationOf("new@example.org"), {}, true},
       Sent{registration, registrationOf("new@example.org"), {}, true}, "SELECT COUNT(*) FROM users", "1", 200, {}, true},
      {"a registration corrected under its key before its code", {}, {registration, registrationOf("new@example.org"), {}, true},
       Sent{registration, registrationOf("other@example.org"), {}, true},
       "SELECT group_concat(email) || ' ' || (SELECT COUNT(*) FROM sessions) FROM users", "other@example.org 1", 200,
       {{"/data/email", "other@example.org"}}},
      {"the reset mail asked for again", signedUp, {"/api/password/forget-password", {{"email", "demo@example.org"}}, {}, true},
       Sent{"/api/password/forget-password", {{"email", "demo@example.org"}}, {}, true},
       "SELECT COUNT(*) FROM password_resets", "1", 200, {}, true, false, {}, nullptr,
       [](RepeatRuleTest& test) {
         // The single row in password_resets does not show how many mails went out, so the outbox
         // is counted too: the repeat must be answered from its key without writing a second mail.
         EXPECT_EQ(std::distance(fs::directory_iterator(test.folder / "outbox"), fs::directory_iterator{}), 1);
       }},
      {"a key sent on another route", enrolled, {"/api/suggestionTicket/saveSuggestionTicket", {{"title", "Camera"}, {"description", "Dark"}}},
       Sent{"/api/userTextDiary/saveUserTextDiary", {{"title", "Camera"}, {"text", "Dark"}}},
       "SELECT COUNT(*) FROM records WHERE kind NOT IN ('consent', 'partImage')", "1", 422},
      {"a key sent on another route without a session", signedUp,
       {"/api/password/forget-password", {{"email", "demo@example.org"}}, {}, true},
       Sent{registration, registrationOf("new@example.org"), {}, true},
       "SELECT COUNT(*) || ' ' || (SELECT COUNT(*) FROM call_keys) FROM users", "1 1", 422},
      {"a signed-in call's key sent on another route without a session", enrolled,
       {"/api/suggestionTicket/saveSuggestionTicket", {{"title", "Camera"}, {"description", "Dark"}}},
       Sent{"/api/password/forget-password", {{"email", "demo@example.org"}}, {}, true},
       "SELECT COUNT(*) || ' ' || (SELECT COUNT(*) FROM call_keys) FROM password_resets", "0 1", 422},
      {"a key sent without a session, then on another route in one", signedUp,
       {"/api/password/forget-password", {{"email", "demo@example.org"}}, {}, true},
       Sent{"/api/suggestionTicket/saveSuggestionTicket", {{"title", "Camera"}, {"description", "Dark"}}},
       "SELECT COUNT(*) || ' ' || (SELECT COUNT(*) FROM call_keys) FROM records WHERE kind = 'ticket'", "0 1", 422},

      // A step names the question on screen or one answered, never one ahead.
      {"the screening's S1 on screen, a step naming S5", signedUp,
       {screeningPath, withFields(screeningStep("10501"), {{"quesID", "105"}})}, std::nullopt,
       "SELECT COUNT(*) || ' ' || (SELECT status FROM enrolments) FROM answers", "0 0", 400},
      {"the survey's W1 on screen, a step naming W5", enrolled, {surveyPath, withFields(surveyStep("5"), {{"quesID", "205"}})},
       std::nullopt, "SELECT COUNT(*) FROM answers WHERE questionnaire = 'survey'", "0", 400},

      // A view holds one picture however often it is sent, whatever its key.
      {"a guided view taken again after a lost reply", enrolled,
       {"/api/qir/surveyImage/save-survey-image", {{"title", "Front of your body"}, {"partImage", StudyServerTest::photoBase64()}}},
       Sent{"/api/qir/surveyImage/save-survey-image", {{"title", "Front of your body"}, {"partImage", StudyServerTest::photoBase64()}}},
       "SELECT COUNT(*) FROM records WHERE kind = 'surveyImage'", "1", 200, {}, false, true},
      {"the scalp's close-up taken again after a lost reply", enrolled,
       {"/api/qir/surveyImage/save-survey-image", {{"description", "optionalRightSideOfHead"}, {"title", "Optional Right side part"}, {"partImage", StudyServerTest::photoBase64()}}},
       Sent{"/api/qir/surveyImage/save-survey-image", {{"description", "optionalRightSideOfHead"}, {"title", "Optional Right side part"}, {"partImage", StudyServerTest::photoBase64()}}},
       "SELECT COUNT(*) FROM records WHERE kind = 'surveyImage'", "1", 200, {}, false, true},
      {"the body map's optional photographs, two of one area", enrolled,
       {"/api/qir/surveyImage/save-survey-image", {{"description", "front_head"}, {"title", "Optional"}, {"partImage", StudyServerTest::photoBase64()}}},
       Sent{"/api/qir/surveyImage/save-survey-image", {{"description", "front_head"}, {"title", "Optional"}, {"partImage", StudyServerTest::photoBase64()}}},
       "SELECT COUNT(*) FROM records WHERE kind = 'surveyImage'", "2", 200, {}, false, true},
      {"the special area taken again after a lost reply", screened,
       {"/api/images/save-part-image", {{"description", "special_front_body"}, {"partImage", StudyServerTest::photoBase64()}}},
       Sent{"/api/images/save-part-image", {{"description", "special_front_body"}, {"partImage", StudyServerTest::photoBase64()}}},
       "SELECT COUNT(*) || ' ' || group_concat(description) FROM files WHERE kind = 'partImage'",
       "1 Special Areas of Interest (front)", 200, {}, false, true},
      {"the special area's key sent again with the other side", screened,
       {"/api/images/save-part-image", {{"description", "special_front_body"}, {"partImage", StudyServerTest::photoBase64()}}},
       Sent{"/api/images/save-part-image", {{"description", "special_back_body"}, {"partImage", StudyServerTest::photoBase64()}}},
       "SELECT COUNT(*) || ' ' || group_concat(description, ',') FROM (SELECT description FROM files WHERE kind = "
       "'partImage' ORDER BY description)",
       "2 Special Areas of Interest (back),Special Areas of Interest (front)"},
  };
  return cases;
}

// Plays each case against a server of its own. A failed ASSERT ends the whole walk and the
// remaining cases do not run, while a failed EXPECT lets it go on; the trace adds the case's name
// to either message.
TEST_F(RepeatRuleTest, ARepeatEndsAsIfOnlyItsLastWordsHadBeenSentAndItsReplySaysSo) {
  int number = 0;
  for (const RepeatCase& given : repeatCases()) {
    SCOPED_TRACE(given.name);
    // The first case uses the server that the fixture has already set up; the later ones must not
    // see the rows, files or sessions of the case before.
    if (number > 0) startAfresh();
    // The number grows with each case, so the first row uses repeat-key-1, and a retake in that
    // row would use repeat-key-1-retake.
    const std::string key = "repeat-key-" + std::to_string(++number);
    // Calling an empty std::function throws, so rows without a starting point have to be passed
    // over here. The same holds for between and alsoHolds below.
    if (given.arrange) given.arrange(*this);
    const auto first = send(given.first, key);
    // Guards against a call that got no response at all; the reply is read through this result
    // further down.
    ASSERT_TRUE(first);
    if (given.second && given.between) given.between(*this);
    // Without a second call the conditional still needs a value of the same type, so it gets a
    // result that holds no response. It converts to false and must not be dereferenced, which the
    // choice of reply below respects.
    const auto last =
        given.second ? send(*given.second, given.secondHasItsOwnKey ? key + "-retake" : key) : httplib::Result{nullptr, httplib::Error::Unknown};
    ASSERT_TRUE(!given.second || last);
    // Refers into first or last, both of which live until the end of the loop body. From here on
    // the checks need not know whether there was one call or two.
    const httplib::Response& reply = given.second ? *last : *first;
    EXPECT_EQ(reply.status, given.status) << reply.body;
    if (given.replyAsFirst) {
      // Compares the bodies as text, not as parsed JSON, so a reply built again with the same
      // values but different bytes would fail.
      EXPECT_EQ(reply.body, first->body);
    }
    // Parsing without exceptions turns a body that is not JSON into a discarded value. The pointer
    // check then fails with the body in its message, where an exception would have hidden it.
    const json body = json::parse(reply.body, nullptr, false);
    for (const auto& [pointer, expected] : given.reply) {
      const json::json_pointer at(pointer);
      // The check has to stop the test: body is const, and reading a missing member of a const
      // value is undefined instead of yielding null.
      ASSERT_TRUE(body.contains(at)) << pointer << " in " << reply.body;
      EXPECT_EQ(body[at], expected) << pointer;
    }
    if (reply.status >= 400) {
      EXPECT_FALSE(body["error"]["message"].get<std::string>().empty()) << "a reason";
    }
    // Comes before the address check and alsoHolds, since those make further calls and the text
    // must describe what the two tries alone left behind.
    EXPECT_EQ(stored(given.storedSql), given.stored);
    if (given.address) {
      // The same pointer reads both replies. For a repeat in the same bytes the two addresses are
      // equal, so only the 200 applies; for other words they must differ, and the old one must
      // answer 404.
      const json::json_pointer at(given.address);
      const std::string now = body[at];
      EXPECT_EQ(addressStatus(now), 200) << "the reply's picture";
      const std::string before = json::parse(first->body)[at];
      if (!given.replyAsFirst) {
        EXPECT_NE(before, now) << "another photograph is another request";
        EXPECT_EQ(addressStatus(before), 404) << "the replaced picture";
      }
    }
    if (given.alsoHolds) given.alsoHolds(*this);
    expectNoOrphanFile();
  }
}

// The keys store is bounded: a call that changes nothing keeps no key (a reset mail for an
// address without an account, a participant's keyed read), keys of calls made without a session
// are bounded per address, and every key goes with its lifetime. Ten thousand of each, through
// the dispatcher every request passes.
TEST_F(RepeatRuleTest, TheKeysStoreStaysWithinItsBounds) {
  signUp();
  // Calls go straight to the dispatcher over the running server's state, without HTTP. That makes
  // twenty thousand calls affordable and lets the caller's address be chosen freely, which a real
  // connection would not.
  study_server::Dispatcher dispatcher(server->state());
  // Sends one POST as the given address under the given key. The participant's token goes along
  // only when signedIn is set; otherwise the authorization is empty and the key can be counted
  // only against the address.
  const auto keyed = [&](const std::string& path, const json& body, const std::string& key, const std::string& address,
                         bool signedIn) {
    study_server::Request request{"POST", path, {}, signedIn ? "Bearer " + token : "", body.dump(), std::nullopt, address, key};
    return dispatcher.answer(request);
  };
  // The condition is pasted into the query as it stands, so callers pass SQL they wrote
  // themselves. The count comes back as text and is turned into a number for the comparisons.
  const auto keys = [this](const std::string& where) { return std::stoll(stored("SELECT COUNT(*) FROM call_keys WHERE " + where)); };

  // A session's use is written at most once a minute, whoever calls: a slow run of these reads
  // would see the clock's doing, not theirs. Used a day ahead, it is not written again here.
  server->state().database().run("UPDATE sessions SET last_used_at = last_used_at + 86400");
  // Taken after the session's time was moved, so that update is part of the picture and only the
  // reads can make a difference.
  const std::string before = everything();
  for (int read = 0; read < 10'000; ++read) {
    // Each read has a key not used before. Were keys kept for calls that change nothing, ten
    // thousand of them would show up in the comparison that follows.
    ASSERT_EQ(keyed("/api/users/getAccountSettingData", json::object(), "read-" + std::to_string(read), "127.0.0.1", true).status, 200);
  }
  EXPECT_EQ(everything(), before) << "a participant's keyed read changes nothing and keeps nothing";

  // From one address, a flood of registrations over fifteen hours, as many an hour as it may
  // make; from fifty, reset mails for addresses without an account.
  const std::string crowded = "10.0.0.1";
  // The first 300 calls register accounts from the one crowded address. The other 9,700 ask for
  // reset mails from fifty addresses, 194 calls each, as the last part of the address is the
  // call's number modulo 50.
  const int registrations = 300;
  for (int call = 0; call < 10'000; ++call) {
    // Once the address has used up what one window allows, the clock moves on by a whole window,
    // so that the limit on registrations does not turn the next one down. With a quota of n this
    // happens before calls n, 2n, 3n and so on, but not before call 0.
    if (call > 0 && call < registrations && call % study_server::registrationsFromAddress.most == 0) {
      study_server::StudyState::moveClockOn(study_server::registrationsFromAddress.windowSeconds);
    }
    const std::string key = "stranger-" + std::to_string(call);
    const auto reply =
        call < registrations
            ? keyed(registration, registrationOf(("stranger" + std::to_string(call) + "@example.org").c_str()), key, crowded, false)
            : keyed("/api/password/forget-password", {{"email", "nobody" + std::to_string(call) + "@example.org"}}, key,
                    "10.0.1." + std::to_string(call % 50), false);
    // Addresses without an account must also get 200, so the lack of a key checked next cannot be
    // put down to a refused call.
    ASSERT_EQ(reply.status, 200) << reply.body;
  }
  EXPECT_EQ(keys("address LIKE '10.0.1.%'"), 0) << "a reset mail for no account records nothing";
  EXPECT_LE(keys("address = '" + crowded + "'"), study_server::sessionlessKeysPerAddress);
  EXPECT_EQ(keys("user_id IS NULL AND address IS NULL"), 0) << "every key without a session counts against an address";
  // Repeats registration 299, the last one made, with its own key and words. Keeping within the
  // bound must not cost the newest key, which is the one a client with a lost reply would still
  // send.
  const auto last = keyed(registration, registrationOf(("stranger" + std::to_string(registrations - 1) + "@example.org").c_str()),
                          "stranger-" + std::to_string(registrations - 1), crowded, false);
  EXPECT_EQ(last.status, 200) << "the newest key still answers its call: " << last.body;

  // One second past the lifetime, so that even the newest key has run out. The session has to
  // survive the jump, because the next call is made in it and expects 200.
  study_server::StudyState::moveClockOn(study_server::requestKeyLifetime + 1);
  // This call changes a setting and so leaves a key of its own, and the query below has to leave
  // that one out. Keys are stored as digests, so it compares with sha256_hex, a function that
  // SQLite does not have built in: the query needs a connection on which it was registered.
  EXPECT_EQ(keyed("/api/users/updateAccountSettings", {{"Type", "pushNotifications"}, {"Value", "false"}}, "switch", "127.0.0.1",
                  true).status,
            200);
  EXPECT_EQ(keys("request_key != sha256_hex('switch')"), 0) << "every key goes with its lifetime";
}

// A folder written while keys were kept in `request_keys`, with a note kept under a key: the
// upgrade carries the key over. The note sent again in the same words is answered as the first
// time and stored once; other words under its key are refused, since what it changed was not kept.
TEST_F(RepeatRuleTest, AKeyKeptBeforeTheUpgradeStillAnswersItsCall) {
  const Sent note{"/api/userTextDiary/saveUserTextDiary", {{"title", "Itch"}, {"text", "Worse at night"}}};
  // Written by hand and put into the old table below. Getting exactly these bytes back shows that
  // the answer was read from the carried key and not made by saving the note again.
  const std::string reply = R"({"data":{"isSuccess":true,"responseMessage":"Note saved successfully"}})";
  // The server must let go of its database before the files are removed. The -wal and -shm files
  // go too, since a log left from the old database does not belong beside a new one; removing a
  // name that does not exist is no error.
  server.reset();
  for (const char* name : {"study.sqlite3", "study.sqlite3-wal", "study.sqlite3-shm"}) fs::remove(folder / name);
  sqlite3* database = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "study.sqlite3").c_str(), &database), SQLITE_OK);
  // Runs one statement with the texts bound to ?1, ?2 and so on. It must finish without returning
  // a row, as anything but SQLITE_DONE fails. The ASSERT leaves only this lambda, so after a
  // failed prepare the test goes on with the next statement.
  const auto run = [database](const std::string& sql, const std::vector<std::string>& texts = {}) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // Parameters count from 1 while the vector counts from 0, hence the added one.
      // SQLITE_TRANSIENT makes SQLite take its own copy of the text.
      sqlite3_bind_text(statement, static_cast<int>(i) + 1, texts[i].c_str(), -1, SQLITE_TRANSIENT);
    }
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE) << sqlite3_errmsg(database);
    sqlite3_finalize(statement);
  };
  const auto& migrations = study_server::migrations();
  std::size_t before = 0;
  // Applies the migrations up to, but not including, the one that creates call_keys. If that were
  // at index 7, indexes 0 to 6 would run and before would end as 7. Should the text of that
  // migration change, the search would run to the end and the old folder would no longer be old.
  while (before < migrations.size() && migrations[before].find("CREATE TABLE call_keys") == std::string_view::npos) {
    // The copy into a std::string supplies the terminating zero that sqlite3_exec reads up to and
    // a string_view does not promise.
    ASSERT_EQ(sqlite3_exec(database, std::string(migrations[before++]).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  run("PRAGMA user_version=" + std::to_string(before));
  // The key has to be dated now: with an old date it would have outlived its lifetime and the
  // repeat would not find it.
  const std::string now = std::to_string(std::time(nullptr));
  // The hash comes from the server's own function with the same salt that is stored beside it, so
  // that the sign-in after the restart can succeed.
  run("INSERT INTO users (id, email, password_salt, password_hash, verified, created_at) VALUES (1, 'demo@example.org', "
      "'00', ?1, 1, 0)", {study_server::passwordHash("Secret#12", "00")});
  run("INSERT INTO enrolments (user_id, study_id, status, enrolled_at) VALUES (1, 1, 9, ?1)", {now});
  run("INSERT INTO records (user_id, kind, fields, created_at) VALUES (1, 'textNote', ?1, ?2)", {note.body.dump(), now});
  // What the server then kept of a call: the digest of its method, path and fields as one text.
  const std::string said = "POST\n" + note.path + "\n" + note.body.dump();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  ASSERT_EQ(EVP_Digest(said.data(), said.size(), digest, &length, EVP_sha256(), nullptr), 1);
  std::string fingerprint;
  for (unsigned int i = 0; i < length; ++i) {
    char pair[3];
    // Two digits per byte with a leading zero, so 0x0a becomes "0a" and not "a". The buffer holds
    // the two digits and the terminating zero; the 32 bytes of SHA-256 give 64 characters.
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    fingerprint += pair;
  }
  // The key is stored here as plain text, while call_keys holds digests, so the upgrade has to
  // convert it for the repeat to find it. The '{}' in made names no changed rows, and that is why
  // a correction under this key cannot be carried out.
  run("INSERT INTO request_keys (user_id, request_key, fingerprint, status, reply, content_type, made, created_at) "
      "VALUES (1, 'note-key', ?1, 200, ?2, 'application/json', '{}', ?3)", {fingerprint, reply, now});
  sqlite3_close(database);

  // The migrations left out above run when the server opens this folder. The sign-in follows
  // because no session was written into the old database, and the note's route needs one.
  restart();
  signIn();
  const auto again = send(note, "note-key");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
  EXPECT_EQ(again->body, reply);
  const Sent corrected{note.path, {{"title", "Itch"}, {"text", "Worse at night, better by day"}}};
  const auto refused = send(corrected, "note-key");
  EXPECT_EQ(refused->status, 409);
  EXPECT_THAT(refused->body, ::testing::HasSubstr("before the study's server was upgraded"));
  // Checked after both calls, so it covers the repeat, which must not add a second note, and the
  // refused correction, which must leave the first wording alone.
  EXPECT_EQ(stored("SELECT COUNT(*) || ' ' || json_extract(fields, '$.text') FROM records WHERE kind = 'textNote'"),
            "1 Worse at night");
}

// A replaced picture is held on disk only while a key may undo its replacement: a view's retakes
// are corrected over what they replaced and hold nothing, and a later edit of the account ends
// what the earlier edit's key could bring back.
TEST_F(RepeatRuleTest, AReplacedPictureIsFreedOnceNoKeyCanBringItBack) {
  signUp();
  answerEveryScreeningQuestion();
  // Reads the folder anew at each call, so the same lambda serves both counts. It counts what is
  // on disk whether or not a row names it.
  const auto files = [this] {
    return std::distance(fs::directory_iterator(folder / "files"), fs::directory_iterator{});
  };
  // Ten retakes, \x80 to \x89, each with different bytes so that none is a repeat of another.
  // Where char is signed the values are negative but still rise, and the mask with 0xff keeps the
  // key names at part-128 to part-137.
  for (char retake = '\x80'; retake < '\x8a'; ++retake) {
    const Sent part{"/api/images/save-part-image", {{"description", "Back"}, {"partImage", markedBase64(retake)}}};
    ASSERT_EQ(send(part, "part-" + std::to_string(retake & 0xff))->status, 200);
  }
  EXPECT_EQ(stored("SELECT COUNT(*) FROM held_files"), "0");
  // Ten uploads, one file: each retake must free the picture before it at once, since each has its
  // own key and nothing is held.
  EXPECT_EQ(files(), 1);

  // Three edits under the keys edit-144, edit-145 and edit-146. The second replaces \x90 and its
  // key holds that file; the third replaces \x91 and holds it in turn, which ends the second key's
  // claim and frees \x90.
  for (char photograph = '\x90'; photograph < '\x93'; ++photograph) {
    const Sent edit{"/api/users/editPatient/1", nullptr, profileForm("Dana", photographMarked(photograph))};
    ASSERT_EQ(send(edit, "edit-" + std::to_string(photograph & 0xff))->status, 200);
  }
  EXPECT_EQ(stored("SELECT COUNT(*) FROM held_files"), "1") << "only the latest edit may still bring its picture back";
  // The three are the last retake of the back, the current photograph \x92, and \x91, which the
  // latest edit's key may still bring back.
  EXPECT_EQ(files(), 3);
  expectNoOrphanFile();
}

// What a key keeps (its reply and the rows its call changed) counts toward the participant's
// bound: fewer notes fit under it sent with keys than without.
TEST_F(RepeatRuleTest, KeysCountTowardTheParticipantsStorageBound) {
  // Set before the lambda starts a server afresh, so that both runs work under the same bound of
  // 49,152 bytes.
  participantStorageBytes = 48 * 1024;
  // Starts over, saves the same note until one is refused, and returns how many were saved.
  // Beginning afresh matters: otherwise the notes of the plain run would already fill the bound
  // when the keyed run starts.
  const auto notesThatFit = [this](bool keyed) {
    startAfresh();
    signUp();
    enrol(false);
    // With 4,000 characters of text each, at most twelve notes fit under the bound by text alone
    // (48,000 of 49,152 bytes), so a run ends after a few calls.
    const Sent note{"/api/userTextDiary/saveUserTextDiary", {{"title", "Itch"}, {"text", std::string(4000, 'x')}}};
    // The limit of 100 only keeps the loop finite. If the bound were not applied at all, both runs
    // would return 100 and the comparison at the end would fail.
    for (int saved = 0; saved < 100; ++saved) {
      // Each keyed note has a new key. Under one key the identical notes would count as repeats,
      // be answered from the first, and never fill the bound.
      const auto reply = send(note, keyed ? "note-" + std::to_string(saved) : "");
      if (!reply || reply->status != 200) return saved;
    }
    return 100;
  };
  const int plain = notesThatFit(false);
  const int keyed = notesThatFit(true);
  // The lower limits leave room for what is stored around the text. Eight plain notes are 32,000
  // characters of the 49,152 bytes; four keyed ones are 16,000, so the keys may take a good share
  // of the bound but not nearly all of it.
  EXPECT_GE(plain, 8);
  EXPECT_LT(keyed, plain);
  EXPECT_GE(keyed, 4);
}

}  // namespace
}  // namespace study_server_test
