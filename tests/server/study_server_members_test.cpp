// Every recording route keeps each member its screen sends, as sent, and nothing else: each body
// here is made by the app's own request builder, as the screen fills it, sent through the server
// and read back from its database. A member the app adds and the server does not keep fails here.
#include <gtest/gtest.h>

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
#include "src/adverse_events/side_effect_form.h"
#include "src/base/session_store.h"
#include "src/diaries/text_note_form.h"
#include "src/health/environment_forecast.h"
#include "src/health/health_upload_request.h"
#include "src/home/appointment_form.h"
#include "src/diaries/photos_diary_view_model.h"
#include "src/enrolment/part_image_body.h"
#include "src/gallery/body_map_keep.h"
#include "src/medications/drug_log_entry_form.h"
#include "src/messages/ticket_form_rules.h"
#include "src/photographs/handprint_selection.h"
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
  // Members that name the record itself (kept as its row, not as members), and members the
  // server adds of its own.
  std::set<std::string> identity = {};
  std::set<std::string> added = {"id"};
};

json sentJSON(const app::TextParameters& body) {
  json sent = json::object();
  for (const auto& [key, value] : body) sent[key] = value;
  return sent;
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
    for (const auto& section : testing_support::photographViewTitles) {
      for (const char* view : section) {
        data("POST", "/api/qir/surveyImage/save-survey-image",
             {{"title", view}, {"description", view}, {"id", ""}, {"partImage", photoBase64()}});
      }
    }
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

  std::string userId;
};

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
  keep.begin("Left forearm", photoBase64(), true);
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

  const json days = app::healthUploadBody({{"2026-03-05", 420, 390, 4000, 310, 9, 35}});

  const std::vector<Recording> recordings{
      {"/api/environmentFactor/saveEnvironmentFactors", sentJSON({environment.begin(), environment.end()}),
       "environment"},
      {"/api/userTextDiary/saveUserTextDiary", sentJSON(app::TextNoteForm::body("Monday", "Itchy", std::stoll(userId), "1", now)),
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
      {"/api/patientSelfEstimation/savePatientSelfEstimation", sentJSON(app::estimationBody("", handprints, "1", "")),
       "estimation", {}, {"estimationId"}, {"id", "taskId"}},
      {"/api/images/save-part-image", sentJSON(*retake), "partImage", {"partImage"}},
      {"/api/images/save-affected-image", sentJSON(app::BodyMapKeep::areaBody("Left forearm", photoBase64())),
       "affectedImage", {"partImage"}},
      {"/api/affectedAreaImage/saveAffectedAreaImage", sentJSON(keep.galleryCopyBody("1")), "galleryImage", {"partImage"}},
      {"/api/notifications/addNotificationSchedule", sentJSON(schedule.body()), "notificationSchedule"},
      // The health upload sends a list of days; the catalogue's calls for one day take one of them.
      {"/api/appleHealth/saveAppleHeathAndSleepData", days, "health"},
      {"/api/appleHealth/saveHeathAndSleepDataList", days, "health"},
      {"/api/appleHealth/saveAppleHeathInfo", days[0], "health"},
      {"/api/patientSleep/saveSleepInfo", days[0], "health"},
  };
  // Every recording route of the server's table is here, but the add-medicine call, which no
  // screen of the app sends.
  std::set<std::string> covered{"/api/patientMedication/savePatientMedication"};
  for (const Recording& recording : recordings) covered.insert(recording.path);
#define VELM_FORM(name, path, ...) EXPECT_TRUE(covered.contains(std::string("/api/") + path)) << path;
#define VELM_DAYS_FORM VELM_FORM
#include "server/recording_forms.h"
#undef VELM_FORM
#undef VELM_DAYS_FORM

  for (const Recording& recording : recordings) {
    SCOPED_TRACE(recording.path);
    // What no screen sends, beside what the screen sends.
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
}

}  // namespace
}  // namespace study_server_test
