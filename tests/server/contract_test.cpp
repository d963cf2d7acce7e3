// Every reply the study server gives for every call of the app's catalogue is read by the
// app's own decoding operation for that call, as the app would read it.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <tuple>

#include "platform/foundation/coding/json_decoder.h"
#include "server/database.h"
#include "server/passwords.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/device.h"
#include "platform/security/base64.h"
#include "src/account/profile_edit_upload.h"
#include "src/base/reply_dates.h"
#include "src/base/selected_date.h"
#include "src/gallery/body_map_keep.h"
#include "src/home/calendar_view_model.h"
#include "src/home/flares_home_view_model.h"
#include "src/network/records/task_list_data_model.h"
#include "src/network/chat_sign_in.h"
#include "src/network/records/calendar_data_model.h"
#include "src/network/records/settings_data_model.h"
#include "src/network/web_api_type.h"
#include "src/photographs/photograph_requests.h"
#include "tests/server/study_server_fixture.h"
#include "tests/support/photograph_view_titles.h"
#include "tests/src/network/case_decoders.h"

namespace study_server_test {
namespace {

using app::WebApiType;
using namespace app::decoding_test;
using nlohmann::json;

// What a participant's app would send for the calls that need more than an empty body.
json requestBody(std::string_view name) {
  const std::string photo = StudyServerTest::photoBase64();
  if (name == "UserAuthentication") return {{"email", "demo@example.org"}, {"password", "Secret#12"}};
  // The counter outlives the call because the catalogue is sent twice in one test: the second
  // registration needs an address the first has not taken, so new1 is followed by new2.
  if (name == "UserRegister") {
    static int registered = 0;
    return {{"email", "new" + std::to_string(++registered) + "@example.org"}, {"password", "Secret#12"},
            {"dateOfBirth", "02/28/1990"}};
  }
  // send asks for a code just before this body goes out.
  if (name == "VerifyOTP") return {{"code", StudyServerTest::code}};
  if (name == "FetchAllQuest") return {{"forward", "NONE"}, {"studyId", "1"}};
  if (name == "SaveSurvey") return {{"surveyId", "101"}, {"forward", "NONE"}};
  if (name == "SaveFlareSurvey") return {{"surveyId", "1"}, {"forward", "NONE"}};
  if (name == "SavePartImage") return {{"description", "Back"}, {"partImage", photo}};
  // The body map's photograph of an area, and its gallery copy.
  if (name == "SaveAffectedImage") return app::BodyMapKeep::areaBody("front_head", photo);
  // The gallery copy is made from what begin was given, so the area and the photograph have to be
  // handed to the keep before its body is asked for.
  if (name == "SaveAffectedImgToPhotoGallery") {
    app::BodyMapKeep keep;
    keep.begin("front_head", photo, true);
    return keep.galleryCopyBody("1");
  }
  // Both calls take the app's own upload body, with the first view's title standing in both text
  // arguments.
  if (name == "SaveSurveyImage" || name == "SaveFlareSurveyImage") {
    const char* view = testing_support::photographViewTitles[0][0];
    return app::photographUploadBody(view, view, photo);
  }
  if (name == "SaveUserPhotoDiary") return {{"title", "Left arm"}, {"photo", photo}};
  if (name == "CreateNewTicket") return {{"title", "Camera"}, {"description", "Dark pictures"}, {"attachment", photo}};
  if (name == "SaveSideEffect") return {{"description", "Redness"}, {"photo", photo}};
  if (name == "AddMedicine") {
    return {{"medicineName", "Demo moisturising cream"}, {"dosage", "Thin layer"}, {"totalDuration", "2 weeks"},
            {"dateAdministered", "2026-12-01T09:00:00.000-0800"}, {"affectedAreaName", "Arms"},
            {"description", "None"}, {"durationLeft", ""}, {"patientId", "1"}};
  }
  if (name == "SaveTextNote") return {{"title", "Calmer"}, {"text", "Less itch today"}};
  if (name == "SaveStudyDrugLog") {
    return {{"drugLogId", "1"}, {"initiatedDate", "1765600000000"}, {"initiatedTime", "1765630000000"},
            {"comments", "With breakfast"}, {"location", "Home"}, {"studyId", "1"}};
  }
  if (name == "SaveAppointment") {
    return {{"title", "Skin check"}, {"description", "Follow-up"}, {"email", "coordinator@velm-study.local(Demo Coordinator)"},
            {"startDate", "2026-12-14T09:00:00.000+0000"}, {"endDate", "2026-12-14T10:00:00.000+0000"},
            {"frequency", "One Time"}, {"guid", ""}, {"id", ""}};
  }
  if (name == "SaveRecording" || name == "SaveFlareRecording") return {{"title", "Morning itch"}};
  if (name == "SaveEstimationArea") return {{"estimationId", ""}, {"rangeMaxVal", "3"}, {"studyId", "1"}};
  if (name == "AddNotificationSchedule") {
    return {{"id", "0"}, {"timezone", "UTC"}, {"startDate", ""}, {"endDate", ""}, {"type", "ALL_DAY"}};
  }
  if (name == "WithdrawalAccount") return {{"reason", "Moving away"}, {"signature", photo}};
  // The one body here that is an array. send can turn only objects with string values into a
  // query, so this form belongs to a call that carries its body as JSON.
  if (name == "SaveBulkAppleHeathInfo") return json::array({{{"date", "2026-12-12"}, {"steps", "4000"}, {"time", "420:390"}}});
  if (name == "SaveAppleHeathInfo") return {{"date", "2026-12-12"}, {"steps", "4000"}};
  if (name == "SaveSleepInfo") return {{"date", "2026-12-12"}, {"time", "420:390"}};
  // A call not named above gets an empty object, which send also reads as "no query to add".
  return json::object();
}

// The argument is joined straight onto the catalogue's path with no slash between, so an entry
// that takes a number must already end where the number begins. A path "x/" becomes "/api/x/1" for
// a number and "/api/x/1/2026-12-12" for a number and text. Queries are left to send.
std::string pathOf(const WebApiType::CatalogueEntry& entry) {
  std::string path = "/api/" + std::string(entry.path);
  if (entry.payload == WebApiType::PayloadKind::number) path += "1";
  if (entry.payload == WebApiType::PayloadKind::numberAndText) path += "1/2026-12-12";
  return path;
}

// Both kinds travel in the address: send writes the fields after the path and passes a null body
// in their place.
bool isQueryCase(const WebApiType::CatalogueEntry& entry) {
  return entry.payload == WebApiType::PayloadKind::query || entry.payload == WebApiType::PayloadKind::bodyAsQuery;
}

// The calls whose reply is a stored picture, asked for by its name.
const std::set<std::string_view> pictureCases{"GetStudyImages",   "GetSurveyImages", "GetAffectedAreaImages",
                                               "GetAttachment",    "UserPhotoDiary",  "GetSideEffectPhoto"};

// Plays one catalogue entry as the signed-in participant. It works on the fixture's current token,
// so a test has to sign up before it sends anything that needs a session, and some entries make a
// further call first to find a record to name.
class StudyServerContractTest : public StudyServerTest {
 protected:
  // picture is the stored name of a file and matters only to the entries in pictureCases.
  httplib::Result send(const WebApiType::CatalogueEntry& entry, const std::string& picture) {
    json body = requestBody(entry.name);
    // The calls that name one of the participant's records name the first the lists show.
    if (entry.name == "UpdateMedication") {
      const json taken = data("POST", "/api/medicationAnswers/patientTakenMedicine");
      // A medicine may have moved out of the current list, so the archived one is the second
      // choice. With both empty the body stays the plain object from requestBody, which the first
      // round can live with.
      const json& listed = taken["current"].empty() ? taken["archived"] : taken["current"];
      // dump turns the numeric id into text, 7 into "7", because a query value is read as a string
      // further down.
      if (!listed.empty()) body = {{"medicationId", listed[0]["id"].dump()}, {"endDate", "1765600000000"}};
    }
    if (entry.name == "SaveSideEffectFollowupQuestionare") {
      const json events = data("GET", "/api/adverseEventAnswers/getPatientAdverseEvents");
      // The follow-up belongs to an event already reported. Before there is one, the call goes out
      // without an event's id.
      if (!events.empty()) body = {{"forward", "NONE"}, {"adverseEventId", events[0]["adverseEventId"].dump()}};
    }
    std::string path = pathOf(entry);
    // Tested before the query case, so a picture call carries its image name alone and none of the
    // body's fields.
    if (pictureCases.contains(entry.name)) {
      path += "?imagePath=" + picture;
    } else if (isQueryCase(entry) && !body.empty()) {
      std::string separator = "?";
      for (const auto& [key, value] : body.items()) {
        // The first field follows "?" and the rest "&", as in "?forward=NONE&studyId=1".
        // get<std::string> throws on a number or an object, so each value in a query body must be
        // a string.
        path += separator + key + "=" + value.get<std::string>();
        separator = "&";
      }
    }
    // A code has to be issued before one can be accepted, so it is sent in the same step.
    if (entry.name == "VerifyOTP") data("POST", "/api/otp/sendOtp?type=email");
    // Registering makes another account. The token is put back afterwards so that the calls which
    // follow still speak for the participant who enrolled.
    const std::string kept = token;
    auto result = call(std::string(app::toString(entry.method)), path, isQueryCase(entry) ? json(nullptr) : body);
    if (entry.name == "UserRegister") token = kept;
    return result;
  }
};

// The catalogue is played twice. In the first round a call may come before the record it names
// exists, so a refusal is accepted and only a server error fails. In the second round each reply
// must have status 200 and be readable. The picture name is looked up between the two, once there
// are files to choose from.
TEST_F(StudyServerContractTest, EveryReplyDecodesWithTheAppsDecoder) {
  signUp();
  enrol();
  const std::set<std::string_view> signingOff{"UserLogout", "WithdrawalAccount"};
  // The head-area estimate follows a task's photographs: the week's are stored first.
  photographTheWeeksViews();
  // The first round fills every list; the second reads them back.
  std::string picture = "none";
  for (const auto& entry : WebApiType::catalogue) {
    // Logging out or withdrawing here would end the session the remaining calls rely on.
    if (signingOff.contains(entry.name)) continue;
    auto result = send(entry, picture);
    ASSERT_TRUE(result) << entry.name;
    // A status such as 404 passes here: the picture calls, for one, still ask for the name "none".
    EXPECT_LT(result->status, 500) << entry.name << ": " << result->body;
  }
  const json review = data("POST", "/api/study/reviewStudy", json::object());
  ASSERT_TRUE(review.is_array() && !review.empty());
  // A picture the second round keeps: a screening part or a guided view sent again takes the
  // place of the one before.
  {
    // The server's own database file is opened beside it, to learn a stored name without relying
    // on a reply.
    study_server::Database database(folder / "study.sqlite3");
    // Kinds whose file may be replaced are left out, the profile photograph among them. Only .jpg
    // names are taken because the picture calls are later checked for the way a JPEG begins.
    const auto kept = database.query(
        "SELECT stored_name FROM files WHERE kind NOT IN ('partImage', 'surveyImage', 'profilePhoto') AND "
        "stored_name LIKE '%.jpg' ORDER BY id LIMIT 1");
    ASSERT_FALSE(kept.empty());
    picture = study_server::textOf(kept[0][0]);
  }

  std::map<std::string, app::decoding_test::Run> decoders = caseDecoders();
  // emplace adds this decoder only if the shared table has none under the name, so an entry
  // already there would win.
  decoders.emplace("GetAccountSettingData", run(&DVM::decodeAccountSettings));
  // Signing off last: after it the token is spent.
  std::vector<WebApiType::CatalogueEntry> order;
  for (const auto& entry : WebApiType::catalogue) {
    if (!signingOff.contains(entry.name)) order.push_back(entry);
  }
  // Withdrawal is placed after logout in a pass of its own, whatever the catalogue's order,
  // because the sign-in ahead of each of the two needs an account that is still there.
  for (const auto& entry : WebApiType::catalogue) {
    if (entry.name == "UserLogout") order.push_back(entry);
  }
  for (const auto& entry : WebApiType::catalogue) {
    if (entry.name == "WithdrawalAccount") order.push_back(entry);
  }
  for (const auto& entry : order) {
    SCOPED_TRACE(std::string(entry.name));
    // Logout spends the session, so withdrawal cannot use the one before it. Each of the two gets
    // a fresh sign-in.
    if (signingOff.contains(entry.name)) signIn();
    auto result = send(entry, picture);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << result->body;
    const auto decoder = decoders.find(std::string(entry.name));
    if (decoder != decoders.end()) {
      // The decoder is handed the reply and no transport error. One call means the app's
      // completion ran exactly once, and the kind model means it received a record and not a
      // failure.
      const Outcome outcome = decoder->second(body(result->body), std::nullopt);
      EXPECT_EQ(outcome.calls, 1);
      EXPECT_EQ(outcome.kind, Outcome::Kind::model) << outcome << "\n" << result->body;
    } else if (pictureCases.contains(entry.name)) {
      // A JPEG begins with the bytes FF D8, which tells a picture from an error text sent with
      // status 200.
      EXPECT_TRUE(result->body.starts_with("\xFF\xD8")) << "a JPEG picture";
    } else {
      // With no decoder to ask, the reply has only to be well-formed JSON.
      EXPECT_TRUE(json::accept(result->body)) << result->body;
    }
  }
}

// The calendar reply lists the day's open tasks beside the appointments, in the calendar's
// records: each task on every day of its week, at noon of the day in UTC, and a done task on none.
TEST_F(StudyServerContractTest, TheCalendarListsEachOpenTaskOnTheDaysOfItsWeekBesideTheAppointments) {
  signUp();
  enrol();
  data("POST", "/api/appointment/saveAppointment", requestBody("SaveAppointment"));
  json tasks = data("GET", "/api/qir/patient/task-list")["list"];
  // Zero stands for "not found" and is ruled out by the assertion below, so that the done record
  // cannot be written for a task that does not exist.
  std::int64_t poem = 0;
  for (const auto& task : tasks) {
    if (task["taskName"] == "POEM" && task["taskStatus"] == "current") poem = task["taskId"].get<std::int64_t>();
  }
  ASSERT_NE(poem, 0) << tasks;
  // The task is marked done straight in the database, which spares the test from answering a whole
  // survey. User 1 is the participant just signed up, the first in this database.
  study_server::Database(folder / "study.sqlite3")
      .run("INSERT INTO records (user_id, kind, fields, created_at) VALUES (1, 'taskDone', ?1, 0)",
           {json{{"taskId", poem}}.dump()});
  // Read again after the change, so that the statuses compared below are the ones the calendar was
  // built from.
  tasks = data("GET", "/api/qir/patient/task-list")["list"];

  auto reply = call("GET", "/api/appointment/getAppointmentsAndTasks/studyId=2");
  ASSERT_TRUE(reply);
  const auto calendar = platform::JSONDecoder::decode<app::CalendarDataModel>(reply->body);
  ASSERT_TRUE(calendar) << calendar.error().debugDescription() << "\n" << reply->body;
  // Days are gathered under id, status and title together, as in "5 current POEM", so a calendar
  // entry that differs from the task list in any of them is not found. A set keeps each day once,
  // so its size counts distinct days.
  std::map<std::string, std::set<std::string>> daysOfTask;
  int appointments = 0;
  for (const app::CalendarModel& item : calendar.value().data) {
    if (item.type != app::TypeEnum::task) {
      ++appointments;
      EXPECT_EQ(item.title, "Skin check");
      continue;
    }
    // These members are optional, and the lines below read them without asking again.
    ASSERT_TRUE(item.id && item.title && item.startDate && item.taskStatus && item.taskPercentage);
    EXPECT_NE(*item.taskStatus, "completed");
    // Position 10 is where the date ends: "2026-12-14T12:00:00.000+0000" splits into the day, kept
    // below, and the time from the T on, checked here.
    EXPECT_EQ(item.startDate->substr(10), "T12:00:00.000+0000") << "a time the calendar reads";
    daysOfTask[std::to_string(*item.id) + " " + *item.taskStatus + " " + *item.title].insert(item.startDate->substr(0, 10));
  }
  EXPECT_EQ(appointments, 1);
  for (const auto& task : tasks) {
    const std::string key = std::to_string(task["taskId"].get<std::int64_t>()) + " " +
                            task["taskStatus"].get<std::string>() + " " + task["taskName"].get<std::string>();
    if (task["taskStatus"] == "completed") {
      EXPECT_FALSE(daysOfTask.contains(key)) << key;
      continue;
    }
    ASSERT_TRUE(daysOfTask.contains(key)) << key;
    // Seven distinct days fail both a day left out and one listed twice in place of another. The
    // next line ties them to the task's own start day.
    EXPECT_EQ(daysOfTask[key].size(), 7u) << key;
    EXPECT_TRUE(daysOfTask[key].contains(task["startDate"].get<std::string>().substr(0, 10))) << key;
  }
}

// A phone dates a task by the study's days in every zone the study offers: the calendar's own day
// list holds week 1's tasks from the study's first day (the day of enrolment in UTC) to its
// seventh and none the day before, and the home rows name the week's last day, which it is open through,
// and the flare task's due day, in Los Angeles as in Tokyo.
TEST_F(StudyServerContractTest, ATaskIsDatedOnTheSameDaysInEveryZoneTheStudyOffers) {
  signUp();
  enrol();
  const auto enrolled = study_server::Database(folder / "study.sqlite3").query("SELECT enrolled_at FROM enrolments");
  ASSERT_EQ(enrolled.size(), 1u);
  // Whole-number division drops the time of day and leaves midnight UTC. An enrolment at
  // 1765630000 gives day 20435, which begins at 1765584000, 46000 seconds earlier.
  const std::int64_t firstDay = study_server::integerOf(enrolled[0][0]) / 86400 * 86400;
  const auto tasks = platform::JSONDecoder::decode<app::TaskListDataModel>(call("GET", "/api/qir/patient/task-list")->body);
  const auto flares = platform::JSONDecoder::decode<app::FlareTaskListDataModel>(call("GET", "/api/flareTask/task-list")->body);
  const auto calendar =
      platform::JSONDecoder::decode<app::CalendarDataModel>(call("GET", "/api/appointment/getAppointmentsAndTasks/studyId=2")->body);
  ASSERT_TRUE(tasks && flares && calendar);
  std::optional<app::TaskList> weekOne;
  for (const auto& task : tasks.value().data.list) {
    // The first week has several tasks. Any of its open ones will do, and the last in the list is
    // the one kept.
    if (task.seqNumber == 1 && task.taskStatus == "current") weekOne = task;
  }
  ASSERT_TRUE(weekOne && !flares.value().data.empty());
  app::CalendarViewModel days;
  // The view model is given the decoded records directly, so its day filter is tested without a
  // request of its own.
  days.calendarListData = calendar.value().data;

  const json zones = data("GET", "/api/notifications/timezones");
  ASSERT_FALSE(zones.empty());
  for (const auto& zone : zones) {
    SCOPED_TRACE(zone.get<std::string>());
    // The zone is set for the whole process, before the formatters are made. studyDay is then
    // pinned to GMT, while local is given no zone and so reads times as the phone would.
    platform::Device::set({.localeIdentifier = "en_US", .timeZoneIdentifier = zone.get<std::string>()});
    platform::DateFormatter studyDay;
    studyDay.setTimeZone(platform::TimeZone::gmt());
    platform::DateFormatter local;
    local.setDateFormat("yyyy-MM-dd HH:mm");
    // Names a day by its distance from the first, always in UTC: with a first day of 2025-12-13,
    // dayText(6, "MM/dd/yyyy") is "12/19/2025". The pattern is set at each call because one
    // formatter serves both forms.
    const auto dayText = [&studyDay, firstDay](int day, const char* pattern) {
      studyDay.setDateFormat(pattern);
      return studyDay.string(platform::Date(static_cast<double>(firstDay) + day * 86400.0));
    };
    // Runs from the day before the week to the day after it, so a shift by one day in either
    // direction shows. Days 0 to 6 are the week.
    for (int day = -1; day <= 7; ++day) {
      // Noon of the study's day on the phone's own calendar.
      app::setSelectedDate(local.date(dayText(day, "yyyy-MM-dd") + " 12:00").value());
      int listed = 0;
      // Counted and not merely looked for, so a task listed twice on one day fails as well.
      for (const auto& item : days.eventsForSelectedDay()) listed += item.id == weekOne->taskID;
      EXPECT_EQ(listed, day >= 0 && day < 7 ? 1 : 0) << dayText(day, "yyyy-MM-dd");
    }
    // Both rows name day 6, the seventh and last. Shown in the phone's zone by mistake, the end of
    // the week could slip to a neighbouring day.
    EXPECT_EQ(app::HomeViewModel().dateLine(*weekOne, app::TaskRowKind::current),
              "Available till " + dayText(6, "MM/dd/yyyy"));
    EXPECT_EQ(app::FlaresHomeViewModel().dateLine(flares.value().data[0], app::TaskRowKind::current),
              "Due " + dayText(6, "MM/dd/yyyy"));
  }
  // The device setting outlasts this test, and without the reset later ones would run in the last
  // zone of the list.
  platform::Device::reset();
}

TEST_F(StudyServerContractTest, CallsWithoutAValidBearerGetTheSessionExpiredFailure) {
  // One round sends no token and one sends a token the server never gave out. Both must end the
  // same way.
  for (const std::string& presented : {std::string(), std::string("not-a-session")}) {
    token = presented;
    for (const auto& entry : WebApiType::catalogue) {
      // Calls marked as sent without headers, such as signing in, need no session and have nothing
      // to refuse here.
      if (entry.headers == WebApiType::Headers::noHeaders) continue;
      // The body is empty even where a call needs fields, so the session has to be checked before
      // the fields are, or the status would be another.
      auto result = call(std::string(app::toString(entry.method)), pathOf(entry), json::object());
      ASSERT_TRUE(result) << entry.name;
      EXPECT_EQ(result->status, 401) << entry.name;
      // A single decoder serves for all the calls, since the failure has one shape whatever was
      // asked. The app must find the code in the reply itself, not only in the status.
      const Outcome outcome = run(&DVM::decodeTaskList)(body(result->body), std::nullopt);
      EXPECT_EQ(outcome.failureCode, 401) << entry.name;
    }
  }
}

// A refused profile edit reaches the profile screen as its reason, not as "Something went wrong":
// the reply carries the account beside the error, as the screen reads it, and nothing changes.
TEST_F(StudyServerContractTest, TheProfileScreenShowsWhyTheServerRefusedAnEdit) {
  signUp();
  // Each row breaks one rule and leaves the rest of the form acceptable, so the reason shown can
  // be traced to that field. The password from sign-up is Secret#12, which makes Secret#13 the
  // wrong one.
  const struct {
    const char* firstName;
    const char* oldPassword;
    const char* newPassword;
    std::string photo;
    const char* reason;
  } refusals[] = {
      {"Dana", "Secret#13", "Changed#34", "", "The current password is not correct"},
      {"Dana", "Secret#12", "Ch#3", "", study_server::passwordRuleText},
      {"", "", "", "", "Please enter your first and last name"},
      {"Dana", "", "", "not a picture", "The photo could not be read as a JPEG picture. Please choose another photo."},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.reason);
    httplib::MultipartFormDataItems form{{"firstName", refusal.firstName, "", ""}, {"lastName", "Renamed", "", ""}};
    // The old password is left out when empty, while the new one and the file are sent even when
    // blank. A blank file also has a blank file name, which marks that no photograph was chosen.
    if (*refusal.oldPassword) form.push_back({"oldPassword", refusal.oldPassword, "", ""});
    form.push_back({"newPassword", refusal.newPassword, "", ""});
    form.push_back({"file", refusal.photo, refusal.photo.empty() ? "" : "image1.png", "application/octet-stream"});
    httplib::Client client = loopbackClient();
    const auto reply = client.Post("/api/users/editPatient/1", {{"Authorization", "Bearer " + token}}, form);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400);
    // The reply goes through the app's own handling despite its status of 400, because the reason
    // is carried in the body.
    const app::ProfileEditOutcome outcome = app::applyProfileEditReply(platform::dataFromString(reply->body));
    EXPECT_EQ(outcome.title, "Failed");
    EXPECT_EQ(outcome.message, refusal.reason) << reply->body;
  }
  // Each refused form asked for the last name "Renamed", so finding "Demo" shows that no part of a
  // form was saved before its fault was found.
  EXPECT_EQ(data("POST", "/api/users/getAccountSettingData")["lastName"], "Demo") << "nothing refused was kept";
  // The old password must still open the account after the forms that tried to change it.
  signIn("demo@example.org", "Secret#12");
}

// The stored profile photograph comes back wherever the app reads the account: the next sign-in's
// reply and the account read name it in the members the app's records take, at an address that
// answers with the picture, as the edit's own reply does.
TEST_F(StudyServerContractTest, TheProfilePhotographComesBackInTheSignInReplyAndTheAccountRead) {
  signUp();
  // The form carries the picture's raw bytes, unlike the JSON calls, which carry it as base64
  // text.
  const auto photo = platform::base64Decode(photoBase64()).value();
  const httplib::MultipartFormDataItems form{{"firstName", "Dana", "", ""},
                                             {"lastName", "Demo", "", ""},
                                             {"newPassword", "", "", ""},
                                             {"file", std::string(photo.begin(), photo.end()), "image1.png",
                                              "application/octet-stream"}};
  const auto edited = loopbackClient().Post("/api/users/editPatient/1", {{"Authorization", "Bearer " + token}}, form);
  ASSERT_TRUE(edited);
  ASSERT_EQ(edited->status, 200) << edited->body;
  // The edit's own reply is the measure that the two later reads are held against.
  const json stored = json::parse(edited->body)["data"];

  std::optional<app::SettingsDataModel> account;
  const auto read = call("POST", "/api/users/getAccountSettingData");
  ASSERT_TRUE(read);
  // The model is set only if the decoder's completion runs with one. A failed decoding leaves it
  // empty and is caught by the assertion before the loop.
  DVM::decodeAccountSettings(body(read->body), std::nullopt, std::nullopt, [&](auto model, auto, auto) { account = model; });
  std::optional<app::SuccessModel> signedIn;
  const auto reply = call("POST", "/api/qir/authenticate", {{"email", "demo@example.org"}, {"password", "Secret#12"}});
  ASSERT_TRUE(reply);
  DVM::decodeLogin(body(reply->body), std::nullopt, std::nullopt, [&](auto model, auto, auto) { signedIn = model; });
  ASSERT_TRUE(account && signedIn);
  for (const auto& [what, name, address] :
       {std::tuple{"the account read", account->data.imageName, account->data.imageURL},
        std::tuple{"the sign-in reply", signedIn->data.imageName, signedIn->data.imageUrl}}) {
    SCOPED_TRACE(what);
    EXPECT_EQ(name, stored["imageName"].get<std::string>());
    ASSERT_EQ(address, stored["imageUrl"].get<std::string>());
    // The client already knows its host, so the address is cut down to the path that starts at
    // "/pictures/".
    const auto served = loopbackClient().Get(address->substr(address->find("/pictures/")));
    ASSERT_TRUE(served);
    EXPECT_EQ(served->status, 200);
    EXPECT_TRUE(served->body.starts_with("\xFF\xD8")) << "a JPEG picture";
  }
}

// The chat token, asked for beside the catalogue: read by the app, the participant's own, the
// same at every sign-in and after a restart, and only for a session whose code was accepted.
TEST_F(StudyServerContractTest, TheChatTokenIsTheParticipantsOwnAndKept) {
  // Asks with whatever token the fixture holds at that moment, so the same lambda serves each
  // session below. A lost reply and a reply without a chat token both come back as nullopt.
  const auto chatToken = [this] {
    auto result = call("GET", "/api/chat/getChatToken");
    return result ? app::chatTokenFrom(body(result->body)) : std::nullopt;
  };
  signUp("ana@example.org");
  const auto anas = chatToken();
  ASSERT_TRUE(anas);
  EXPECT_EQ(anas->size(), 64u);
  signIn("ana@example.org");
  restart();
  // Compared after a new sign-in and a restart together, so the token can depend neither on the
  // session nor on what the server held in memory.
  EXPECT_EQ(chatToken(), anas);

  signUp("carl@example.org");
  const auto carls = chatToken();
  ASSERT_TRUE(carls);
  EXPECT_NE(carls, anas);

  // The password is accepted but no code is sent back, which leaves a session that is only half
  // signed in. It must be refused a chat token just as an absent one is.
  const json waiting = data("POST", "/api/qir/authenticate", {{"email", "ana@example.org"}, {"password", "Secret#12"}});
  for (const std::string& presented : {waiting.value("authToken", ""), std::string()}) {
    token = presented;
    EXPECT_FALSE(chatToken()) << "session: " << (presented.empty() ? "none" : "waiting for its code");
  }
  // The token is a secret of the participant's and must not turn up in the collected console text.
  EXPECT_EQ(console.find(*anas), std::string::npos);
}

}  // namespace
}  // namespace study_server_test
