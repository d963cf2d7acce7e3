// Every recording route keeps each member its screen sends, as sent, and nothing else: each body
// here is made by the app's own request builder, as the screen fills it, sent through the server
// and read back from its database. A member the app adds and the server does not keep fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/date.h"
#include "platform/foundation/user_defaults.h"
#include "platform/graphics/image.h"
#include "platform/security/base64.h"
#include "platform/security/keychain.h"
#include "server/sent_values.h"
#include "src/account/notification_schedule_rules.h"
#include "src/account/profile_edit_upload.h"
#include "src/account/setting_types.h"
#include "src/account/withdrawal_body.h"
#include "src/adverse_events/side_effect_form.h"
#include "src/adverse_events/side_effect_questionnaire.h"
#include "src/base/session_store.h"
#include "src/diaries/text_note_form.h"
#include "src/diaries/voice_upload_body.h"
#include "src/enrolment/consent_form_rules.h"
#include "src/health/environment_forecast.h"
#include "src/health/health_upload_request.h"
#include "src/home/appointment_form.h"
#include "src/diaries/photos_diary_view_model.h"
#include "src/enrolment/part_image_body.h"
#include "src/enrolment/screening_ques_view_model.h"
#include "src/gallery/body_map_keep.h"
#include "src/medications/drug_log_entry_form.h"
#include "src/medications/medicine_end_date.h"
#include "src/messages/ticket_form_rules.h"
#include "src/questionnaires/med_history_question.h"
#include "src/questionnaires/medicine_question.h"
#include "src/surveys/survey_view_model.h"
#include "src/photographs/handprint_selection.h"
#include "src/photographs/photograph_requests.h"
#include "tests/support/photograph_view_titles.h"
#include "tests/server/study_server_repeat_fixture.h"

namespace study_server_test {
namespace {

using nlohmann::json;

// One recording as the app sends it, and the kind of record the server keeps it as.
struct Recording {
  std::string path;
  json body;
  const char* kind;
  // Members the server keeps as files: the stored member names the file the picture went to.
  std::set<std::string> pictures = {};
  // Members that name the record itself or are kept in its row's columns, not as members, and
  // members the server adds of its own.
  std::set<std::string> identity = {};
  std::set<std::string> added = {"id"};
};

json sentJSON(const app::TextParameters& body) {
  json sent = json::object();
  for (const auto& [key, value] : body) sent[key] = value;
  return sent;
}

// The body a catalogue call sends, as its request builder makes it.
app::TextParameters bodyOf(const app::WebApiType& call) {
  const app::HTTPTask task = call.task();
  app::TextParameters body;
  for (const auto& [key, value] : std::get<app::HTTPTask::requestWith>(task.kind).bodyParameters->items()) {
    body[key] = value.get<std::string>();
  }
  return body;
}

class StudyServerMembersTest : public RepeatRuleTest {
 protected:
  void SetUp() override {
    RepeatRuleTest::SetUp();
    // The phone's stores, for the builders that read the session.
    platform::AppFolders::setDataRoot(folder / "phone");
    platform::UserDefaults::resetStandard();
    platform::Keychain::resetStandard();
    signUp();
    enrol();
    // The week's photographs, so that its head-area estimate is due.
    photographTheWeeksViews();
    userId = stored("SELECT id FROM users WHERE email = 'demo@example.org'");
    app::Stored::userId.set(userId);
    app::Stored::studySelected.set("1");
  }

  // The fields of the participant's newest record of `kind`.
  json newest(const char* kind) {
    return json::parse(stored(std::string("SELECT fields FROM records WHERE kind = '") + kind + "' ORDER BY id DESC LIMIT 1"),
                       nullptr, false);
  }

  // The day's forecast as the server's weather service gives it to the environment screen.
  json forecast() {
    auto client = loopbackClient();
    const auto reply = client.Get("/weather/forecasts/v1/daily/1day/12345?apikey=demo&details=true");
    return reply ? json::parse(reply->body, nullptr, false) : json();
  }

  // Sends the recording with members no screen sends beside its own, and reads the record back.
  void expectKeptAsSent(const Recording& recording) {
    SCOPED_TRACE(recording.path);
    json sent = recording.body.is_array() ? recording.body : json::array({recording.body});
    for (json& object : sent) object.update({{"isAdmin", "true"}, {"createdAt", "1"}, {"handedIn", "true"}});
    data("POST", recording.path, recording.body.is_array() ? sent : sent[0]);
    const json kept = newest(recording.kind);
    ASSERT_TRUE(kept.is_object());
    const json screen = recording.body.is_array() ? recording.body[0] : recording.body;
    for (const auto& [member, value] : screen.items()) {
      if (recording.identity.contains(member)) continue;
      ASSERT_TRUE(kept.contains(member)) << member << " is not kept: " << kept.dump();
      if (recording.pictures.contains(member)) {
        EXPECT_EQ(stored("SELECT COUNT(*) FROM files WHERE stored_name = '" + kept[member].get<std::string>() + "'"), "1")
            << member;
      } else {
        EXPECT_EQ(kept[member], value) << member;
      }
    }
    for (const auto& [member, value] : kept.items()) {
      EXPECT_TRUE(screen.contains(member) || recording.added.contains(member)) << member << " is kept though no screen sends it";
    }
  }

  std::string userId;
};

// Each questionnaire's step as its screen sends it, by the screen's own builder: the answers are
// kept one by one, so each step's members are checked against the route's form.
std::vector<std::pair<std::string, app::TextParameters>> questionnaireSteps() {
  auto survey = std::make_shared<app::SurveyViewModel>();
  app::MedicineQuestion medicine;
  app::MedHistoryQuestion history;
  app::SideEffectQuestionnaire event;
  event.isSkip = true;
  app::SideEffectQuestionnaire followUp;
  followUp.isFollowup = true;
  // Only a medicine added from the medications screen names its type.
  const auto newMedication = medicine.composeBody("0", "1", "NONE", "0", std::string("Prescription medication"));
  const auto medication = medicine.composeBody("0", "1", "NONE", "0", std::nullopt);
  return {{"/api/answers/save", bodyOf(std::make_shared<app::ScreeningQuesViewModel>()->answerCall("1", "NONE"))},
          {"/api/qir/survey/answer-save", bodyOf(survey->answerCall("101", "NONE", false))},
          {"/api/flareTask/save-flare-survey-ans", bodyOf(survey->answerCall("151", "NONE", true))},
          {"/api/qir/medication/save", medication},
          {"/api/qir/savePrescriptionAndOtcMedication", newMedication},
          {"/api/flareTask/save-flare-medication", medication},
          {"/api/medicalHistory/answers/save", history.composeBody("1", "NONE", "")},
          {"/api/qir/medicalHistory/answers/saveAnswers", history.composeBody("1", "NONE", "")},
          {"/api/adverseEventAnswers/save", event.requestBody().value()},
          {"/api/AdverseEventFollowUp/save", followUp.requestBody().value()}};
}

// The server files a guided photograph under its task, week and view.
const std::set<std::string> filedPhotograph{"id", "taskId", "week", "view"};

TEST_F(StudyServerMembersTest, EveryRecordingRouteKeepsEveryMemberItsScreenSendsAsSentAndNothingElse) {
  const platform::Date now = platform::Date::now();

  const auto weather = app::readForecast(forecast());
  ASSERT_TRUE(weather);
  const auto environment = app::environmentRecord(*weather, userId, "1", "12/15/2026");
  EXPECT_EQ(environment.size(), 12u) << "the environment screen's record";

  app::SideEffectForm event;
  event.isTreatedByProvider = "true";
  event.isTreatedForEvent = "false";
  event.selectedImage = photoBase64();

  app::DrugLogEntryForm dose;
  dose.setDate(now.addingTimeInterval(-3600));
  dose.setTime(now.addingTimeInterval(-3600), now);

  app::HandprintSelection handprints;
  handprints.toggle(3);

  const auto picture = platform::UIImage::fromData(platform::base64Decode(photoBase64()).value());
  ASSERT_TRUE(picture);
  const auto retake = app::partImageBody(*picture, "Arms and Hands", "3");
  ASSERT_TRUE(retake);
  app::BodyMapKeep keep;
  keep.begin("front_left_lower_arm", photoBase64(), true);
  // The schedule screen opened on the window the server holds, then set to a custom one.
  app::NotificationScheduleRules schedule(now);
  app::NotificationTimeModel held;
  held.id = 1;
  held.timezone = "Europe/London";
  held.startTime = "08:00";
  held.endTime = "20:00";
  held.type = "CUSTOM";
  schedule.fill(held, now);
  schedule.load = app::ScheduleLoad::loaded;
  schedule.chooseCustomWindow();
  ASSERT_FALSE(schedule.prepareSave());

  const std::string view = testing_support::photographViewTitles[0][0];
  const json days = app::healthUploadBody({{"2026-03-05", 420, 390, 4000, 310, 9, 35}});

  const std::vector<Recording> recordings{
      {"/api/environmentFactor/saveEnvironmentFactors", sentJSON({environment.begin(), environment.end()}),
       "environment"},
      {"/api/userTextDiary/saveUserTextDiary", sentJSON(app::TextNoteForm::body("Monday", "Itchy", std::stoll(userId), "1", app::TextNoteForm::dateSent(now))),
       "textNote"},
      {"/api/appointment/saveAppointment",
       sentJSON(app::appointmentBody({"Follow-up", "coordinator@velm-study.local(Demo Coordinator)",
                                      "2026-12-14T10:00:00.000-0800", "", "One Time", "2026-12-14T09:00:00.000-0800",
                                      "Skin check"})),
       "appointment"},
      {"/api/adverseEvents/saveAdverseEvents",
       sentJSON(event.body({"Rash", "Red patches", "2026-03-01", "2026-03-04", "Cream"})), "adverseEvent", {"photo"}},
      {"/api/studyDrugLog/updateStudyDrugLog", sentJSON(dose.body("With breakfast", "Home", 1, "1")), "drugLog"},
      {"/api/userPhotoDiary/saveUserPhotoDiaryForQirStudy", sentJSON(app::PhotosDiaryViewModel::saveBody("Left arm", photoBase64())),
       "photoDiary", {"photo"}},
      {"/api/suggestionTicket/saveSuggestionTicket",
       sentJSON(app::TicketFormRules::body("Camera", "It froze", photoBase64())), "ticket", {"attachment"}},
      {"/api/patientSelfEstimation/savePatientSelfEstimation",
       sentJSON(bodyOf(app::estimationCall("", handprints, "1", "103"))),
       "estimation", {}, {"estimationId"}, {"id", "taskId"}},
      {"/api/images/save-part-image", sentJSON(*retake), "partImage", {"partImage"}},
      {"/api/images/save-affected-image", sentJSON(app::BodyMapKeep::areaBody("front_left_lower_arm", photoBase64())),
       "affectedImage", {"partImage"}},
      {"/api/affectedAreaImage/saveAffectedAreaImage", sentJSON(keep.galleryCopyBody("1")), "galleryImage", {"partImage"}},
      {"/api/notifications/addNotificationSchedule", sentJSON(schedule.body()), "notificationSchedule"},
      {"/api/qir/surveyImage/save-survey-image", sentJSON(app::photographUploadBody(view, view, photoBase64())),
       "surveyImage", {"partImage"}, {}, filedPhotograph},
      {"/api/flareTask/save-flare-image", sentJSON(app::photographUploadBody(view, view, photoBase64())), "surveyImage",
       {"partImage"}, {}, filedPhotograph},
      // The health upload sends a list of days; the catalogue's calls for one day take one of them.
      {"/api/appleHealth/saveAppleHeathAndSleepData", days, "health"},
      {"/api/appleHealth/saveHeathAndSleepDataList", days, "health"},
      {"/api/appleHealth/saveAppleHeathInfo", days[0], "health"},
      {"/api/patientSleep/saveSleepInfo", days[0], "health"},
  };
  // Every recording route of the server's table is here or below, but the add-medicine call and the
  // catalogue's JSON voice upload, which no screen of the app sends, and the registration, which
  // makes an account rather than a record (study_server_registration_members_test.cpp).
  std::set<std::string> covered{"/api/qir/registerUser", "/api/patientMedication/savePatientMedication",
                                "/api/userVoiceDiary/uploadUserVoice/",
                                "/api/users/editPatient/", "/api/consent/saveUserConsent",
                                "/api/users/withdrawalAccount", "/api/userVoiceDiary/qirUploadUserVoice",
                                "/api/flareTask/uploadUserFlareVoice", "/api/users/updateAccountSettings",
                                "/api/medicationAnswers/updateMedicineEndDateQirStudy"};
  for (const auto& [path, body] : questionnaireSteps()) covered.insert(path);
  for (const Recording& recording : recordings) covered.insert(recording.path);
#define VELM_FORM(name, path, ...) EXPECT_TRUE(covered.contains(std::string("/api/") + path)) << path;
#define VELM_DAYS_FORM VELM_FORM
#include "server/recording_forms.h"
#undef VELM_FORM
#undef VELM_DAYS_FORM

  for (const Recording& recording : recordings) expectKeptAsSent(recording);

  // An appointment reopened from the calendar and saved again keeps what its form sends as sent
  // too, its "id" beside its "guid".
  const std::string appointmentId = stored("SELECT id FROM records WHERE kind = 'appointment'");
  expectKeptAsSent({"/api/appointment/saveAppointment",
                    sentJSON(app::appointmentBody({"Follow-up, moved", "coordinator@velm-study.local(Demo Coordinator)",
                                                   "2026-12-15T10:00:00.000-0800", appointmentId, "One Time",
                                                   "2026-12-15T09:00:00.000-0800", "Skin check"})),
                    "appointment"});
  EXPECT_EQ(stored("SELECT COUNT(*) FROM records WHERE kind = 'appointment'"), "1") << "the update made a second appointment";
}

// A participant's consent and withdrawal, each signed on its pad, and a voice note's multipart
// upload, whose parts are its members.
TEST_F(StudyServerMembersTest, TheConsentTheWithdrawalAndAVoiceNoteKeepWhatTheirScreensSend) {
  // A second participant, screened and approved, whose consent is due.
  signUp("second@example.org");
  answerEveryScreeningQuestion();
  data("POST", "/api/images/save-part-image", {{"description", "Back"}, {"partImage", photoBase64()}});
  app::ConsentInputs consent;
  consent.date = "12/15/2026";
  consent.userName = "Sam Second";
  consent.signature = photoBase64();
  expectKeptAsSent({"/api/consent/saveUserConsent", sentJSON(app::consentBody(app::ConsentFormKind::adult, consent)), "consent",
                    {"patientSignature"}, {}, {"id", "consentType"}});
  EXPECT_EQ(data("GET", "/api/study/fetchStudies")[0]["study"]["studyStatus"], "9") << "the consent enrolled";

  const std::string recording = recordingBytes(2);
  const platform::Data file(recording.begin(), recording.end());
  for (const char* path : {"/api/userVoiceDiary/qirUploadUserVoice", "/api/flareTask/uploadUserFlareVoice"}) {
    SCOPED_TRACE(path);
    const app::VoiceUpload upload = app::voiceUpload("Morning itch", file, app::voiceUploadFileName(file));
    std::string body(upload.body.begin(), upload.body.end());
    // A part no screen sends, before the closing boundary.
    const std::string closing = "--" + upload.boundary + "--";
    body.insert(body.rfind(closing),
                "--" + upload.boundary + "\r\nContent-Disposition: form-data; name=\"isAdmin\"\r\n\r\ntrue\r\n");
    auto client = loopbackClient();
    const auto reply = client.Post(path, {{"Authorization", "Bearer " + token}}, body,
                                   "multipart/form-data; boundary=" + upload.boundary);
    ASSERT_TRUE(reply);
    ASSERT_EQ(reply->status, 200) << reply->body;
    const json kept = newest("voiceNote");
    EXPECT_EQ(kept["title"], "Morning itch");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM files WHERE stored_name = '" + kept.value("file", std::string()) + "'"), "1");
    EXPECT_FALSE(kept.contains("isAdmin")) << kept.dump();
  }

  // Last: the withdrawal ends the session.
  expectKeptAsSent({"/api/users/withdrawalAccount", sentJSON(app::withdrawalBody("Moving away", photoBase64())),
                    "withdrawal", {"signature"}});
}

// The steps of the questionnaires send only members their route's form takes, and the settings
// switch and a medicine's end date change only what their screens name.
TEST_F(StudyServerMembersTest, QuestionnaireStepsSwitchesAndEndDatesTakeOnlyWhatTheirScreensSend) {
  std::map<std::string, const study_server::RecordingForm*> forms;
#define VELM_FORM(name, path, ...) forms[std::string("/api/") + path] = &study_server::recordingForm(study_server::FormName::name);
#define VELM_DAYS_FORM VELM_FORM
#include "server/recording_forms.h"
#undef VELM_FORM
#undef VELM_DAYS_FORM
  for (const auto& [path, body] : questionnaireSteps()) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(forms.contains(path));
    const auto& members = forms[path]->members;
    for (const auto& [member, value] : body) {
      EXPECT_NE(std::find(members.begin(), members.end(), member), members.end()) << member << " is dropped";
    }
  }
  // The opening steps through the server, with a member no screen sends beside them.
  for (const auto& [path, body] : questionnaireSteps()) {
    if (path.find("FollowUp") != std::string::npos) continue;  // only for a reported event
    SCOPED_TRACE(path);
    json sent = sentJSON(body);
    sent["isAdmin"] = "true";
    EXPECT_TRUE(data("POST", path, sent).is_object());
  }

  // The profile edit's parts are the form's members, and the names it sends are kept.
  const auto edit = app::profileEditRequest({userId, std::nullopt, "Sam", "Jones", std::nullopt, ""}, platform::Date::now(), "");
  ASSERT_TRUE(edit.body);
  const std::string form(edit.body->begin(), edit.body->end());
  const auto& editMembers = forms["/api/users/editPatient/"]->members;
  std::size_t parts = 0;
  const std::string named = "form-data; name=\"";
  for (std::size_t at = form.find(named); at != std::string::npos; at = form.find(named, at + 1)) {
    const std::size_t begins = at + named.size();
    const std::string name = form.substr(begins, form.find('"', begins) - begins);
    EXPECT_NE(std::find(editMembers.begin(), editMembers.end(), name), editMembers.end()) << name << " is dropped";
    ++parts;
  }
  EXPECT_GE(parts, 3u);
  auto client = loopbackClient();
  const auto edited = client.Post("/api/users/editPatient/" + userId, {{"Authorization", "Bearer " + token}}, form,
                                  edit.headers.value("Content-Type").value_or(""));
  ASSERT_TRUE(edited);
  EXPECT_EQ(edited->status, 200) << edited->body;
  EXPECT_EQ(stored("SELECT first_name || ' ' || last_name FROM users WHERE id = " + userId), "Sam Jones");

  // The switch sent by the screen turns its own setting, whatever else the call holds.
  const auto setting = app::settingSent("pushNotifications", false);
  data("POST", "/api/users/updateAccountSettings?Type=" + setting.at("Type") + "&Value=" + setting.at("Value") +
                   "&emailEnabled=false&studyInviteEnabled=false");
  EXPECT_EQ(stored("SELECT push_enabled || email_enabled || study_invite_enabled FROM users WHERE id = " + userId), "011");

  // The end date goes to the medicine the screen names, never to one another member names.
  for (const char* name : {"Demo cream", "Other cream"}) {
    data("POST", "/api/patientMedication/savePatientMedication",
         {{"medicineName", name}, {"dosage", "Thin layer"}, {"totalDuration", "2 weeks"},
          {"dateAdministered", "2026-12-01T09:00:00.000-0800"}, {"affectedAreaName", "Arms"}, {"description", "None"},
          {"durationLeft", ""}});
  }
  const std::string ended = stored("SELECT MIN(id) FROM records WHERE kind = 'medicine'");
  const std::string other = stored("SELECT MAX(id) FROM records WHERE kind = 'medicine'");
  std::string query;
  for (const auto& [key, value] : app::medicineEndDateParameters(ended, "1765000000000", "0")) {
    query += key + "=" + value + "&";
  }
  data("POST", "/api/medicationAnswers/updateMedicineEndDateQirStudy?" + query + "id=" + other);
  EXPECT_EQ(stored("SELECT json_extract(fields, '$.endDate') FROM records WHERE id = " + ended), "1765000000000");
  EXPECT_EQ(stored("SELECT json_extract(fields, '$.endDate') FROM records WHERE id = " + other), "NULL");
}

// The members of each call's body as the study's back end documents them, under "/api/": a
// back end that binds its bodies strictly knows these and refuses any other.
const std::map<std::string, std::set<std::string>> documentedMembers{
    {"/api/qir/registerUser",
     {"firstName", "lastName", "email", "password", "phone", "phoneCode", "deviceId", "dateOfBirth", "healthConditions",
      "userRoles"}},
    {"/api/environmentFactor/saveEnvironmentFactors",
     {"patientId", "studyId", "date", "dateTime", "minTemp", "maxTemp", "uvIndex", "airQuality", "grass", "mold",
      "ragweed", "tree"}},
    {"/api/userTextDiary/saveUserTextDiary", {"title", "text", "date", "userId", "studyId"}},
    {"/api/userPhotoDiary/saveUserPhotoDiaryForQirStudy", {"title", "description", "photo"}},
    {"/api/suggestionTicket/saveSuggestionTicket", {"title", "description", "attachment"}},
    {"/api/appointment/saveAppointment", {"title", "description", "email", "startDate", "endDate", "frequency", "guid", "id"}},
    {"/api/adverseEvents/saveAdverseEvents",
     {"id", "typeOfReaction", "description", "onSetDate", "resolutionDate", "isTreatedByProvider", "isTreatedForEvent",
      "treatedWith", "title", "photo"}},
    {"/api/studyDrugLog/updateStudyDrugLog", {"drugLogId", "initiatedDate", "initiatedTime", "location", "comments", "studyId"}},
    {"/api/patientSelfEstimation/savePatientSelfEstimation", {"estimationId", "rangeMaxVal", "studyId"}},
    {"/api/images/save-part-image", {"description", "id", "partImage", "prevFileName"}},
    {"/api/images/save-affected-image", {"description", "partImage", "imageType"}},
    {"/api/affectedAreaImage/saveAffectedAreaImage", {"studyId", "partImage", "description"}},
    {"/api/notifications/addNotificationSchedule", {"id", "type", "timezone", "startDate", "endDate"}},
    {"/api/answers/save", {"studyId", "answer", "answerDescription", "forward"}},
    {"/api/consent/saveUserConsent", {"age", "date", "parentName", "patientName", "parentSignature", "patientSignature"}},
    {"/api/qir/survey/answer-save", {"surveyId", "answer", "answerDescription", "forward"}},
    {"/api/flareTask/save-flare-survey-ans", {"surveyId", "answer", "answerDescription", "forward"}},
    {"/api/qir/surveyImage/save-survey-image", {"id", "title", "description", "partImage", "prevFileName"}},
    {"/api/flareTask/save-flare-image", {"id", "title", "description", "partImage", "prevFileName"}},
    // The voice diary's and the profile edit's hand-built multipart uploads: their parts.
    {"/api/userVoiceDiary/qirUploadUserVoice", {"title", "file"}},
    {"/api/flareTask/uploadUserFlareVoice", {"title", "file"}},
    {"/api/users/editPatient/", {"firstName", "lastName", "oldPassword", "newPassword", "file"}},
    {"/api/users/updateAccountSettings", {"Type", "Value"}},
    {"/api/users/withdrawalAccount", {"reason", "signature"}},
    {"/api/qir/medication/save", {"taskId", "medicationId", "supplementId", "studyId", "answer", "answerDescription", "forward"}},
    {"/api/qir/savePrescriptionAndOtcMedication",
     {"taskId", "medicationId", "supplementId", "studyId", "answer", "answerDescription", "forward", "questionCondition"}},
    {"/api/flareTask/save-flare-medication",
     {"taskId", "medicationId", "supplementId", "studyId", "answer", "answerDescription", "forward"}},
    {"/api/medicationAnswers/updateMedicineEndDateQirStudy", {"medicationId", "supplementId", "endDate"}},
    {"/api/qir/medicalHistory/answers/saveAnswers",
     {"quesID", "answer", "answerDescription", "forward", "studyId", "choiceDescString"}},
    {"/api/adverseEventAnswers/save",
     {"adverseEventId", "taskId", "studyId", "answer", "answerDescription", "forward", "image1", "image2", "update", "skip"}},
    {"/api/AdverseEventFollowUp/save",
     {"adverseEventId", "taskId", "studyId", "answer", "answerDescription", "forward", "image1", "image2"}},
    // The health upload, each of its days.
    {"/api/appleHealth/saveAppleHeathAndSleepData",
     {"steps", "exercise", "move", "stand", "date", "status", "time", "studyId", "userId"}},
};

// Calls of the study's list that no code of the app sends, whose bodies it documents no member
// of: our server takes for them the members of the call the screens do send.
const std::set<std::string> sentByNoScreen{"/api/patientMedication/savePatientMedication", "/api/userVoiceDiary/uploadUserVoice/",
                                           "/api/medicalHistory/answers/save", "/api/appleHealth/saveHeathAndSleepDataList",
                                           "/api/appleHealth/saveAppleHeathInfo", "/api/patientSleep/saveSleepInfo"};

// Members our server takes from other callers (a step naming the question it answers), which no
// screen of the app sends on these calls.
const std::map<std::string, std::set<std::string>> takenFromOtherCallers{
    {"/api/answers/save", {"quesID"}}, {"/api/qir/survey/answer-save", {"quesID"}},
    {"/api/flareTask/save-flare-survey-ans", {"quesID"}}};

// Every member a recording route takes is one its call documents: each screen's body is tied to its
// route's line above, so a member a screen adds later, and so its route, fails here. What our
// server needs beyond them is told in headers.
TEST_F(StudyServerMembersTest, EveryRecordingRouteTakesOnlyTheMembersItsCallDocuments) {
  std::map<std::string, std::vector<std::string_view>> forms;
#define VELM_FORM(name, path, ...) \
  forms[std::string("/api/") + path] = study_server::recordingForm(study_server::FormName::name).members;
#define VELM_DAYS_FORM VELM_FORM
#include "server/recording_forms.h"
#undef VELM_FORM
#undef VELM_DAYS_FORM
  for (const auto& [path, members] : forms) {
    SCOPED_TRACE(path);
    if (sentByNoScreen.contains(path)) continue;
    ASSERT_TRUE(documentedMembers.contains(path)) << "a route of no documented call";
    const auto& documented = documentedMembers.at(path);
    const auto others = takenFromOtherCallers.find(path);
    for (const std::string_view member : members) {
      const bool fromOthers = others != takenFromOtherCallers.end() && others->second.contains(std::string(member));
      EXPECT_TRUE(documented.contains(std::string(member)) || fromOthers) << member << " is no documented member";
    }
  }
  for (const auto& [path, body] : questionnaireSteps()) {
    const auto others = takenFromOtherCallers.find(path);
    if (others == takenFromOtherCallers.end()) continue;
    for (const std::string& member : others->second) EXPECT_FALSE(body.contains(member)) << path << " sends " << member;
  }
}

}  // namespace
}  // namespace study_server_test
