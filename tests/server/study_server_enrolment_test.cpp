// What the study's back end decides at enrolment: the screening's outcome from the answers, and
// which consent form a participant signs from the date of birth.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "server/database.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

class EnrolmentOutcomeTest : public StudyServerTest {
 protected:
  // A screening step that answers the question on screen as the app does: with the id of the
  // choice that reads `choice`, or with a typed text when no choice reads so.
  nlohmann::json answer(const std::string& choice) {
    const nlohmann::json shown = data("POST", "/api/answers/save", {{"forward", "NONE"}, {"studyId", "1"}});
    std::string sent = choice;
    for (const auto& offered : shown["choices"]) {
      if (offered["choice"] == choice) sent = std::to_string(offered["id"].get<std::int64_t>());
    }
    return data("POST", "/api/answers/save",
                {{"forward", "TRUE"}, {"answer", sent}, {"answerDescription", choice}, {"studyId", "1"}});
  }
  std::string listedStatus() { return data("GET", "/api/study/fetchStudies")[0]["study"]["studyStatus"]; }
  std::string approval() { return data("GET", "/api/patient/getPatientStudyStatus")["status"]; }
  std::string consentType() { return data("GET", "/api/consent/getConsentForm")["consentType"]; }
};

TEST_F(EnrolmentOutcomeTest, NoDoctorsDiagnosisDisqualifiesAtOnceAndClosesTheScreening) {
  signUp();
  const nlohmann::json outcome = answer("No");
  EXPECT_TRUE(outcome["isDisqualified"].get<bool>());
  EXPECT_NE(outcome["message"], "") << "the app opens its outcome screen on a message";
  EXPECT_EQ(listedStatus(), "7");
  EXPECT_EQ(approval(), "DISQUALIFIED");

  // The outcome stands: going back and answering again changes nothing, and no consent is taken.
  data("POST", "/api/answers/save", {{"forward", "FALSE"}, {"studyId", "1"}});
  EXPECT_TRUE(answer("Yes")["isDisqualified"].get<bool>());
  study_server::Database database(folder / "study.sqlite3");
  EXPECT_EQ(study_server::textOf(database.query("SELECT answer FROM answers WHERE position = 0").at(0).at(0)), "10102");
  const auto consent = call("POST", "/api/consent/saveUserConsent", {{"patientSignature", photoBase64()}});
  ASSERT_TRUE(consent);
  EXPECT_EQ(consent->status, 400);
  EXPECT_EQ(listedStatus(), "7");
}

TEST_F(EnrolmentOutcomeTest, EczemaOfLessThanAYearIsTurnedDownByTheReviewAfterTheDelay) {
  approvalDelaySeconds = 3600;
  restart();
  signUp();
  nlohmann::json last;
  for (const char* given : {"Yes", "Less than a year", "Body", "A moisturiser", "A lot"}) last = answer(given);
  EXPECT_FALSE(last["isDisqualified"].get<bool>()) << "the review decides, not the screening";
  EXPECT_EQ(last["message"], "");
  EXPECT_EQ(approval(), "PENDING");

  approvalDelaySeconds = 0;
  restart();
  EXPECT_EQ(approval(), "NOT_ELIGIBLE");
  EXPECT_EQ(listedStatus(), "5");
}

// A screening handed in is the study team's to review: a step of its own that answers or goes
// back is refused with its reason and changes nothing, while one that only shows still answers.
TEST_F(EnrolmentOutcomeTest, AScreeningHandedInTakesNoFurtherAnswers) {
  approvalDelaySeconds = 3600;
  restart();
  signUp();
  for (const char* given : {"Yes", "1 to 5 years", "Body", "A moisturiser", "A lot"}) answer(given);
  ASSERT_EQ(listedStatus(), "2");
  study_server::Database database(folder / "study.sqlite3");
  const auto stored = [&] { return database.query("SELECT position, answer FROM answers ORDER BY position"); };
  const auto before = stored();
  for (const char* forward : {"TRUE", "FALSE"}) {
    const auto refused = call("POST", "/api/answers/save", {{"forward", forward}, {"answer", "10501"}, {"studyId", "1"}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 409) << forward;
    EXPECT_NE(refused->body.find("handed in already"), std::string::npos) << refused->body;
  }
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(listedStatus(), "2");
  EXPECT_EQ(data("POST", "/api/answers/save", {{"forward", "NONE"}, {"studyId", "1"}})["totalQuestions"], 5);
}

// "MM/dd/yyyy" of today `years` back, a day later when `dayLater`.
std::string birthDate(int years, bool dayLater) {
  const std::time_t now = std::time(nullptr) + (dayLater ? 24 * 60 * 60 : 0);
  std::tm day{};
  gmtime_r(&now, &day);
  char text[48];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", day.tm_mon + 1, day.tm_mday, day.tm_year + 1900 - years);
  return text;
}

TEST_F(EnrolmentOutcomeTest, TheConsentFormFollowsTheDateOfBirth) {
  const std::pair<std::string, const char*> participants[] = {
      {birthDate(18, false), "CONSENT_FORM"},
      {birthDate(18, true), "CONSENT_FORM_FOR_BELOW_18"}};
  int number = 0;
  for (const auto& [born, form] : participants) {
    SCOPED_TRACE(born);
    signUp("born" + std::to_string(++number) + "@example.org", "Secret#12", born);
    EXPECT_EQ(consentType(), form);
  }
}

TEST_F(EnrolmentOutcomeTest, AMinorEnrolsWithAParentsConsentAndThenTheirOwnAssent) {
  signUp("minor@example.org", "Secret#12", birthDate(15, false));
  for (const char* given : {"Yes", "1 to 5 years", "Body", "A moisturiser", "A lot"}) answer(given);
  EXPECT_EQ(approval(), "ENROLLED");
  EXPECT_EQ(consentType(), "CONSENT_FORM_FOR_BELOW_18");
  const std::string signature = photoBase64();
  data("POST", "/api/consent/saveUserConsent",
       {{"age", ""}, {"parentName", "Alex"}, {"patientName", "Sam"}, {"parentSignature", signature},
        {"patientSignature", ""}});
  EXPECT_EQ(listedStatus(), "3") << "a parent's consent alone does not enrol";
  EXPECT_EQ(consentType(), "ASSENT_FORM");
  data("POST", "/api/consent/saveUserConsent",
       {{"age", "15"}, {"parentName", ""}, {"patientName", "Sam"}, {"parentSignature", ""},
        {"patientSignature", signature}});
  EXPECT_EQ(listedStatus(), "9");

  study_server::Database database(folder / "study.sqlite3");
  const auto kept = database.query("SELECT fields FROM records WHERE kind = 'consent' ORDER BY id");
  ASSERT_EQ(kept.size(), 2u);
  const auto parent = nlohmann::json::parse(study_server::textOf(kept[0][0]));
  const auto assent = nlohmann::json::parse(study_server::textOf(kept[1][0]));
  EXPECT_EQ(parent.value("consentType", ""), "CONSENT_FORM_FOR_BELOW_18");
  EXPECT_EQ(parent.value("parentName", ""), "Alex");
  EXPECT_EQ(assent.value("consentType", ""), "ASSENT_FORM");
  EXPECT_EQ(assent.value("age", ""), "15");
  // Each signature is kept as the picture it is.
  for (const std::string& name : {parent.value("parentSignature", ""), assent.value("patientSignature", "")}) {
    EXPECT_TRUE(name.ends_with(".jpg")) << name;
    EXPECT_TRUE(std::filesystem::exists(folder / "files" / name)) << name;
  }
}

// S5 "Something else" with its text typed, then Previous: the text goes with the step back and
// is there when the participant comes forward again, so Submit is not left blank.
TEST_F(EnrolmentOutcomeTest, PreviousKeepsTheScreeningAnswerOnScreen) {
  signUp();
  for (const char* given : {"Yes", "1 to 5 years", "Body", "A moisturiser"}) answer(given);
  const nlohmann::json fifth = data("POST", "/api/answers/save", {{"forward", "NONE"}, {"studyId", "1"}});
  const std::string somethingElse = std::to_string(fifth["choices"][2]["id"].get<std::int64_t>());
  const nlohmann::json back = data(
      "POST", "/api/answers/save",
      {{"forward", "FALSE"}, {"answer", somethingElse}, {"answerDescription", "Only in winter"}, {"studyId", "1"}});
  EXPECT_EQ(back["screeningQuestions"]["indexValue"], 4);
  const nlohmann::json again = data("POST", "/api/answers/save",
                                    {{"forward", "TRUE"}, {"answer", "A moisturiser"},
                                     {"answerDescription", "A moisturiser"}, {"studyId", "1"}});
  EXPECT_EQ(again["screeningQuestions"]["indexValue"], 5);
  EXPECT_EQ(again["screeningAnswers"]["answerChoice"], somethingElse);
  EXPECT_EQ(again["screeningAnswers"]["answerDescription"], "Only in winter");
}

// Signatures as the consent pad sends them, by the form's kind.
nlohmann::json signedForm(const std::string& parentSignature, const std::string& patientSignature) {
  return {{"age", ""},          {"date", "03/04/26"}, {"parentName", "Alex"}, {"patientName", "Sam"},
          {"parentSignature", parentSignature}, {"patientSignature", patientSignature}};
}

TEST_F(EnrolmentOutcomeTest, AConsentIsTakenOnlyFromAnApprovedParticipantSignedOnTheirOwnForm) {
  approvalDelaySeconds = 3600;
  restart();
  signUp();
  const std::string signature = photoBase64();
  const auto refused = [this](const nlohmann::json& form) {
    const auto reply = call("POST", "/api/consent/saveUserConsent", form);
    EXPECT_TRUE(reply && reply->status == 400) << (reply ? reply->body : "no reply");
    return reply ? nlohmann::json::parse(reply->body, nullptr, false)["error"].value("message", "") : "";
  };
  EXPECT_EQ(refused(signedForm("", signature)),
            "Your consent can be given once the study team has approved your screening");
  EXPECT_EQ(refused(nlohmann::json{{"studyId", "1"}}),
            "Your consent can be given once the study team has approved your screening");
  for (const char* given : {"Yes", "1 to 5 years", "Body", "A moisturiser", "A lot"}) answer(given);
  refused(signedForm("", signature));
  EXPECT_EQ(listedStatus(), "2") << "waiting for the review";

  approvalDelaySeconds = 0;
  restart();
  EXPECT_EQ(refused(signedForm("", "")), "Signature is mandatory for the submission of consent");
  EXPECT_EQ(refused(signedForm(signature, "")), "Signature is mandatory for the submission of consent")
      << "an adult signs their own consent";
  EXPECT_EQ(refused(signedForm("", "bm90IGEgcGljdHVyZQ==")), "Signature is mandatory for the submission of consent");
  EXPECT_EQ(listedStatus(), "3");
  study_server::Database database(folder / "study.sqlite3");
  EXPECT_TRUE(database.query("SELECT 1 FROM records WHERE kind = 'consent'").empty());

  data("POST", "/api/consent/saveUserConsent", signedForm("", signature));
  EXPECT_EQ(listedStatus(), "9");
  // Sent again after its reply was lost: answered as saved, kept once.
  data("POST", "/api/consent/saveUserConsent", signedForm("", signature));
  EXPECT_EQ(database.query("SELECT 1 FROM records WHERE kind = 'consent'").size(), 1u);
}

// After the parent's consent, Back from the assent's description to the parent's form, still
// signed, and Submit: the parent's form is not the participant's assent.
TEST_F(EnrolmentOutcomeTest, AMinorIsEnrolledOnlyByTheirOwnAssent) {
  signUp("minor@example.org", "Secret#12", birthDate(15, false));
  for (const char* given : {"Yes", "1 to 5 years", "Body", "A moisturiser", "A lot"}) answer(given);
  const std::string signature = photoBase64();
  const auto status = [this](const nlohmann::json& form) {
    const auto reply = call("POST", "/api/consent/saveUserConsent", form);
    return reply ? reply->status : 0;
  };
  EXPECT_EQ(status(signedForm("", signature)), 400) << "the parent signs first";
  EXPECT_EQ(status(signedForm(signature, "")), 200);
  const auto again = call("POST", "/api/consent/saveUserConsent", signedForm(signature, ""));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 400);
  EXPECT_EQ(nlohmann::json::parse(again->body)["error"]["message"],
            "The parent's consent is saved. The assent needs the participant's own signature.");
  EXPECT_EQ(listedStatus(), "3");
  EXPECT_EQ(consentType(), "ASSENT_FORM");
  study_server::Database database(folder / "study.sqlite3");
  EXPECT_EQ(database.query("SELECT 1 FROM records WHERE kind = 'consent'").size(), 1u);

  EXPECT_EQ(status(signedForm("", signature)), 200);
  EXPECT_EQ(listedStatus(), "9");
}

}  // namespace
}  // namespace study_server_test
