// What the study server keeps for a participant and how it answers what it cannot read.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "platform/graphics/image.h"
#include "platform/media/aac_file.h"
#include "platform/media/camera_feed.h"
#include "platform/security/base64.h"
#include "server/database.h"
#include "server/demo_study.h"
#include "server/migrations.h"
#include "server/passwords.h"
#include "tests/server/study_server_fixture.h"
#include "tests/support/photograph_view_titles.h"

namespace study_server_test {
namespace {

using nlohmann::json;

// A medicine as the add-medicine form sends it, every entry filled.
json medicineForm(const json& name) {
  return {{"medicineName", name},  {"dosage", "Thin layer"},        {"totalDuration", "2 weeks"},
          {"dateAdministered", "2026-12-01T09:00:00.000-0800"},    {"affectedAreaName", "Arms"},
          {"description", "None"}, {"durationLeft", ""},            {"patientId", "1"}};
}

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
  // An answer to each question of the POEM and of the itch survey, as the app sends them: a
  // choice's id, the ticked ids, a number or words.
  static inline const std::vector<std::string> poemAnswers = {"20101", "20202", "20301,20302", "4",
                                                              "5",     "20603", "3",           "Less dry"};
  static inline const std::vector<std::string> itchAnswers = {"3", "30204", "Wool", "2", "Worse at night"};
};

TEST_F(StudyServerStateTest, SignUpNeedsTheCodePrintedOnTheConsoleAndSignInNeedsThePassword) {
  token = data("POST", "/api/qir/registerUser", {{"email", "kim@example.org"}, {"password", "Secret#12"}, {"dateOfBirth", "02/28/1990"}})["authToken"];
  data("POST", "/api/otp/sendOtp?type=email");
  EXPECT_NE(console.find("Verification code for kim@example.org: 2468"), std::string::npos) << console;
  auto wrong = call("POST", "/api/otp/verifyOtp", {{"code", "1111"}});
  EXPECT_EQ(wrong->status, 400);
  EXPECT_EQ(json::parse(wrong->body)["error"]["message"], "The verification code is invalid or has expired");
  data("POST", "/api/otp/verifyOtp", {{"code", code}});
  EXPECT_EQ(call("POST", "/api/qir/registerUser", {{"email", "KIM@example.org"}, {"password", "Secret#12"}})->status,
            409);

  token.clear();
  EXPECT_EQ(call("POST", "/api/qir/authenticate", {{"email", "kim@example.org"}, {"password", "Secret#13"}})->status,
            401);
  signIn("kim@example.org");
  EXPECT_EQ(data("GET", "/api/study/fetchStudies")[0]["study"]["studyStatus"], "0");
  // The log names each call and never a password, a token or a body.
  for (const std::string& secret : {std::string("Secret#12"), token, std::string("kim@example.org\"")}) {
    EXPECT_EQ(console.find(secret), std::string::npos) << secret;
  }
  EXPECT_NE(console.find("POST /api/qir/authenticate 401"), std::string::npos);
}

TEST_F(StudyServerStateTest, ApprovalComesAfterScreeningAndPhotographsOnceTheDelayHasPassed) {
  approvalDelaySeconds = 3600;
  restart();
  signUp();
  EXPECT_EQ(data("GET", "/api/patient/getPatientStudyStatus")["status"], "PENDING");
  json last;
  for (const char* answer : screeningAnswers) {
    last = data("POST", "/api/answers/save", {{"forward", "TRUE"}, {"answer", answer}});
  }
  // A message would make the app's outcome screen a dead end instead of offering the photographs.
  EXPECT_EQ(last["message"], "");
  EXPECT_EQ(data("GET", "/api/study/fetchStudies")[0]["study"]["studyStatus"], "2");
  data("POST", "/api/images/save-part-image", {{"description", "Back"}, {"partImage", photoBase64()}});
  EXPECT_EQ(data("GET", "/api/study/fetchStudies")[0]["userImageCount"], 1);
  EXPECT_EQ(data("GET", "/api/patient/getPatientStudyStatus")["status"], "PENDING");

  approvalDelaySeconds = 0;
  restart();
  EXPECT_EQ(data("GET", "/api/patient/getPatientStudyStatus")["status"], "ENROLLED");
  EXPECT_EQ(data("GET", "/api/study/fetchStudies")[0]["study"]["studyStatus"], "3");
  EXPECT_TRUE(data("GET", "/api/qir/patient/task-list")["list"].empty()) << "no tasks before consent";
  data("POST", "/api/consent/saveUserConsent", {{"patientSignature", photoBase64()}});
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
  EXPECT_EQ(step("TRUE", "20101")["surveyQuestion"]["indexValue"], 2);
  const json back = step("FALSE");
  EXPECT_EQ(back["surveyQuestion"]["indexValue"], 1);
  EXPECT_EQ(back["surveyAnswer"]["answerChoice"], "20101");
  EXPECT_EQ(taskNamed(data("GET", "/api/qir/patient/task-list"), 101)["taskPercentage"], 12);

  json reply;
  for (const std::string& answer : poemAnswers) reply = step("TRUE", answer);
  EXPECT_TRUE(reply["isLastQuestion"].get<bool>());
  EXPECT_EQ(reply["totalQuestions"], 8);
  const json task = taskNamed(data("GET", "/api/qir/patient/task-list"), 101);
  EXPECT_EQ(task["taskStatus"], "completed");
  EXPECT_EQ(task["taskPercentage"], 100);
}

// The token of a sign-in opens the verification calls only; once the code is accepted it opens
// everything and ends the participant's older sessions. Sign-out and a long idle time end it.
TEST_F(StudyServerStateTest, ASessionOpensEveryCallOnlyOnceItsCodeIsAcceptedAndEndsAtSignOutOrWhenIdle) {
  const auto status = [this](const std::string& session) {
    token = session;
    return call("GET", "/api/study/fetchStudies")->status;
  };
  const json account{{"email", "lee@example.org"}, {"password", "Secret#12"}, {"dateOfBirth", "02/28/1990"}};
  const std::string signedUp = data("POST", "/api/qir/registerUser", account)["authToken"];
  EXPECT_EQ(status(signedUp), 403);
  token = signedUp;
  EXPECT_EQ(json::parse(call("GET", "/api/study/fetchStudies")->body)["error"]["message"],
            "Please enter the verification code we sent you");
  EXPECT_EQ(call("POST", "/api/otp/verifyOtp", {{"code", code}})->status, 400) << "no code sent yet";
  data("POST", "/api/otp/sendOtp?type=email");
  data("POST", "/api/otp/verifyOtp", {{"code", code}});
  EXPECT_EQ(status(signedUp), 200);

  token.clear();
  const std::string later = data("POST", "/api/qir/authenticate", account)["authToken"];
  EXPECT_EQ(status(later), 403);
  EXPECT_EQ(status(signedUp), 200) << "a password alone ends no session";
  token = later;
  data("POST", "/api/otp/sendOtp?type=email");
  data("POST", "/api/otp/verifyOtp", {{"code", code}});
  EXPECT_EQ(status(later), 200);
  EXPECT_EQ(status(signedUp), 401) << "the new sign-in ended the older session";
  const auto refusal = [this](const std::string& session) {
    token = session;
    return json::parse(call("GET", "/api/study/fetchStudies")->body)["error"]["message"].get<std::string>();
  };
  EXPECT_EQ(refusal(signedUp),
            "Your account was signed in on another phone, so this session has ended. Please log in again.");

  token = later;
  data("POST", "/api/logout");
  EXPECT_EQ(status(later), 401);
  EXPECT_EQ(refusal(later), "Your session has expired. Please log in again.") << "signed out, not ended elsewhere";

  signIn("lee@example.org");
  const std::string idle = token;
  EXPECT_EQ(status(idle), 200);
  study_server::Database(folder / "study.sqlite3")
      .run("UPDATE sessions SET last_used_at = last_used_at - ?1", {std::int64_t{30 * 24 * 60 * 60 + 60}});
  EXPECT_EQ(status(idle), 401) << "idle for longer than 30 days";
}

TEST_F(StudyServerStateTest, TheMedicineTheMedicationQuestionnaireNamesJoinsTheCurrentMedicines) {
  signUp();
  enrol();
  const auto medicationStep = [this](const std::string& forward, const std::string& answer,
                                     const std::string& description) {
    return data("POST", "/api/qir/medication/save",
                {{"taskId", "104"}, {"forward", forward}, {"answer", answer}, {"answerDescription", description}});
  };
  EXPECT_EQ(medicationStep("NONE", "", "")["medicationQuestions"]["questionType"], "DICHOTOMOUS");
  medicationStep("TRUE", "40101", "Yes");
  EXPECT_TRUE(data("GET", "/api/patientMedication/getPatientMedication")["current"].empty())
      << "nothing before the questionnaire ends";
  medicationStep("TRUE", "2", "Demo mild steroid cream");
  medicationStep("TRUE", "40302", "I am not sure");
  EXPECT_EQ(medicationStep("TRUE", "40401", "Every day")["message"], "Thank you, your answers are saved");

  const json current = data("GET", "/api/patientMedication/getPatientMedication")["current"];
  ASSERT_EQ(current.size(), 1u);
  EXPECT_EQ(current[0]["medicineName"], "Demo mild steroid cream");
  EXPECT_EQ(current[0]["dosage"], "I am not sure");
  EXPECT_EQ(current[0]["frequency"], "Every day");
  const json tasks = data("GET", "/api/qir/patient/task-list");
  EXPECT_EQ(taskNamed(tasks, 104)["taskName"], "Medication usage");
  EXPECT_EQ(taskNamed(tasks, 104)["taskStatus"], "completed");
}

TEST_F(StudyServerStateTest, TheDrugLogSchedulesAWeeklyDoseAndKeepsTheDayAndTimePicked) {
  signUp();
  enrol();
  const json before = data("GET", "/api/studyDrugLog/getStudyDrugLogByPatientId?patientId=1");
  ASSERT_EQ(before.size(), 4u);
  EXPECT_EQ(before[1]["comments"], "Week 2 dose");
  EXPECT_EQ(before[1]["startDate"].get<std::int64_t>() - before[0]["startDate"].get<std::int64_t>(),
            7 * 24 * 60 * 60 * 1000LL);
  EXPECT_GT(before[0]["startDate"].get<std::int64_t>(), 0) << "not the first of January 1970";

  data("POST", "/api/studyDrugLog/updateStudyDrugLog",
       {{"drugLogId", "2"}, {"initiatedDate", "1700000000000"}, {"initiatedTime", "1700003600000"},
        {"location", "Home"}, {"comments", "Evening dose"}});
  const json after = data("GET", "/api/studyDrugLog/getStudyDrugLogByPatientId?patientId=1");
  EXPECT_EQ(after[1]["initiatedDate"], 1700000000000LL);
  EXPECT_EQ(after[1]["initiatedTime"], 1700003600000LL);
  EXPECT_EQ(after[1]["comments"], "Evening dose");
  EXPECT_EQ(after[1]["location"], "Home");
  EXPECT_EQ(after[0]["initiatedDate"], 0) << "the other weeks stay unrecorded";

  // Its day corrected: the entry's one dose takes the new day in place of the old.
  data("POST", "/api/studyDrugLog/updateStudyDrugLog",
       {{"drugLogId", "2"}, {"initiatedDate", "1699900000000"}, {"initiatedTime", "1699903600000"},
        {"location", "Home"}, {"comments", "Evening dose"}});
  EXPECT_EQ(data("GET", "/api/studyDrugLog/getStudyDrugLogByPatientId?patientId=1")[1]["initiatedDate"],
            1699900000000LL);
  EXPECT_EQ(server->state().database().query("SELECT id FROM records WHERE kind = 'drugLog'").size(), 1u);
}

TEST_F(StudyServerStateTest, AGuidedPhotographJoinsItsSectionInTheHubAndItsMonthInTheGallery) {
  signUp();
  enrol();
  const std::string photo = photoBase64();
  data("POST", "/api/qir/surveyImage/save-survey-image",
       {{"title", "Back of your body"}, {"description", "Back of your body"}, {"id", ""}, {"partImage", photo}});

  const json hub = data("POST", "/api/qir/surveyImage/getAllImages?studyId=1");
  ASSERT_EQ(hub["fullBody"]["backOfYourBody"].size(), 1u);
  const json stored = hub["fullBody"]["backOfYourBody"][0];
  EXPECT_TRUE(hub["optional"].empty());
  EXPECT_EQ(data("GET", "/api/affectedAreaImage/getImageMonthsAndStatusForQir?studyId=1"),
            (json{{"1", "Completed"}}));
  // The gallery asks for a month by its key plus one.
  const json month = data("GET", "/api/affectedAreaImage/getImagesByMonthForQirStudy?studyId=1&month=2");
  ASSERT_EQ(month["FullBody"]["backOfYourBody"].size(), 1u);
  EXPECT_EQ(month["FullBody"]["backOfYourBody"][0]["filename"], stored["filename"]);
  EXPECT_TRUE(month["additionalImages"]["additionalImages"].empty());

  const std::string path = stored["imageUrl"].get<std::string>() + "/" + stored["filename"][0].get<std::string>();
  // The app asks for the picture with GET, though the call is a POST in its catalogue.
  for (const char* method : {"GET", "POST"}) {
    auto picture = call(method, "/api/kestrin/surveyImages/getImage?imagePath=" + path);
    ASSERT_TRUE(picture) << method;
    EXPECT_EQ(picture->status, 200) << method;
    EXPECT_EQ(picture->body, platform::stringFromData(platform::base64Decode(photo).value())) << method;
  }
}

class StudyServerPhotographTest : public StudyServerStateTest {
 protected:
  // The server read again with the participant's enrolment `days` earlier, as if the weeks had
  // passed.
  void moveEnrolmentBack(int days) {
    server.reset();
    {
      study_server::Database database(folder / "study.sqlite3");
      database.run("UPDATE enrolments SET enrolled_at = enrolled_at - ?1", {std::int64_t{days} * 24 * 60 * 60});
    }
    restart();
  }
  json save(const std::string& title, const std::string& previous = "", const std::string& path = "qir/surveyImage") {
    json body{{"title", title}, {"description", title}, {"id", ""}, {"partImage", photoBase64()}};
    if (!previous.empty()) body["prevFileName"] = previous;
    const std::string endpoint = path == "flareTask" ? "/api/flareTask/save-flare-image"
                                                     : "/api/qir/surveyImage/save-survey-image";
    return data("POST", endpoint, body);
  }
  json hub(const std::string& endpoint = "/api/qir/surveyImage/getAllImages?studyId=1") {
    return data("POST", endpoint);
  }
  static std::string fileOf(const json& list) { return list.at(0).at("filename").at(0).get<std::string>(); }
  // A folder as a server kept it while the special area was one place, holding the participant
  // "demo@example.org" and `then` run on it, then the server started on it anew and signed in.
  void leaveAsBeforeTheSpecialAreaSides(const std::string& then) {
    server.reset();
    for (const char* name : {"study.sqlite3", "study.sqlite3-wal", "study.sqlite3-shm"}) std::filesystem::remove(folder / name);
    {
      sqlite3* database = nullptr;
      ASSERT_EQ(sqlite3_open((folder / "study.sqlite3").c_str(), &database), SQLITE_OK);
      const auto& migrations = study_server::migrations();
      std::size_t before = 0;
      while (before < migrations.size() && migrations[before].find("Special Areas of Interest (back)") == std::string_view::npos) {
        ASSERT_EQ(sqlite3_exec(database, std::string(migrations[before++]).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
      }
      ASSERT_LT(before, migrations.size());
      const std::string old = "PRAGMA user_version=" + std::to_string(before) +
                              "; INSERT INTO users (id, email, password_salt, password_hash, verified, created_at) VALUES "
                              "(1, 'demo@example.org', '00', '" + study_server::passwordHash("Secret#12", "00") +
                              "', 1, 0); INSERT INTO enrolments (user_id, study_id, status, screened_at) VALUES "
                              "(1, 1, 2, 0); " + then;
      EXPECT_EQ(sqlite3_exec(database, old.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(database);
      sqlite3_close(database);
    }
    restart();
    signIn();
  }
  // The screening photographs' captions as the review lists them, by stored name.
  std::map<std::string, std::string> reviewedCaptions() {
    const json images = data("POST", "/api/study/reviewStudy", {{"studyId", "1"}, {"type", "screening"}}).back()["studyImages"][0];
    std::map<std::string, std::string> byName;
    for (std::size_t i = 0; i < images["filename"].size(); ++i) byName[images["filename"][i]] = images["fileDescription"][i];
    return byName;
  }
};

// A screening picture of the special area as that server kept it: its file, under the area's
// name, and its record with the words its call sent.
std::string keptSpecialAreaPicture(const std::string& name, const json& sent) {
  json fields = sent;
  fields["partImage"] = name;
  return "INSERT INTO files (user_id, kind, stored_name, description, created_at) VALUES (1, 'partImage', '" + name +
         "', 'Special Areas of Interest', 0); INSERT INTO records (user_id, kind, fields, created_at) VALUES "
         "(1, 'partImage', '" + fields.dump() + "', 0);";
}

// Twenty photographs and the head-area estimate after them are the task's 21 steps: the last
// photograph leaves it open, the estimate ends it.
TEST_F(StudyServerPhotographTest, ThePhotographTaskIsDoneWithItsEstimateAndTheNextWeekStartsEmpty) {
  signUp();
  enrol();
  const auto photographs = [this] { return taskNamed(data("GET", "/api/qir/patient/task-list"), 103); };
  EXPECT_EQ(photographs()["taskPercentage"], 0);
  const auto& sections = testing_support::photographViewTitles;
  for (std::size_t section = 0; section < sections.size(); ++section) {
    for (const auto& title : sections[section]) save(title);
    if (section == 0) {
      EXPECT_EQ(photographs()["taskPercentage"], 19);
    }
  }
  EXPECT_EQ(photographs()["taskStatus"], "current");
  EXPECT_EQ(photographs()["taskPercentage"], 95);
  EXPECT_FALSE(hub().contains("estimation"));
  data("POST", "/api/patientSelfEstimation/savePatientSelfEstimation",
       {{"estimationId", ""}, {"rangeMaxVal", "3"}, {"studyId", "1"}});
  EXPECT_EQ(photographs()["taskStatus"], "completed");
  EXPECT_EQ(photographs()["taskPercentage"], 100);
  EXPECT_EQ(hub()["estimation"]["rangeMaxVal"], "3");
  // The flare task keeps its own photographs.
  EXPECT_TRUE(hub("/api/flareTask/getAllImages?studyId=1")["fullBody"].empty());

  moveEnrolmentBack(7);
  const json week2 = data("GET", "/api/qir/patient/task-list");
  EXPECT_EQ(taskNamed(week2, 203)["taskStatus"], "current");
  EXPECT_EQ(taskNamed(week2, 203)["taskPercentage"], 0);
  EXPECT_EQ(taskNamed(week2, 103)["taskStatus"], "completed");
  const json next = hub();
  for (const char* section : {"fullBody", "upperBody", "lowerBody", "headAndNeck", "standardizedCloseUp"}) {
    EXPECT_TRUE(next[section].empty()) << section;
  }
  EXPECT_FALSE(next.contains("estimation"));
}

TEST_F(StudyServerPhotographTest, AFlarePhotographIsFiledUnderTheFlareTaskAndReplacedThere) {
  signUp();
  enrol();
  save("Left side of your body", "", "flareTask");
  const json flare = hub("/api/flareTask/getAllImages?studyId=1");
  ASSERT_EQ(flare["fullBody"]["leftSideOfYourBody"].size(), 1u);
  EXPECT_TRUE(hub()["fullBody"].empty());
  save("Left side of your body", fileOf(flare["fullBody"]["leftSideOfYourBody"]), "flareTask");
  const json after = hub("/api/flareTask/getAllImages?studyId=1");
  ASSERT_EQ(after["fullBody"]["leftSideOfYourBody"].size(), 1u);
  EXPECT_NE(fileOf(after["fullBody"]["leftSideOfYourBody"]), fileOf(flare["fullBody"]["leftSideOfYourBody"]));
  EXPECT_EQ(taskNamed(json{{"list", data("GET", "/api/flareTask/task-list")}}, 152)["taskPercentage"], 4);
}

// For the day two weeks are open, the older week's photograph task stays the one in progress
// until it is done: its photographs are shown and new ones filed there.
TEST_F(StudyServerPhotographTest, WhileTwoWeeksAreOpenTheOlderPhotographTaskIsFinishedFirst) {
  signUp();
  enrol();
  save("Front of your body");
  const std::int64_t now = std::time(nullptr);
  const int daysBack = now % (24 * 60 * 60) < 12 * 60 * 60 ? 7 : 6;
  {
    std::lock_guard guard(server->state().lock());
    server->state().database().run("UPDATE enrolments SET enrolled_at = ?1",
                                   {now - now % (24 * 60 * 60) - daysBack * 24 * 60 * 60 + 60});
  }
  const json tasks = data("GET", "/api/qir/patient/task-list");
  ASSERT_EQ(taskNamed(tasks, 103)["taskStatus"], "current");
  ASSERT_EQ(taskNamed(tasks, 203)["taskStatus"], "current");
  save("Back of your body");
  const json shown = hub();
  EXPECT_EQ(shown["fullBody"]["frontOfYourBody"].size(), 1u);
  EXPECT_EQ(shown["fullBody"]["backOfYourBody"].size(), 1u);
  EXPECT_EQ(taskNamed(data("GET", "/api/qir/patient/task-list"), 103)["taskPercentage"], 9);
  EXPECT_EQ(taskNamed(data("GET", "/api/qir/patient/task-list"), 203)["taskPercentage"], 0);
}

// The estimate after a flare task's close-ups ends the flare task, not the week's; a healthy
// control, asked for four sections and no estimate, is done with the sixteenth photograph.
TEST_F(StudyServerPhotographTest, TheEstimateEndsTheTaskWaitingForItAndAHealthyControlNeedsNone) {
  signUp();
  enrol();
  const auto flareTask = [this] { return taskNamed(json{{"list", data("GET", "/api/flareTask/task-list")}}, 152); };
  save("Front of your body");
  for (const auto& section : testing_support::photographViewTitles) {
    for (const auto& title : section) save(title, "", "flareTask");
  }
  EXPECT_EQ(flareTask()["taskPercentage"], 95);
  data("POST", "/api/patientSelfEstimation/savePatientSelfEstimation",
       {{"estimationId", ""}, {"rangeMaxVal", "4"}, {"studyId", "1"}});
  EXPECT_EQ(flareTask()["taskStatus"], "completed");
  EXPECT_EQ(hub("/api/flareTask/getAllImages?studyId=1")["estimation"]["rangeMaxVal"], "4");
  EXPECT_FALSE(hub().contains("estimation"));
  EXPECT_EQ(taskNamed(data("GET", "/api/qir/patient/task-list"), 103)["taskPercentage"], 4);

  {
    std::lock_guard guard(server->state().lock());
    server->state().database().run("UPDATE users SET health_conditions = 'HEALTHY_CONTROL'");
  }
  for (std::size_t section = 0; section < 4; ++section) {
    for (const auto& title : testing_support::photographViewTitles[section]) save(title);
  }
  EXPECT_EQ(taskNamed(data("GET", "/api/qir/patient/task-list"), 103)["taskStatus"], "completed");
}

// A second estimate names the one it corrects: that estimate changes in place, on its own task,
// and no other task gains one. An id that names no estimate of this participant changes nothing.
TEST_F(StudyServerPhotographTest, ASecondEstimateCorrectsTheEstimateItNamesOnItsTask) {
  signUp();
  enrol();
  const auto flareTask = [this] { return taskNamed(json{{"list", data("GET", "/api/flareTask/task-list")}}, 152); };
  const auto weeklyTask = [this] { return taskNamed(data("GET", "/api/qir/patient/task-list"), 103); };
  const auto estimate = [this](const std::string& id, const std::string& value) {
    return call("POST", "/api/patientSelfEstimation/savePatientSelfEstimation",
                {{"estimationId", id}, {"rangeMaxVal", value}, {"studyId", "1"}});
  };
  const auto estimates = [this] {
    std::lock_guard guard(server->state().lock());
    return server->state().database().query("SELECT COUNT(*) FROM records WHERE kind = 'estimation'").at(0).at(0);
  };
  EXPECT_EQ(estimate("", "1")->status, 409) << "no task has its photographs yet";
  for (const auto& section : testing_support::photographViewTitles) {
    for (const auto& title : section) save(title, "", "flareTask");
  }
  ASSERT_EQ(estimate("", "4")->status, 200);
  const std::string flareEstimate = hub("/api/flareTask/getAllImages?studyId=1")["estimation"]["selfEstimationId"];

  const auto corrected = estimate(flareEstimate, "7");
  ASSERT_EQ(corrected->status, 200) << corrected->body;
  EXPECT_EQ(json::parse(corrected->body)["data"]["selfEstimationId"], std::stoll(flareEstimate));
  EXPECT_EQ(hub("/api/flareTask/getAllImages?studyId=1")["estimation"]["rangeMaxVal"], "7");
  EXPECT_EQ(flareTask()["taskStatus"], "completed");
  EXPECT_FALSE(hub().contains("estimation")) << "the week's task gained none";
  EXPECT_EQ(estimates(), study_server::Value(std::int64_t{1}));

  struct Refused {
    const char* id;
    int status;
  };
  for (const Refused& refused : {Refused{"12345", 404}, Refused{"seven", 400}, Refused{"-1", 400}}) {
    const auto reply = estimate(refused.id, "2");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, refused.status) << refused.id;
    EXPECT_FALSE(json::parse(reply->body)["error"]["message"].get<std::string>().empty());
  }
  EXPECT_EQ(hub("/api/flareTask/getAllImages?studyId=1")["estimation"]["rangeMaxVal"], "7");
  EXPECT_EQ(estimates(), study_server::Value(std::int64_t{1}));

  // The week's twenty photographs leave its task short of 100 until its own estimate comes.
  for (const auto& section : testing_support::photographViewTitles) {
    for (const auto& title : section) save(title);
  }
  EXPECT_EQ(weeklyTask()["taskPercentage"], 95);
  ASSERT_EQ(estimate("", "3")->status, 200);
  EXPECT_EQ(weeklyTask()["taskStatus"], "completed");
  EXPECT_EQ(hub()["estimation"]["rangeMaxVal"], "3");
  EXPECT_EQ(hub("/api/flareTask/getAllImages?studyId=1")["estimation"]["rangeMaxVal"], "7");
}

// With the weekly and the flare task both waiting, an estimate is filed on the task the phone tells
// in its header; a named task must be the participant's in progress with its photographs stored,
// and an estimate corrected on it must be its own.
TEST_F(StudyServerPhotographTest, AnEstimateIsFiledOnTheTaskItNames) {
  signUp();
  enrol();
  const auto estimate = [this](const std::string& taskId, const std::string& value, const std::string& id = "") {
    const json body{{"estimationId", id}, {"rangeMaxVal", value}, {"studyId", "1"}};
    httplib::Headers told;
    if (!taskId.empty()) told.emplace(study_server::taskIdHeader, taskId);
    const auto reply = call("POST", "/api/patientSelfEstimation/savePatientSelfEstimation", body, told);
    const json parsed = reply ? json::parse(reply->body, nullptr, false) : json();
    return std::make_pair(reply ? reply->status : 0,
                          reply && reply->status == 200 ? parsed["data"] : parsed["error"]["message"]);
  };
  const auto estimates = [this] {
    std::lock_guard guard(server->state().lock());
    return server->state().database().query("SELECT COUNT(*) FROM records WHERE kind = 'estimation'").at(0).at(0);
  };
  const std::string flareHub = "/api/flareTask/getAllImages?studyId=1";
  // The week's task photographed first, the flare one last.
  for (const auto& section : testing_support::photographViewTitles) {
    for (const auto& title : section) save(title);
  }
  EXPECT_EQ(estimate("152", "1").first, 409) << "the flare task has no photographs yet";
  for (const auto& section : testing_support::photographViewTitles) {
    for (const auto& title : section) save(title, "", "flareTask");
  }
  const struct {
    const char* taskId;
    int status;
  } refused[] = {{"999", 404}, {"203", 404}, {"-103", 400}, {"weekly", 400}};
  for (const auto& named : refused) {
    const auto [status, reason] = estimate(named.taskId, "2");
    EXPECT_EQ(status, named.status) << named.taskId;
    EXPECT_FALSE(reason.get<std::string>().empty()) << named.taskId;
  }
  EXPECT_EQ(estimates(), study_server::Value(std::int64_t{0}));

  ASSERT_EQ(estimate("103", "3").first, 200);
  EXPECT_EQ(hub()["estimation"]["rangeMaxVal"], "3");
  EXPECT_FALSE(hub(flareHub).contains("estimation")) << "the flare task, photographed last, gained none";
  ASSERT_EQ(estimate("152", "6").first, 200);
  EXPECT_EQ(hub(flareHub)["estimation"]["rangeMaxVal"], "6");
  EXPECT_EQ(hub()["estimation"]["rangeMaxVal"], "3");

  // The week's estimate corrected on the flare task is refused; named on its own, or given again
  // on its task, it is corrected in place.
  const std::string weekly = hub()["estimation"]["selfEstimationId"];
  EXPECT_EQ(estimate("152", "8", weekly).first, 409);
  ASSERT_EQ(estimate("103", "4", weekly).first, 200);
  ASSERT_EQ(estimate("103", "5").first, 200);
  EXPECT_EQ(hub()["estimation"]["rangeMaxVal"], "5");
  EXPECT_EQ(hub(flareHub)["estimation"]["rangeMaxVal"], "6");
  EXPECT_EQ(estimates(), study_server::Value(std::int64_t{2}));
}

// An estimate that names no task (a phone that knows no such header; a task in its body is no
// name) follows the photographs the participant is taking: the task whose photographs the phone
// read or sent last, given or corrected there. Before any photographs it is refused in words.
TEST_F(StudyServerPhotographTest, AnEstimateWithoutItsTaskFollowsThePhotographsTheParticipantIsTaking) {
  signUp();
  enrol();
  const auto estimate = [this](const std::string& value, json extra = json::object()) {
    json body{{"estimationId", ""}, {"rangeMaxVal", value}, {"studyId", "1"}};
    body.update(extra);
    const auto reply = call("POST", "/api/patientSelfEstimation/savePatientSelfEstimation", body);
    return reply ? reply->status : 0;
  };
  const auto kept = [this](const char* taskId) {
    std::lock_guard guard(server->state().lock());
    const auto rows = server->state().database().query(
        "SELECT json_extract(fields, '$.rangeMaxVal') FROM records WHERE kind = 'estimation' AND "
        "json_extract(fields, '$.taskId') = ?1",
        {std::string(taskId)});
    std::vector<std::string> values;
    for (const auto& row : rows) values.push_back(study_server::textOf(row[0]));
    return values;
  };
  const std::string flareHub = "/api/flareTask/getAllImages?studyId=1";
  EXPECT_EQ(estimate("1"), 409) << "no task is photographed";
  for (const auto& section : testing_support::photographViewTitles) {
    for (const auto& title : section) save(title);
  }
  for (const auto& section : testing_support::photographViewTitles) {
    for (const auto& title : section) save(title, "", "flareTask");
  }
  ASSERT_EQ(estimate("2"), 200);
  EXPECT_EQ(kept("152"), std::vector<std::string>{"2"}) << "the task photographed last";
  EXPECT_TRUE(kept("103").empty());

  hub();
  ASSERT_EQ(estimate("3", {{"taskId", "152"}}), 200);
  EXPECT_EQ(kept("103"), std::vector<std::string>{"3"}) << "the week's hub read last";
  hub(flareHub);
  ASSERT_EQ(estimate("7"), 200);
  EXPECT_EQ(kept("152"), std::vector<std::string>{"7"}) << "the flare's estimate corrected, not the week's";
  hub();
  ASSERT_EQ(estimate("4"), 200);
  EXPECT_EQ(kept("103"), std::vector<std::string>{"4"});
  EXPECT_EQ(kept("152"), std::vector<std::string>{"7"});

  // Where the phone is was never noted (photographs kept before it was): the task photographed last.
  {
    std::lock_guard guard(server->state().lock());
    server->state().database().run("DELETE FROM photograph_task_in_view");
  }
  ASSERT_EQ(estimate("5"), 200);
  EXPECT_EQ(kept("152"), std::vector<std::string>{"5"});
  EXPECT_EQ(kept("103"), std::vector<std::string>{"4"});
}

// Another participant's estimate is no estimate of this one's to correct.
TEST_F(StudyServerPhotographTest, AnEstimateOfAnotherParticipantIsNotCorrected) {
  signUp();
  enrol();
  for (const auto& section : testing_support::photographViewTitles) {
    for (const auto& title : section) save(title);
  }
  data("POST", "/api/patientSelfEstimation/savePatientSelfEstimation",
       {{"estimationId", ""}, {"rangeMaxVal", "3"}, {"studyId", "1"}});
  const std::string theirs = hub()["estimation"]["selfEstimationId"];
  signUp("sam@example.org");
  enrol();
  const auto reply = call("POST", "/api/patientSelfEstimation/savePatientSelfEstimation",
                          {{"estimationId", theirs}, {"rangeMaxVal", "9"}, {"studyId", "1"}});
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 404);
  signIn();
  EXPECT_EQ(hub()["estimation"]["rangeMaxVal"], "3");
}

TEST_F(StudyServerPhotographTest, ScreeningPhotographsCountByTheirPartAndARetakeReplacesOne) {
  signUp();
  answerEveryScreeningQuestion();
  // "Back" sent again (a retake after a lost reply) takes the place of the first.
  for (const char* part : {"Back", "Back", "Arms and Hands", "special_front_body"}) {
    data("POST", "/api/images/save-part-image", {{"description", part}, {"id", ""}, {"partImage", photoBase64()}});
  }
  const auto countOf = [](const json& parts, const std::string& name) {
    for (const auto& part : parts["list"]) {
      if (part["name"] == name) return part["count"].get<int>();
    }
    return -1;
  };
  json parts = data("GET", "/api/images/get-body-parts/1");
  EXPECT_EQ(parts["totalCount"], 3);
  EXPECT_EQ(countOf(parts, "Back"), 1);
  EXPECT_EQ(countOf(parts, "Arms and Hands"), 1);
  EXPECT_EQ(countOf(parts, "Special Areas of Interest"), 1);

  const json review = data("POST", "/api/study/reviewStudy", {{"studyId", "1"}, {"type", "screening"}});
  const json images = review.back()["studyImages"][0];
  EXPECT_EQ(images["fileDescription"], (json{"Back", "Arms and Hands", "Special Areas of Interest (front)"}));
  // A retake from the account's screening photographs keeps the part and the count.
  data("POST", "/api/images/save-part-image",
       {{"description", ""}, {"id", ""}, {"partImage", photoBase64()}, {"prevFileName", images["filename"][0]}});
  parts = data("GET", "/api/images/get-body-parts/1");
  EXPECT_EQ(parts["totalCount"], 3);
  EXPECT_EQ(countOf(parts, "Back"), 1);
  const json retaken = data("POST", "/api/study/reviewStudy", {{"studyId", "1"}, {"type", "screening"}});
  EXPECT_EQ(retaken.back()["studyImages"][0]["filename"].size(), 3u);
  EXPECT_NE(retaken.back()["studyImages"][0]["filename"][0], images["filename"][0]);
}

// The special area's front and back are two pictures, each one of the three; a retake of a side,
// from the special-area screen or from the account's screening photographs, replaces that side
// alone, and the area's name without a side names no place to keep a picture.
TEST_F(StudyServerPhotographTest, TheSpecialAreasTwoSidesAreTwoPicturesAndARetakeReplacesOnlyItsSide) {
  signUp();
  answerEveryScreeningQuestion();
  // The special area's id in the parts list, or another part's.
  const auto save = [this](const std::string& description, const std::string& previous = "", const char* id = "6") {
    return call("POST", "/api/images/save-part-image",
                {{"description", description}, {"id", id}, {"partImage", photoBase64()}, {"prevFileName", previous}});
  };
  const auto kept = [this] {
    std::map<std::string, std::string> byCaption;
    const json review = data("POST", "/api/study/reviewStudy", {{"studyId", "1"}, {"type", "screening"}});
    const json& images = review.back()["studyImages"][0];
    for (std::size_t i = 0; i < images["filename"].size(); ++i) byCaption[images["fileDescription"][i]] = images["filename"][i];
    return byCaption;
  };
  const std::string front = "Special Areas of Interest (front)";
  const std::string back = "Special Areas of Interest (back)";
  for (const char* side : {"special_front_body", "special_back_body"}) ASSERT_EQ(save(side)->status, 200) << side;
  const auto both = kept();
  ASSERT_EQ(both.size(), 2u);
  ASSERT_TRUE(both.contains(front) && both.contains(back));

  ASSERT_EQ(save("special_front_body")->status, 200);
  const auto retaken = kept();
  ASSERT_EQ(retaken.size(), 2u) << "the front's retake takes the front's place";
  EXPECT_NE(retaken.at(front), both.at(front));
  EXPECT_EQ(retaken.at(back), both.at(back));
  ASSERT_EQ(save(back, retaken.at(back))->status, 200) << "a retake from the review, under the side's caption";
  EXPECT_EQ(kept().at(front), retaken.at(front));
  EXPECT_NE(kept().at(back), retaken.at(back));

  const json parts = data("GET", "/api/images/get-body-parts/1");
  EXPECT_EQ(parts["totalCount"], 2);
  for (const auto& part : parts["list"]) {
    EXPECT_EQ(part["count"], part["name"] == "Special Areas of Interest" ? 2 : 0) << part["name"];
  }
  const auto unsided = save("Special Areas of Interest");
  EXPECT_EQ(unsided->status, 400);
  EXPECT_EQ(json::parse(unsided->body)["error"]["message"],
            "Please take the special area's photograph on its front or back side.");
  ASSERT_EQ(save("Back", "", "4")->status, 200);
  const auto fourth = save("Face and Neck", "", "1");
  EXPECT_EQ(fourth->status, 400) << "the two sides and the back are three";
  EXPECT_EQ(json::parse(fourth->body)["error"]["message"], "Cannot upload more than 3 photos");
  EXPECT_EQ(kept().size(), 3u);
}

// A special-area picture kept when the area was one place takes, at the upgrade, the side its call
// named; the other side is then a place of its own.
TEST_F(StudyServerPhotographTest, ASpecialAreaPictureKeptBeforeTheUpgradeTakesTheSideItsCallNamed) {
  leaveAsBeforeTheSpecialAreaSides(keptSpecialAreaPicture("partImage_kept.jpg", {{"description", "special_back_body"}}));
  const auto captions = [this] {
    return data("POST", "/api/study/reviewStudy", {{"studyId", "1"}, {"type", "screening"}}).back()["studyImages"][0]["fileDescription"];
  };
  EXPECT_EQ(captions(), (json{"Special Areas of Interest (back)"}));
  data("POST", "/api/images/save-part-image", {{"description", "special_front_body"}, {"id", "6"}, {"partImage", photoBase64()}});
  EXPECT_EQ(captions(), (json{"Special Areas of Interest (back)", "Special Areas of Interest (front)"}));
}

// A back retaken from the screening review while the area was one place sent the area's name or
// no words, so its record names no side: it is listed under the area's name, counted with the
// area, and a photograph of either side is added beside it, never in its place.
TEST_F(StudyServerPhotographTest, ASpecialAreaPictureOfNoKnownSideIsKeptBesideTheNextPhotographOfEitherSide) {
  const std::string area = "Special Areas of Interest";
  for (const char* retakenUnder : {"Special Areas of Interest", ""}) {
    SCOPED_TRACE(std::string("retaken under \"") + retakenUnder + "\"");
    leaveAsBeforeTheSpecialAreaSides(
        keptSpecialAreaPicture("partImage_front.jpg", {{"description", "special_front_body"}}) +
        keptSpecialAreaPicture("partImage_back.jpg", {{"description", retakenUnder}, {"prevFileName", "partImage_old.jpg"}}));
    EXPECT_EQ(reviewedCaptions(), (std::map<std::string, std::string>{{"partImage_back.jpg", area},
                                                                      {"partImage_front.jpg", area + " (front)"}}));
    const auto save = [this](const char* side, const std::string& previous = "", const char* id = "6") {
      return call("POST", "/api/images/save-part-image",
                  {{"description", side}, {"id", id}, {"partImage", photoBase64()}, {"prevFileName", previous}});
    };
    ASSERT_EQ(save("special_front_body")->status, 200);
    ASSERT_EQ(save("special_back_body")->status, 200);
    EXPECT_EQ(save("special_back_body", "partImage_back.jpg")->status, 200) << "a side's retake naming it";
    const auto kept = reviewedCaptions();
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept.count("partImage_front.jpg"), 0u) << "the front's picture is replaced by the front";
    EXPECT_EQ(kept.at("partImage_back.jpg"), area) << "the picture of no known side stays";
    const json parts = data("GET", "/api/images/get-body-parts/1");
    EXPECT_EQ(parts["totalCount"], 3);
    for (const auto& part : parts["list"]) EXPECT_EQ(part["count"], part["name"] == area ? 3 : 0) << part["name"];
    ASSERT_EQ(save("Back", "", "4")->status, 200) << "the two sides and the back are three places";
    const auto fourth = save("Face and Neck", "", "1");
    EXPECT_EQ(fourth->status, 400);
    EXPECT_EQ(json::parse(fourth->body)["error"]["message"], "Cannot upload more than 3 photos");
    const auto unsided = save(area.c_str(), "partImage_back.jpg");
    EXPECT_EQ(unsided->status, 400) << "a retake of it names no side";
    EXPECT_EQ(reviewedCaptions().at("partImage_back.jpg"), area);
  }
}

TEST_F(StudyServerStateTest, AParticipantWhoTakesNoScreeningPhotographIsApprovedAfterTheDelay) {
  signUp();
  for (const char* answer : screeningAnswers) data("POST", "/api/answers/save", {{"forward", "TRUE"}, {"answer", answer}});
  EXPECT_EQ(data("GET", "/api/patient/getPatientStudyStatus")["status"], "ENROLLED");
}

TEST_F(StudyServerStateTest, ThePhotographInstructionPageIsServedWithoutAToken) {
  token.clear();
  auto page = call("GET", "/api/qir/photographInstructions");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->get_header_value("Content-Type").find("text/html"), std::string::npos);
  EXPECT_NE(page->body.find("Taking your photographs"), std::string::npos);
}

// The image-quality service on the same server passes the camera's picture as the app sends
// it (strongest compression) and turns back a dark, featureless one.
TEST_F(StudyServerStateTest, TheQualityServicePassesACameraPictureAndTurnsBackADarkOne) {
  const auto rate = [this](const std::shared_ptr<const platform::CGImage>& frame) {
    const platform::Data jpeg = platform::UIImage::withCGImage(frame)->jpegData(0.0);
    httplib::Client client = loopbackClient();
    const httplib::MultipartFormDataItems form{{"models", "properties,quality", "", ""},
                                                {"api_user", "demo", "", ""},
                                                {"api_secret", "demo", "", ""},
                                                {"media", platform::stringFromData(jpeg), "velm.jpg", "image/jpg"}};
    auto reply = client.Post("/quality/1.0/check.json", form);
    EXPECT_TRUE(reply && reply->status == 200);
    return reply ? json::parse(reply->body, nullptr, false) : json();
  };
  const json camera = rate(platform::generatedCameraFrame(480, 640));
  EXPECT_GE(camera["quality"]["score"].get<double>(), 0.6) << camera;
  EXPECT_GE(camera["sharpness"].get<double>(), 0.6) << camera;
  EXPECT_GE(camera["brightness"].get<double>(), 0.6) << camera;

  const json dark = rate(platform::CGImage::create(480, 640, platform::Data(480 * 640 * 4, 0), 480 * 4));
  EXPECT_LT(dark["quality"]["score"].get<double>(), 0.3) << dark;
  EXPECT_LT(dark["brightness"].get<double>(), 0.3) << dark;
}

TEST_F(StudyServerStateTest, TheTermsAndPrivacyPagesAreServedAsHtmlWithoutSigningIn) {
  httplib::Client client = loopbackClient();
  for (const auto& [path, title] : {std::pair{"/pages/terms-and-conditions", "<h1>Terms of Use</h1>"},
                                    std::pair{"/pages/privacy-policy", "<h1>Privacy Policy</h1>"}}) {
    auto reply = client.Get(path);
    ASSERT_TRUE(reply) << path;
    EXPECT_EQ(reply->status, 200) << path;
    EXPECT_EQ(reply->get_header_value("Content-Type"), "text/html; charset=utf-8") << path;
    EXPECT_NE(reply->body.find(title), std::string::npos) << path;
  }
}

TEST_F(StudyServerStateTest, TheFlareListHoldsTheWeeksFlareTasksAndEachIsDoneOnItsOwn) {
  signUp();
  EXPECT_TRUE(data("GET", "/api/flareTask/task-list").empty()) << "no flare tasks before enrolment";
  enrol();
  json flare = data("GET", "/api/flareTask/task-list");
  ASSERT_EQ(flare.size(), 4u);
  std::vector<std::string> names;
  for (const auto& task : flare) {
    names.push_back(task["taskName"]);
    EXPECT_EQ(task["taskStatus"], "current") << task;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Itch Survey", "Photographs", "Voice diary", "Medication usage"}));
  const std::string surveyId = std::to_string(flare[0]["taskId"].get<std::int64_t>());

  // The flare's survey is answered to its end; the week's own itch survey stays open.
  json reply = json::object();
  for (const std::string& answer : itchAnswers) {
    reply = data("POST", "/api/flareTask/save-flare-survey-ans",
                 {{"surveyId", surveyId}, {"forward", "TRUE"}, {"answer", answer}});
  }
  EXPECT_FALSE(reply.value("message", "").empty());
  flare = data("GET", "/api/flareTask/task-list");
  EXPECT_EQ(flare[0]["taskStatus"], "completed");
  EXPECT_EQ(flare[0]["taskPercentage"], 100);
  EXPECT_EQ(flare[3]["taskStatus"], "current");
  EXPECT_EQ(taskNamed(data("GET", "/api/qir/patient/task-list"), 102)["taskStatus"], "current");
}

TEST_F(StudyServerStateTest, AnAdverseEventReportedThroughItsQuestionnaireIsListedOnceItsLastAnswerIsIn) {
  signUp();
  enrol();
  const auto report = [this](const json& eventId, const std::string& forward, const std::string& answer,
                             const std::string& image = "") {
    return data("POST", "/api/adverseEventAnswers/save",
                {{"adverseEventId", eventId.dump()}, {"forward", forward}, {"answer", answer}, {"image1", image},
                 {"image2", ""}, {"taskId", "0"}, {"update", "false"}, {"studyId", "1"}});
  };
  const json opened = report(0, "NONE", "");
  const json eventId = opened["adverseEventId"];
  ASSERT_GT(eventId.get<std::int64_t>(), 0);
  EXPECT_EQ(report(0, "NONE", "")["adverseEventId"], eventId) << "opened again, the report is taken up";
  // The first answer's reply lost, the app closes the questionnaire: the next opening is the same
  // report at its next question.
  report(eventId, "TRUE", "Itchy rash on both wrists");
  const json reopened = report(0, "NONE", "");
  EXPECT_EQ(reopened["adverseEventId"], eventId);
  EXPECT_EQ(reopened["adverseEventQuestions"]["questionType"], "DATE");
  // Listed as not yet reported, by its first answer, so the app can take it up where it stands.
  const json unfinished = data("GET", "/api/adverseEventAnswers/getPatientAdverseEvents?patientId=1&studyId=1");
  ASSERT_EQ(unfinished.size(), 1u);
  EXPECT_EQ(unfinished[0]["adverseEventId"], eventId);
  EXPECT_EQ(unfinished[0]["reported"], false);
  EXPECT_EQ(unfinished[0]["description"], "Itchy rash on both wrists");

  json reply;
  for (const char* answer : {"2026-01-05", "Mild", "No"}) {
    reply = report(eventId, "TRUE", answer);
  }
  EXPECT_EQ(reply["adverseEventQuestions"]["questionType"], "PHOTO");
  reply = report(eventId, "TRUE", "yes", photoBase64());
  EXPECT_FALSE(reply.contains("adverseEventQuestions")) << "no question ends the questionnaire in the app";
  EXPECT_EQ(reply["message"], "Your adverse event has been recorded");

  const json events = data("GET", "/api/adverseEventAnswers/getPatientAdverseEvents?patientId=1&studyId=1");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["adverseEventId"], eventId);
  EXPECT_EQ(events[0]["description"], "Itchy rash on both wrists");
  EXPECT_EQ(events[0]["isResolved"], "Ongoing");
  EXPECT_FALSE(events[0].contains("reported")) << "a reported event is listed as before";
  EXPECT_NE(report(0, "NONE", "")["adverseEventId"], eventId) << "the next report is an event of its own";
  EXPECT_EQ(data("GET", "/api/adverseEventAnswers/getPatientAdverseEvents?patientId=1&studyId=1").size(), 1u)
      << "a report opened with nothing answered is not listed";
  std::lock_guard guard(server->state().lock());
  EXPECT_EQ(server->state().database().query("SELECT id FROM records WHERE kind = 'adverseEvent'").size(), 2u);
}

// The onset day and the doctor answer an event shows are its questionnaire's answers, whichever
// road changed them last: the report, the form's edit, an update through the questionnaire, a
// follow-up.
TEST_F(StudyServerStateTest, AnAdverseEventHasOneOnsetAndOneDoctorAnswerWhicheverRoadEditsIt) {
  signUp();
  enrol();
  const auto step = [this](const json& eventId, const std::string& forward, const std::string& answer,
                           const std::string& path = "/api/adverseEventAnswers/save") {
    return data("POST", path,
                {{"adverseEventId", eventId.dump()}, {"forward", forward}, {"answer", answer}, {"image1", ""},
                 {"image2", ""}, {"taskId", "0"}, {"update", "true"}, {"studyId", "1"}});
  };
  // Milliseconds of a day's noon in UTC, as the date question is answered.
  const auto onset = [](int dayOfMonth) {
    constexpr std::int64_t january2026 = 1767225600;
    return std::to_string((january2026 + (dayOfMonth - 1) * 86400 + 43200) * 1000);
  };
  const auto listed = [this] {
    const json events = data("GET", "/api/adverseEventAnswers/getPatientAdverseEvents?patientId=1&studyId=1");
    EXPECT_EQ(events.size(), 1u);
    return events.empty() ? json::object() : events[0];
  };
  // Every question answered as it stands (a first answer by its type) but the date, which is
  // given anew when `newOnset` is set.
  const auto answerThrough = [&](const json& eventId, const std::string& newOnset) {
    const std::map<std::string, std::string> firstAnswers{
        {"OPEN_ENDED", "Rash on both wrists"}, {"RADIO", "Mild"}, {"DICHOTOMOUS", "Yes"}, {"PHOTO", "yes"}};
    json reply = step(eventId, "NONE", "");
    while (reply.contains("adverseEventQuestions")) {
      const std::string type = reply["adverseEventQuestions"]["questionType"];
      std::string answer = reply["adverseEventAnswers"].is_object()
                               ? reply["adverseEventAnswers"]["answerChoice"].get<std::string>()
                               : firstAnswers.contains(type) ? firstAnswers.at(type) : "";
      if (type == "DATE" && !newOnset.empty()) answer = newOnset;
      reply = step(eventId, "TRUE", answer);
    }
  };

  const auto onsetAnswer = [this] {
    std::lock_guard guard(server->state().lock());
    const auto rows = server->state().database().query(
        "SELECT answer FROM answers WHERE questionnaire = 'adverseEvent' AND position = 1");
    return rows.empty() ? std::string() : study_server::textOf(rows[0][0]);
  };

  // Answered at 23:30 in UTC of 5 January: the day of the answer in UTC is the day shown.
  const json eventId = step(0, "NONE", "")["adverseEventId"];
  const std::string lateOnTheFifth = std::to_string(std::stoll(onset(5)) + 11 * 3600 * 1000 + 1800 * 1000);
  answerThrough(eventId, lateOnTheFifth);
  EXPECT_EQ(listed()["onSetDate"], "2026-01-05T00:00");
  EXPECT_EQ(listed()["isTreatedByProvider"], "true");
  // The form's edit sends back the day it shows: one that changes something else keeps the answer.
  data("POST", "/api/adverseEvents/saveAdverseEvents",
       {{"id", eventId.dump()}, {"description", "Rash on both wrists"}, {"onSetDate", "2026-01-05T00:00"},
        {"isTreatedByProvider", "true"}, {"treatedWith", "Cool compress"}});
  EXPECT_EQ(onsetAnswer(), lateOnTheFifth) << "an edit never changes a date it did not touch";
  EXPECT_EQ(listed()["treatedWith"], "Cool compress");

  // The form's edit: the questionnaire opened for an update shows what it changed.
  data("POST", "/api/adverseEvents/saveAdverseEvents",
       {{"id", eventId.dump()}, {"description", "Rash on the wrists"}, {"onSetDate", "2026-01-03T00:00"},
        {"isTreatedByProvider", "false"}, {"typeOfReaction", "Rash"}});
  EXPECT_EQ(listed()["onSetDate"], "2026-01-03T00:00");
  json update = step(eventId, "NONE", "");
  EXPECT_EQ(update["adverseEventAnswers"]["answerChoice"], "Rash on the wrists");
  update = step(eventId, "TRUE", "Rash on the wrists");
  EXPECT_EQ(update["adverseEventAnswers"]["answerChoice"], onset(3));

  // An update through the questionnaire that gives another day: the form shows that day, and the
  // form's doctor answer, which the update kept.
  answerThrough(eventId, onset(2));
  EXPECT_EQ(listed()["onSetDate"], "2026-01-02T00:00");
  EXPECT_EQ(listed()["isTreatedByProvider"], "false");
  EXPECT_EQ(listed()["description"], "Rash on the wrists");

  // A follow-up changes whether it has gone away, nothing else.
  for (const char* answer : {"Yes", "Gone"}) step(eventId, "TRUE", answer, "/api/AdverseEventFollowUp/save");
  EXPECT_EQ(listed()["isResolved"], "Resolved");
  EXPECT_EQ(listed()["onSetDate"], "2026-01-02T00:00");
  EXPECT_EQ(listed()["isTreatedByProvider"], "false");
}

TEST_F(StudyServerStateTest, ARecordingUploadedAsAFormIsListedWithItsLength) {
  signUp();
  enrol();
  const auto sound = folder / "evening.m4a";
  ASSERT_FALSE(platform::writeAACFile(sound, std::vector<float>(16000 * 4, 0.0f), 16000, 16000));
  std::ifstream stream(sound, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(stream), {}};
  httplib::Client client = loopbackClient();
  const auto reply = client.Post("/api/userVoiceDiary/qirUploadUserVoice", {{"Authorization", "Bearer " + token}},
                                 httplib::MultipartFormDataItems{{"title", "Evening itch", "", ""},
                                                                 {"file", bytes, "1765600000000.m4a",
                                                                  "application/octet-stream"}});
  ASSERT_TRUE(reply);
  ASSERT_EQ(reply->status, 200) << reply->body;
  EXPECT_TRUE(json::parse(reply->body)["data"]["isSuccess"].get<bool>());

  const json notes = data("GET", "/api/userVoiceDiary/getUserVoiceDiaries/1");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]["title"], "Evening itch");
  EXPECT_EQ(notes[0]["duration"], 4);
  const auto stored = call("GET", "/api/userPhotoDiary/getPhoto?imagePath=" + notes[0]["filePath"].get<std::string>());
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->body, bytes) << "the recording is kept as it came";

  // The player streams the listed address with no session; that address opens recordings only.
  const std::string address = notes[0]["filePath"];
  const std::string recordings = "http://127.0.0.1:" + std::to_string(server->port()) + "/recordings/";
  ASSERT_TRUE(address.starts_with(recordings)) << address;
  const auto streamed = client.Get(address.substr(address.find("/recordings/")));
  ASSERT_TRUE(streamed);
  EXPECT_EQ(streamed->status, 200);
  EXPECT_EQ(streamed->body, bytes);
  for (const std::string& other : {std::string("/pictures/") + notes[0]["fileName"].get<std::string>(),
                                   std::string("/recordings/../study.sqlite3"), std::string("/recordings/none.m4a")}) {
    const auto refused = client.Get(other);
    ASSERT_TRUE(refused) << other;
    EXPECT_EQ(refused->status, 404) << other;
  }
}

// Done once handed in: every answer stored by a Previous on the last question is not enough.
TEST_F(StudyServerStateTest, TheParticipantInformationIsDoneOnceHandedIn) {
  signUp();
  enrol();
  const std::string path = "/api/qir/medicalHistory/answers/saveAnswers";
  const json first = data("POST", path, {{"forward", "NONE"}});
  // The app's exclusive "None of these" (the second-to-last choice) keys on the question's id.
  EXPECT_EQ(first["medicalHistoryQuestions"]["id"], 22);
  EXPECT_EQ(first["medicalHistoryQuestions"]["indexValue"], 1) << "the number the participant sees";
  const json& choices = first["choices"];
  ASSERT_GE(choices.size(), 2u);
  EXPECT_EQ(choices[choices.size() - 2]["choice"], "None of these");
  const int total = first["totalQuestions"];
  const auto done = [this] { return data("GET", "/api/qir/patient/task-list")["medicalHistoryDone"].get<bool>(); };
  // Each answer names a choice of the question the server shows.
  const auto firstChoice = [](const json& shown) { return shown["choices"][0]["id"].dump(); };
  json shown = first;
  for (int answered = 0; answered < total - 1; ++answered) {
    EXPECT_FALSE(done()) << answered << " of " << total << " answered";
    shown = data("POST", path, {{"forward", "TRUE"}, {"answer", firstChoice(shown)}});
  }
  const json last = shown;
  shown = data("POST", path, {{"forward", "FALSE"}, {"answer", firstChoice(last)}});
  EXPECT_FALSE(done()) << "every answer stored, but gone back from the last question";
  EXPECT_EQ(data("POST", path, {{"forward", "TRUE"}, {"answer", firstChoice(shown)}})["medicalHistoryQuestions"]
                ["indexValue"],
            total);
  data("POST", path, {{"forward", "TRUE"}, {"answer", firstChoice(last)}});
  EXPECT_TRUE(done());
  shown = data("POST", path, {{"forward", "NONE"}});
  data("POST", path, {{"forward", "FALSE"}, {"answer", firstChoice(shown)}});
  EXPECT_TRUE(done()) << "opened again and gone back once handed in";
}

// Those who had answered every question of the participant information before it counted done
// only once handed in stay done after the upgrade; those part way still have it to do.
TEST_F(StudyServerStateTest, TheParticipantInformationAnsweredBeforeTheUpgradeStaysDone) {
  const std::string path = "/api/qir/medicalHistory/answers/saveAnswers";
  const auto answer = [&](int questions) {
    json shown = data("POST", path, {{"forward", "NONE"}});
    for (int i = 0; i < questions; ++i) {
      shown = data("POST", path, {{"forward", "TRUE"}, {"answer", shown["choices"][0]["id"].dump()}});
    }
  };
  const int total = static_cast<int>(study_server::demoQuestions("medicalHistory").size());
  signUp("whole@example.org");
  enrol();
  answer(total);
  signUp("partway@example.org");
  enrol();
  answer(total - 1);
  server.reset();
  {
    // The file as the server before kept it: the answers alone, at the version before, without
    // the health days' zones and the photograph task in view later upgrades add.
    study_server::Database database(folder / "study.sqlite3");
    database.run("DELETE FROM records WHERE kind = 'medicalHistoryDone'");
    database.run("ALTER TABLE records DROP COLUMN zone");
    database.run("DROP TABLE photograph_task_in_view");
    const auto& migrations = study_server::migrations();
    const auto handedIn = std::find_if(migrations.begin(), migrations.end(), [](std::string_view text) {
      return text.find("'medicalHistoryDone'") != std::string_view::npos;
    });
    ASSERT_NE(handedIn, migrations.end());
    database.run("PRAGMA user_version=" + std::to_string(handedIn - migrations.begin()));
  }
  restart();
  signIn("whole@example.org");
  EXPECT_TRUE(data("GET", "/api/qir/patient/task-list")["medicalHistoryDone"].get<bool>());
  signIn("partway@example.org");
  EXPECT_FALSE(data("GET", "/api/qir/patient/task-list")["medicalHistoryDone"].get<bool>());
}

// The app draws one answer row per choice: a question without choices cannot be answered.
TEST(DemoStudyTest, EveryQuestionHasAnAnswerRow) {
  const std::pair<const char*, std::int64_t> questionnaires[] = {
      {"screening", 0},    {"medication", 0},           {"medicalHistory", 0}, {"adverseEvent", 0},
      {"adverseEventFollowUp", 0}, {"survey", 1}, {"survey", 2}};
  for (const auto& [name, surveyId] : questionnaires) {
    for (const auto& question : study_server::demoQuestions(name, surveyId)) {
      EXPECT_FALSE(question.choices.empty()) << name << ": " << question.text;
    }
  }
  // The screening and the medication questionnaire's screens lay out these kinds of question only.
  const std::pair<const char*, std::set<std::string>> answerable[] = {
      {"screening",
       {"OPEN_ENDED", "DICHOTOMOUS", "MULTIPLE_CHOICE", "CHECKBOX", "SCROLL BAR", "Fill in the blank(OPEN_ENDED)"}},
      {"medication",
       {"DICHOTOMOUS", "MULTIPLE_CHOICE", "SEARCH", "TEXT_SELECTION", "FREQUENCY", "DATE", "OPEN_ENDED",
        "DURATION_SELECTION"}},
  };
  for (const auto& [questionnaire, kinds] : answerable) {
    for (const auto& question : study_server::demoQuestions(questionnaire)) {
      EXPECT_TRUE(kinds.contains(question.type)) << questionnaire << ": " << question.text;
    }
  }
}

TEST_F(StudyServerStateTest, ASettingsSwitchNamedByItsTypeIsKept) {
  signUp();
  const json turnedOff =
      data("POST", "/api/users/updateAccountSettings?Type=invitationToStudies&Value=false");
  EXPECT_FALSE(turnedOff["studyInviteEnabled"].get<bool>());
  EXPECT_TRUE(turnedOff["emailEnabled"].get<bool>()) << "the other switches stay as they were";
  EXPECT_TRUE(turnedOff["pushEnabled"].get<bool>());
  EXPECT_FALSE(data("POST", "/api/users/getAccountSettingData")["studyInviteEnabled"].get<bool>());
  // The read changes nothing, whatever it carries.
  EXPECT_TRUE(data("POST", "/api/users/getAccountSettingData?Type=emailNotifications&Value=false")["emailEnabled"]
                  .get<bool>());
  EXPECT_TRUE(data("POST", "/api/users/getAccountSettingData")["emailEnabled"].get<bool>());
}

TEST_F(StudyServerStateTest, ARestartLosesNothingEntered) {
  signUp();
  enrol();
  step("TRUE", "20103");
  const std::string photo = photoBase64();
  data("POST", "/api/suggestionTicket/saveSuggestionTicket", {{"title", "Camera"}, {"description", "Dark"}, {"attachment", photo}});
  data("POST", "/api/patientMedication/savePatientMedication", medicineForm("Demo study drug"));

  restart();
  signIn();
  const json tickets = data("GET", "/api/suggestionTicket/getAllSuggestionTicket");
  ASSERT_EQ(tickets.size(), 1u);
  EXPECT_EQ(tickets[0]["title"], "Camera");
  auto picture = call("GET", "/api/suggestionTicket/getTicketAttachment?imagePath=" + tickets[0]["attachment"].get<std::string>());
  EXPECT_EQ(picture->status, 200);
  EXPECT_EQ(picture->body, platform::stringFromData(platform::base64Decode(photo).value()));
  EXPECT_EQ(data("GET", "/api/patientMedication/getPatientMedication")["current"][0]["medicineName"], "Demo study drug");
  EXPECT_EQ(step("FALSE")["surveyAnswer"]["answerChoice"], "20103");
  EXPECT_EQ(data("GET", "/api/study/fetchStudies")[0]["study"]["studyStatus"], "9");
}

TEST_F(StudyServerStateTest, AnEndedMedicineIsArchivedWithTheEndDateItWasGiven) {
  signUp();
  enrol();
  data("POST", "/api/patientMedication/savePatientMedication", medicineForm("Demo cream"));
  const json current = data("GET", "/api/patientMedication/getPatientMedication")["current"];
  ASSERT_EQ(current.size(), 1u);
  const std::int64_t ended = 1'765'000'000'000;
  data("POST", "/api/medicationAnswers/updateMedicineEndDateQirStudy?medicationId=" + std::to_string(current[0]["id"].get<std::int64_t>()) +
                   "&endDate=" + std::to_string(ended));
  const json listed = data("GET", "/api/patientMedication/getPatientMedication");
  EXPECT_TRUE(listed["current"].empty());
  ASSERT_EQ(listed["archived"].size(), 1u);
  EXPECT_EQ(listed["archived"][0]["endDate"], ended);
  EXPECT_NE(listed["archived"][0]["startDate"], ended);
}

TEST_F(StudyServerStateTest, AMalformedRequestGetsA400WithItsReason) {
  signUp();
  enrol(false);
  struct Case {
    std::string path;
    std::string body;
    std::string reason;
  };
  // Deep enough to overflow the stack wherever the tree is copied or written.
  const std::string deep = "{\"title\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  const Case cases[] = {
      {"/api/userTextDiary/saveUserTextDiary", deep, "The request body is nested more than 512 deep"},
      {"/api/userTextDiary/saveUserTextDiary", "{\"title\": ", "The request body is not valid JSON"},
      {"/api/userTextDiary/saveUserTextDiary", "42", "The request body must be a JSON object or list"},
      {"/api/appleHealth/saveAppleHeathAndSleepData", "[1, 2]", "Each day of the upload must be a JSON object"},
      {"/api/userTextDiary/saveUserTextDiary", "\xFF\xFE{}", "The request body is not valid JSON"},
      {"/api/userTextDiary/saveUserTextDiary?title=%FF%FE", "", "The request's query is not valid UTF-8"},
  };
  for (const Case& bad : cases) {
    httplib::Client client = loopbackClient();
    auto result = client.Post(bad.path, {{"Authorization", "Bearer " + token}}, bad.body, "application/json");
    ASSERT_TRUE(result) << bad.body.substr(0, 80);
    EXPECT_EQ(result->status, 400) << bad.body.substr(0, 80);
    EXPECT_EQ(json::parse(result->body)["error"]["message"], bad.reason) << bad.body.substr(0, 80);
  }
  EXPECT_TRUE(data("GET", "/api/userTextDiary/getUserTextDiaries/1").empty()) << "nothing half-stored";
  EXPECT_EQ(call("GET", "/api/no/such/call")->status, 404);
}

// A body's nesting and its count of values are bounded in the same single pass that reads it, so
// that no shape costs more than its length: many small containers, deep ones, very many values,
// and brackets or escapes inside strings.
TEST_F(StudyServerStateTest, EveryShapeOfBodyIsReadInOnePassWithItsNestingBounded) {
  signUp();
  enrol(false);
  const auto repeated = [](const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
  };
  std::string manyObjects = "[{}" + repeated(",{}", 65'535) + "]";
  const std::string deepObjects = repeated("{\"a\":", 512) + "1" + std::string(512, '}');
  const std::string tooDeep = "The request body is nested more than 512 deep";
  struct Case {
    std::string body;
    int status;
    std::string reason;
  };
  const Case cases[] = {
      {"{\"title\": " + manyObjects + "}", 400, "The form sends title as text"},
      {"{\"title\": " + std::string(512, '[') + std::string(512, ']') + "}", 400, tooDeep},
      {"{\"title\": " + deepObjects + "}", 400, tooDeep},
      {"{\"title\": [0" + repeated(",0", 100'000) + "]}", 400, "The request body holds more than 100000 values"},
      {"{\"title\": \"" + std::string(600, '[') + "\"}", 200, ""},
      {"{\"title\": \"\\\"" + std::string(600, '{') + "\"}", 200, ""},
      {"{\"title\": \"\\\\\", \"text\": " + std::string(600, '[') + std::string(600, ']') + "}", 400, tooDeep},
  };
  // Far above what a linear read of a quarter of a megabyte takes on the slowest machine; a
  // read whose time grows with the square of the body's length takes minutes.
  httplib::Client client = loopbackClient();
  client.set_read_timeout(std::chrono::seconds(60));
  for (const Case& shape : cases) {
    const auto reply = client.Post("/api/userTextDiary/saveUserTextDiary", {{"Authorization", "Bearer " + token}},
                                   shape.body, "application/json");
    ASSERT_TRUE(reply) << shape.body.substr(0, 40) << ": " << httplib::to_string(reply.error());
    EXPECT_EQ(reply->status, shape.status) << shape.body.substr(0, 40);
    if (shape.status != 200) {
      EXPECT_EQ(json::parse(reply->body)["error"]["message"], shape.reason) << shape.body.substr(0, 40);
    }
  }
  EXPECT_EQ(data("GET", "/api/userTextDiary/getUserTextDiaries/1").size(), 2u) << "the strings that hold brackets";
}

// A form's field of another type than text is refused where the form sends text, and kept as
// text where a call is kept as it came (a photograph's): one odd record neither breaks a list nor
// turns a long word into a stored file.
TEST_F(StudyServerStateTest, EveryRecordIsKeptAsTheTextItCameInSoNoOddFieldBreaksAList) {
  signUp();
  enrol();
  const std::string longWord(256, 'A');
  const std::string deepest = std::string(511, '[') + std::string(511, ']');
  struct Case {
    const char* save;
    json odd;
    const char* list;
    const char* listMethod = "GET";
  };
  const Case cases[] = {
      {"/api/userTextDiary/saveUserTextDiary", {{"title", 5}, {"text", {{"a", 1}}}}, "/api/userTextDiary/getUserTextDiaries/1"},
      {"/api/userPhotoDiary/saveUserPhotoDiaryForQirStudy", {{"title", true}, {"description", nullptr}},
       "/api/userPhotoDiary/getUserPhotoDiaries"},
      {"/api/suggestionTicket/saveSuggestionTicket", {{"title", {"x"}}, {"description", 1.5}},
       "/api/suggestionTicket/getAllSuggestionTicket"},
      {"/api/patientMedication/savePatientMedication", [] {
         json form = medicineForm(3);
         form["dosage"] = false;
         return form;
       }(),
       "/api/patientMedication/getPatientMedication"},
      {"/api/studyDrugLog/updateStudyDrugLog",
       {{"drugLogId", 1}, {"initiatedDate", 1765600000000}, {"initiatedTime", 1765630000000}, {"comments", 5},
        {"location", {1, 2}}},
       "/api/studyDrugLog/getStudyDrugLogByPatientId"},
      {"/api/appointment/saveAppointment",
       {{"title", 4}, {"description", 5}, {"email", {"coordinator@velm-study.local"}},
        {"startDate", "2026-12-14T09:00:00.000+0000"}, {"endDate", "2026-12-14T10:00:00.000+0000"},
        {"frequency", "One Time"}},
       "/api/appointment/getAppointmentsAndTasks/studyId=1"},
      {"/api/qir/surveyImage/save-survey-image", {{"title", 9}, {"description", {{"b", 2}}}},
       "/api/qir/surveyImage/getAllImages", "POST"},
  };
  for (const Case& odd : cases) {
    const auto saved = call("POST", odd.save, odd.odd);
    ASSERT_TRUE(saved) << odd.save;
    EXPECT_EQ(saved->status, 400) << odd.save << ": " << saved->body;
    data(odd.listMethod, odd.list);
  }

  data("POST", "/api/userTextDiary/saveUserTextDiary", {{"title", longWord}, {"text", longWord}});
  const auto deepTitle = call("POST", "/api/userTextDiary/saveUserTextDiary", json::parse("{\"title\": " + deepest + "}"));
  ASSERT_TRUE(deepTitle);
  EXPECT_EQ(deepTitle->status, 400) << "the deepest body the app's reader takes is read, and its list is no title";
  const json notes = data("GET", "/api/userTextDiary/getUserTextDiaries/1");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]["title"], longWord) << "a long word is text, not a picture";
  EXPECT_EQ(notes[0]["text"], longWord);
  EXPECT_EQ(data("GET", "/api/studyDrugLog/getStudyDrugLogByPatientId")[0]["comments"], "Week 1 dose");
  EXPECT_TRUE(data("GET", "/api/patientMedication/getPatientMedication")["current"].empty());

  // A record kept with a typed field before every field was text is read the same way.
  study_server::Database(folder / "study.sqlite3")
      .run("INSERT INTO records (user_id, kind, fields, created_at) VALUES (1, 'textNote', '{\"title\": 5}', 0)");
  const json older = data("GET", "/api/userTextDiary/getUserTextDiaries/1");
  ASSERT_EQ(older.size(), 2u);
  EXPECT_EQ(older[1]["title"], "5");
}

}  // namespace
}  // namespace study_server_test
