// What the study server keeps for a participant and how it answers what it cannot read.
#include <gtest/gtest.h>

#include "platform/security/base64.h"
#include "tests/server/study_server_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;

json taskNamed(const json& tasks, std::int64_t taskId) {
  for (const auto& task : tasks["list"]) {
    if (task["taskId"] == taskId) return task;
  }
  return nullptr;
}

class StudyServerStateTest : public StudyServerTest {
 protected:
  // One step of the first weekly survey of week one.
  json step(const std::string& forward, const std::string& answer = "") {
    return data("POST", "/api/qir/survey/answer-save", {{"surveyId", "101"}, {"forward", forward}, {"answer", answer}});
  }
};

TEST_F(StudyServerStateTest, SignUpNeedsTheCodePrintedOnTheConsoleAndSignInNeedsThePassword) {
  token = data("POST", "/api/qir/registerUser", {{"email", "kim@example.org"}, {"password", "secret-12"}})["authToken"];
  data("POST", "/api/otp/sendOtp?type=email");
  EXPECT_NE(console.find("Verification code for kim@example.org: 2468"), std::string::npos) << console;
  auto wrong = call("POST", "/api/otp/verifyOtp", {{"code", "1111"}});
  EXPECT_EQ(wrong->status, 400);
  EXPECT_EQ(json::parse(wrong->body)["error"]["message"], "The verification code is invalid or has expired");
  data("POST", "/api/otp/verifyOtp", {{"code", code}});
  EXPECT_EQ(call("POST", "/api/qir/registerUser", {{"email", "KIM@example.org"}, {"password", "secret-12"}})->status,
            409);

  token.clear();
  EXPECT_EQ(call("POST", "/api/qir/authenticate", {{"email", "kim@example.org"}, {"password", "secret-13"}})->status,
            401);
  signIn("kim@example.org");
  EXPECT_EQ(data("GET", "/api/study/fetchStudies")[0]["study"]["studyStatus"], "0");
  // The log names each call and never a password, a token or a body.
  for (const std::string& secret : {std::string("secret-12"), token, std::string("kim@example.org\"")}) {
    EXPECT_EQ(console.find(secret), std::string::npos) << secret;
  }
  EXPECT_NE(console.find("POST /api/qir/authenticate 401"), std::string::npos);
}

TEST_F(StudyServerStateTest, ApprovalComesAfterScreeningAndPhotographsOnceTheDelayHasPassed) {
  approvalDelaySeconds = 3600;
  restart();
  signUp();
  EXPECT_EQ(data("GET", "/api/patient/getPatientStudyStatus")["status"], "PENDING");
  for (int i = 0; i < 5; ++i) data("POST", "/api/answers/save", {{"forward", "TRUE"}, {"answer", "Yes"}});
  EXPECT_EQ(data("GET", "/api/study/fetchStudies")[0]["study"]["studyStatus"], "2");
  data("POST", "/api/images/save-part-image", {{"description", "Back"}, {"partImage", photoBase64()}});
  EXPECT_EQ(data("GET", "/api/study/fetchStudies")[0]["userImageCount"], 1);
  EXPECT_EQ(data("GET", "/api/patient/getPatientStudyStatus")["status"], "PENDING");

  approvalDelaySeconds = 0;
  restart();
  EXPECT_EQ(data("GET", "/api/patient/getPatientStudyStatus")["status"], "ENROLLED");
  EXPECT_EQ(data("GET", "/api/study/fetchStudies")[0]["study"]["studyStatus"], "3");
  EXPECT_TRUE(data("GET", "/api/qir/patient/task-list")["list"].empty()) << "no tasks before consent";
  data("POST", "/api/consent/saveUserConsent", {{"studyId", "1"}});
  EXPECT_EQ(data("GET", "/api/study/fetchStudies")[0]["study"]["studyStatus"], "9");
}

TEST_F(StudyServerStateTest, SurveyStepsKeepTheirAnswersAndCompletionFollowsThem) {
  signUp();
  enrol();
  const json tasks = data("GET", "/api/qir/patient/task-list");
  EXPECT_EQ(tasks["currentWeek"], 1);
  EXPECT_EQ(taskNamed(tasks, 101)["taskStatus"], "current");
  EXPECT_EQ(taskNamed(tasks, 101)["taskName"], "POEM");

  EXPECT_EQ(step("NONE")["surveyQuestion"]["indexValue"], 1);
  EXPECT_EQ(step("TRUE", "Better")["surveyQuestion"]["indexValue"], 2);
  const json back = step("FALSE");
  EXPECT_EQ(back["surveyQuestion"]["indexValue"], 1);
  EXPECT_EQ(back["surveyAnswer"]["answerChoice"], "Better");
  EXPECT_EQ(taskNamed(data("GET", "/api/qir/patient/task-list"), 101)["taskPercentage"], 12);

  json reply;
  for (int i = 0; i < 8; ++i) reply = step("TRUE", "answer " + std::to_string(i));
  EXPECT_TRUE(reply["isLastQuestion"].get<bool>());
  EXPECT_EQ(reply["totalQuestions"], 8);
  const json task = taskNamed(data("GET", "/api/qir/patient/task-list"), 101);
  EXPECT_EQ(task["taskStatus"], "completed");
  EXPECT_EQ(task["taskPercentage"], 100);
}

TEST_F(StudyServerStateTest, ARestartLosesNothingEntered) {
  signUp();
  enrol();
  step("TRUE", "Worse");
  const std::string photo = photoBase64();
  data("POST", "/api/suggestionTicket/saveSuggestionTicket", {{"title", "Camera"}, {"attachment", photo}});
  data("POST", "/api/patientMedication/savePatientMedication", {{"medicineName", "Demo study drug"}});

  restart();
  signIn();
  const json tickets = data("GET", "/api/suggestionTicket/getAllSuggestionTicket");
  ASSERT_EQ(tickets.size(), 1u);
  EXPECT_EQ(tickets[0]["title"], "Camera");
  auto picture = call("GET", "/api/suggestionTicket/getTicketAttachment?imagePath=" + tickets[0]["attachment"].get<std::string>());
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->body, platform::stringFromData(platform::base64Decode(photo).value()));
  EXPECT_EQ(data("GET", "/api/patientMedication/getPatientMedication")["current"][0]["medicineName"], "Demo study drug");
  EXPECT_EQ(step("FALSE")["surveyAnswer"]["answerChoice"], "Worse");
  EXPECT_EQ(data("GET", "/api/study/fetchStudies")[0]["study"]["studyStatus"], "9");
}

TEST_F(StudyServerStateTest, AMalformedRequestGetsA400WithItsReason) {
  signUp();
  struct Case {
    const char* path;
    const char* body;
    const char* reason;
  };
  const Case cases[] = {
      {"/api/userTextDiary/saveUserTextDiary", "{\"title\": ", "The request body is not valid JSON"},
      {"/api/userTextDiary/saveUserTextDiary", "42", "The request body must be a JSON object or list"},
      {"/api/appleHealth/saveAppleHeathAndSleepData", "[1, 2]", "Each day of the upload must be a JSON object"},
      {"/api/userTextDiary/saveUserTextDiary", "\xFF\xFE{}", "The request body is not valid JSON"},
      {"/api/userTextDiary/saveUserTextDiary?title=%FF%FE", "", "The request's query is not valid UTF-8"},
  };
  for (const Case& bad : cases) {
    httplib::Client client("127.0.0.1", server->port());
    auto result = client.Post(bad.path, {{"Authorization", "Bearer " + token}}, bad.body, "application/json");
    ASSERT_TRUE(result) << bad.body;
    EXPECT_EQ(result->status, 400) << bad.body;
    EXPECT_EQ(json::parse(result->body)["error"]["message"], bad.reason) << bad.body;
  }
  EXPECT_TRUE(data("GET", "/api/userTextDiary/getUserTextDiaries/1").empty()) << "nothing half-stored";
  EXPECT_EQ(call("GET", "/api/no/such/call")->status, 404);
}

}  // namespace
}  // namespace study_server_test
