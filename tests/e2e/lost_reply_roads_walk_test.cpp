// Every road that records, walked through a gateway that loses the reply after the server handled
// the call, holds the call past the program's (shortened) time-out, or drops it unsent; then the
// participant does what people do after the alert: Retry, the same words again, corrected words,
// or a restart of the program. Each row reads the server's database afterwards: one record or
// answer, on its own question, with the words last confirmed, no file left behind, and the screen
// agreeing with what is stored.
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>

#include <httplib.h>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/user_defaults.h"
#include "server/database.h"
#include "tests/e2e/failing_gateway.h"
#include "tests/e2e/participant_walk.h"
#include "tests/support/photograph_view_titles.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// How long the program waits for a reply in these walks, and how long a held call waits: past it.
constexpr int timeOutSeconds = 3;
// A held call is answered a second after the program gave up on it; the participant's next try,
// held behind it, still comes back within its own time-out.
constexpr std::chrono::seconds pause{timeOutSeconds + 1};

enum class Fault { replyLost, heldPastTimeOut, dropped };

// The call a row fails: the `nth` from the start of the walk of `method` to `path`.
struct FailedCall {
  Fault fault;
  std::string method;
  std::string path;
  int nth = 1;
};

// Where a road's walk begins: an enrolled participant's first start on the phone, to the home tab,
// or at the sign-in screen (the access code taken); or a newcomer at the sign-in screen.
enum class Start { enrolled, enrolledAtSignIn, newcomer };

class LostReplyRoadsTest;

struct Road {
  std::string name;
  Start start;
  FailedCall failed;
  // From the start: the road up to the recording act, the act, the alert, the follow-up.
  std::vector<std::string> steps;
  // A start of the program after the first walk, when the row restarts it.
  std::vector<std::string> restart;
  std::function<void(const LostReplyRoadsTest&)> check;
  // What the phone holds before the first walk, and what changes on it before the restart.
  std::function<void(LostReplyRoadsTest&)> prepare = nullptr;
  std::function<void(LostReplyRoadsTest&)> beforeRestart = nullptr;
};

std::ostream& operator<<(std::ostream& stream, const Road& road) { return stream << road.name; }

class LostReplyRoadsTest : public ParticipantWalkTest, public testing::WithParamInterface<Road> {
 public:
  static constexpr const char* email = "robin@example.org";
  static constexpr const char* password = "Secret#R5";

  std::int64_t count(const std::string& sql) const {
    study_server::Database database(folder / "server" / "study.sqlite3");
    return study_server::integerOf(database.query(sql).at(0).at(0));
  }
  std::string text(const std::string& sql) const {
    study_server::Database database(folder / "server" / "study.sqlite3");
    const auto rows = database.query(sql);
    return rows.empty() ? std::string() : study_server::textOf(rows.at(0).at(0));
  }
  std::vector<nlohmann::json> records(const std::string& kind) const { return storedRecords(kind); }
  std::map<std::int64_t, StoredAnswer> answers(const std::string& questionnaire) const {
    return storedAnswers(folder / "server", questionnaire);
  }
  // The screen the program printed at the row's last snapshot, of the first walk or the restart.
  std::string shownAtEnd() const { return printedAt(GetParam().name + "-end"); }
  std::string shownAtFault() const { return firstWalkFault; }
  std::filesystem::path phoneFolder() const { return folder / "phone"; }
  // The status of a GET of a picture's full address on the server, without a session.
  int pictureStatus(const std::string& address) const {
    const std::string base = server->baseURL();
    if (!address.starts_with(base)) return 0;
    httplib::Client client("127.0.0.1", server->port());
    const auto reply = client.Get(address.substr(base.size()));
    return reply ? reply->status : 0;
  }
  using ParticipantWalkTest::output;
  using ParticipantWalkTest::programSettings;
  using ParticipantWalkTest::folder;
  using ParticipantWalkTest::signInCommands;
  std::string passwordHashAtStart;
  // The server's stored files whose names start with `prefix`.
  std::size_t files(const std::string& prefix) const {
    std::size_t found = 0;
    if (!std::filesystem::exists(folder / "server" / "files")) return found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "server" / "files")) {
      if (entry.is_regular_file() && entry.path().filename().string().starts_with(prefix)) ++found;
    }
    return found;
  }

 protected:
  void SetUp() override {
    ParticipantWalkTest::SetUp();
    if (GetParam().start != Start::newcomer) {
      enrolThroughTheServer(email, password);
      passwordHashAtStart = text("SELECT password_hash FROM users");
    }
    gateway = std::make_unique<FailingGateway>(server->port());
    programBaseURL = gateway->baseURL();
    programSettings.push_back("VELM_REQUEST_TIMEOUT=" + std::to_string(timeOutSeconds));
  }
  void TearDown() override {
    gateway.reset();
    ParticipantWalkTest::TearDown();
  }

  void failTheCall(const FailedCall& call) {
    switch (call.fault) {
      case Fault::replyLost:
        return gateway->loseReply(call.method, call.path, call.nth);
      case Fault::heldPastTimeOut:
        return gateway->holdFrom(call.method, call.path, call.nth, pause);
      case Fault::dropped:
        return gateway->dropCall(call.method, call.path, call.nth);
    }
  }

  // The row's script, its "snapshot" lines named after the row.
  std::string scriptOf(const std::vector<std::string>& start, const std::vector<std::string>& steps) const {
    std::vector<std::string> script = start;
    for (const auto& step : steps) {
      if (step == "snapshot-fault") {
        script.push_back(snapshot(GetParam().name + "-fault"));
      } else if (step == "snapshot-end") {
        script.push_back(snapshot(GetParam().name + "-end"));
      } else {
        script.push_back(step);
      }
    }
    return lines(script);
  }

  // The program's words where its script stopped, the screens before, and the one it showed.
  std::string whereItStopped() const {
    const auto stop = output.rfind("walk.txt:");
    const std::size_t end = stop == std::string::npos ? output.size() : stop;
    const std::size_t from = end > 3000 ? end - 3000 : 0;
    return output.substr(from, end - from + 3000);
  }

  std::unique_ptr<FailingGateway> gateway;
  std::string firstWalkFault;
};

TEST_P(LostReplyRoadsTest, KeepsOneRecordWithTheLastConfirmedWords) {
  const Road& road = GetParam();
  failTheCall(road.failed);
  if (road.prepare) road.prepare(*this);
  const std::vector<std::string> start =
      road.start == Start::enrolled
          ? firstStart(email, password)
          : std::vector<std::string>{"type #securityKeyTextField " + std::string(accessCode), "tap #submitBtn"};
  // A walk that stops short (the screen never shows what it should) is told, and the database is
  // read all the same.
  EXPECT_EQ(walk(scriptOf(start, road.steps)), 0) << whereItStopped();
  firstWalkFault = printedAt(road.name + "-fault");
  if (road.failed.fault == Fault::dropped) {
    EXPECT_EQ(gateway->droppedCalls(), 1);
  } else if (road.failed.fault == Fault::replyLost) {
    EXPECT_EQ(gateway->lostReplies(), 1);
  }
  if (road.beforeRestart) road.beforeRestart(*this);
  if (!road.restart.empty()) {
    EXPECT_EQ(walk(scriptOf(secondStart(), road.restart)), 0) << whereItStopped();
  }
  road.check(*this);
}

// The alert after a failed call, kept as a picture, and its one button.
std::vector<std::string> alertAnswered(const std::string& button) {
  return {"wait-for [" + button + "] 30", "snapshot-fault", "alert " + button};
}
const std::vector<std::string> retryAlert = alertAnswered("Retry");
const std::vector<std::string> okAlert = alertAnswered("OK");
const std::vector<std::string> okayAlert = alertAnswered("Ok");

// A script's lines, one a command.
std::vector<std::string> commandsOf(const std::string& script) {
  std::vector<std::string> commands;
  std::size_t start = 0;
  for (std::size_t end; (end = script.find('\n', start)) != std::string::npos; start = end + 1) {
    if (end > start) commands.push_back(script.substr(start, end - start));
  }
  return commands;
}

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}


// The camera's photograph of a body-map area, up to its destination sheet.
std::vector<std::string> bodyMapPhotograph(const std::string& area) {
  return {"tap " + area,     "wait-for Select Option", "alert Camera",     "wait-for Take Picture",
          "tap #timerSelectionBtn", "tap Off",         "tap Take Picture", "wait-for Use Photo",
          "tap Use Photo",   "wait-for Keep (Save to Gallery)"};
}

// The phone's stored value of `key`, as the program left it.
std::optional<std::string> phoneValue(const LostReplyRoadsTest& test, const std::string& key) {
  platform::AppFolders::setDataRoot(test.phoneFolder());
  platform::UserDefaults::resetStandard();
  return platform::UserDefaults::standard().stringForKey(key);
}

// The medication questionnaire to M4 from wherever `open` leaves it at M1, M4 answered, then its
// Previous (the call that fails) and, after the alert, Submit: one medicine, M4 on its question.
std::vector<std::string> medicationPreviousThenSubmit(const std::vector<std::string>& open) {
  return joined({open,
                 {"wait-for Demo item M1", "tap Yes", "tap Next", "wait-for Demo item M2", "tap #searchTapTarget",
                  "wait-for Demo mild steroid cream", "tap Demo mild steroid cream",
                  "wait-for UITextField \"Demo mild steroid cream\"", "tap Next", "wait-for Demo item M3",
                  "type #freeField 10", "tap #dropdownBtn", "pick #unitPicker milligram(mg)", "tap #pickerDoneBtn",
                  "wait-for milligram(mg)", "tap Next", "wait-for Demo item M4", "tap Every day", "tap #previousBtn"},
                 retryAlert,
                 {"wait-for-gone Loading", "tap Every day", "tap Submit", "wait-for Medication added successfully.",
                  "snapshot-end", "alert OK"}});
}

void oneMedicineAnsweredOnItsQuestions(const LostReplyRoadsTest& test) {
  const auto medicines = test.records("medicine");
  ASSERT_EQ(medicines.size(), 1u) << "a second medicine from the repeat";
  EXPECT_EQ(medicines[0].value("medicineName", ""), "Demo mild steroid cream");
  EXPECT_EQ(medicines[0].value("frequency", "Every day"), "Every day");
}

const std::vector<std::string> openAccount = {"tap #sideMenuBtn", "wait-for My Account", "tap My Account",
                                              "wait-for #editBtn"};
const std::vector<std::string> openSettings = {"tap #sideMenuBtn", "wait-for Settings", "tap Settings",
                                               "wait-for Invitation to Future Studies"};

std::vector<Road> enrolledRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      {"ItchStepDroppedThenRetried", Start::enrolled, {Fault::dropped, "POST", "qir/survey/answer-save", 2},
       joined({{"tap Itch Survey", "wait-for Demo item I1", "tap #nextBtn"}, retryAlert,
               {"wait-for Demo item I1", "tap #nextBtn", "wait-for Demo item I2", "wait-for-gone Loading",
                "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Question 2 of 5"));
         const auto stored = test.answers("survey");
         ASSERT_TRUE(stored.contains(0));
         EXPECT_EQ(stored.at(0).answer, "0");
         EXPECT_FALSE(stored.contains(1)) << "I2 is not answered yet";
       }},
      {"MedicationFromHomePreviousLostThenSubmit", Start::enrolled,
       {Fault::replyLost, "POST", "qir/medication/save", 5},
       medicationPreviousThenSubmit({"tap Medication usage"}), {}, oneMedicineAnsweredOnItsQuestions},
      {"MedicationFromFlarePreviousLostThenSubmit", Start::enrolled,
       {Fault::replyLost, "POST", "flareTask/save-flare-medication", 5},
       medicationPreviousThenSubmit({"tap #flareTasks", "wait-for Medication usage", "tap Medication usage"}), {},
       oneMedicineAnsweredOnItsQuestions},
      {"MedicationFromTheListPreviousLostThenSubmit", Start::enrolled,
       {Fault::replyLost, "POST", "qir/savePrescriptionAndOtcMedication", 5},
       medicationPreviousThenSubmit({"tap #sideMenuBtn", "wait-for Medications", "tap Medications",
                                     "wait-for #addNewMedBtn", "tap #addNewMedBtn", "wait-for [Prescription medication]",
                                     "alert Prescription medication"}),
       {}, oneMedicineAnsweredOnItsQuestions},
      {"TicketHeldThenCorrected", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "suggestionTicket/saveSuggestionTicket", 1},
       joined({{"tap #sideMenuBtn", "wait-for Settings", "tap Settings", "wait-for Support", "tap Support",
                "wait-for Raise a ticket", "tap Raise a ticket", "wait-for #titleField", "type #titleField Reminder came twice",
                "type #descriptionField Two reminders arrived this morning.", "tap #uploadAttachmentBtn",
                "alert Gallery", "wait-for #photoLibraryGrid", "tap #libraryPhoto2", "wait-for Change the photograph",
                "tap Submit"},
               retryAlert,
               {"type #titleField , then once", "tap Submit", "wait-for we have received your ticket 30", "alert OK",
                "wait-for Reminder came twice", "snapshot-end"}}),
       {},
       [](T test) {
         const auto tickets = test.records("ticket");
         ASSERT_EQ(tickets.size(), 1u);
         EXPECT_EQ(tickets[0].value("title", ""), "Reminder came twice, then once");
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'ticket'"), 1);
       }},
      {"TextNoteLostThenCorrected", Start::enrolled,
       {Fault::replyLost, "POST", "userTextDiary/saveUserTextDiary", 1},
       joined({{"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for #addVoiceNoteBtn", "tap Text Notes",
                "tap #addVoiceNoteBtn", "wait-for #titleTextField", "type #titleTextField After lunch",
                "type #descTextField Hands itchy", "tap #submitBtn"},
               okAlert,
               {"type #descTextField , again", "tap #submitBtn", "wait-for Note saved successfully", "alert OK",
                "wait-for #addVoiceNoteBtn", "tap Text Notes", "wait-for After lunch", "snapshot-end"}}),
       {},
       [](T test) {
         const auto notes = test.records("textNote");
         ASSERT_EQ(notes.size(), 1u);
         EXPECT_EQ(notes[0].value("text", ""), "Hands itchy, again") << notes[0].dump();
       }},
      {"DoseLostThenRestart", Start::enrolled, {Fault::replyLost, "POST", "studyDrugLog/updateStudyDrugLog", 1},
       joined({{"tap Study Drug Log", "wait-for Week 1 dose", "tap Week 1 dose", "wait-for #submitButton",
                "tap #datePickerButton", "wait-for [Ok]", "alert Ok", "tap #nowButton", "type #locationField Home",
                "type #commentsTextView Evening dose with dinner", "tap #submitButton"},
               okAlert}),
       {"tap Study Drug Log", "wait-for Evening dose with dinner", "snapshot-end"},
       [](T test) {
         ASSERT_EQ(test.records("drugLog").size(), 1u);
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Evening dose with dinner"));
       }},
      {"ProfilePasswordLostThenCorrectedName", Start::enrolled,
       {Fault::replyLost, "POST", "users/editPatient/1", 1},
       joined({openAccount,
               {"tap #editBtn", "alert OK", "type #mLastNameTextField son", "type #mOldPasswordTextField Secret#R5",
                "type #mNewPasswordTextField Changed#34", "tap #mHideInfoViewButton",
                "type #mReenterPasswordTextField Changed#34", "tap #mSaveButton"},
               okAlert,
               {"type #mLastNameTextField s", "tap #mSaveButton", "wait-for Profile Updated successfully",
                "snapshot-end", "alert OK"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.text("SELECT last_name FROM users"), "Weeksons");
         EXPECT_NE(test.text("SELECT password_hash FROM users"), test.passwordHashAtStart);
         EXPECT_THAT(test.shownAtEnd(), Not(HasSubstr("The current password is not correct")));
       }},
      {"ProfilePhotographLostThenAnother", Start::enrolled,
       {Fault::replyLost, "POST", "users/editPatient/1", 1},
       joined({openAccount,
               {"tap #editBtn", "alert OK", "tap #mPhotoButton", "alert Gallery", "wait-for #photoLibraryGrid",
                "tap #libraryPhoto2", "wait-for #mNewPasswordTextField", "tap #mSaveButton"},
               okAlert,
               {"tap #mPhotoButton", "alert Gallery", "wait-for #photoLibraryGrid", "tap #libraryPhoto3",
                "wait-for #mNewPasswordTextField", "tap #mSaveButton",
                "wait-for Profile Updated successfully", "snapshot-end", "alert OK"}}),
       {},
       [](T test) {
         ASSERT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'profilePhoto'"), 1);
         EXPECT_EQ(test.files("profilePhoto"), 1u) << "no photograph left behind";
         const auto shown = phoneValue(test, "imageURL");
         ASSERT_TRUE(shown.has_value());
         EXPECT_THAT(*shown, HasSubstr(test.text("SELECT stored_name FROM files WHERE kind = 'profilePhoto'")));
         EXPECT_EQ(test.pictureStatus(*shown), 200) << *shown;
       }},
      {"SettingLostThenShownAsStored", Start::enrolled,
       {Fault::replyLost, "POST", "users/updateAccountSettings", 1},
       joined({openSettings, {"tap #emailNotifications", "wait-for [Yes]", "alert Yes"}, retryAlert,
               {"wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         const std::string stored = test.text("SELECT email_enabled FROM users");
         const auto phone = phoneValue(test, "emailEnabled");
         EXPECT_EQ(phone.value_or("none"), stored) << "the phone keeps what the server holds";
         EXPECT_THAT(test.shownAtEnd(), HasSubstr(std::string("#emailNotifications ") + (stored == "1" ? "on" : "off")));
       }},
      {"WithdrawalLostThenSentAgain", Start::enrolled, {Fault::replyLost, "POST", "users/withdrawalAccount", 1},
       joined({openAccount,
               {"tap #deactivateBtn", "wait-for want to end my participation", "type #reasonTextView Moving abroad",
                "draw #signatureView", "tap #doneBtn", "scroll #scrollView bottom", "tap #submitBtn"},
               retryAlert, {"tap #submitBtn", "wait-for #logInButton", "snapshot-end"}}),
       {},
       [](T test) {
         ASSERT_EQ(test.records("withdrawal").size(), 1u);
         EXPECT_EQ(test.count("SELECT withdrawn FROM users"), 1);
         EXPECT_EQ(test.output.find("Your session has expired"), std::string::npos) << "the repeat was refused";
       }},
      {"BodyMapLostThenAnotherArea", Start::enrolled,
       {Fault::replyLost, "POST", "images/save-affected-image", 1},
       joined({{"tap Body Map", "wait-for NEXT", "tap NEXT", "wait-for #rightthighBtn"},
               bodyMapPhotograph("#rightthighBtn"), {"alert Keep (Save to Gallery)"}, retryAlert,
               {"wait-for #rightthighBtn"}, bodyMapPhotograph("#headBodySectionBtn"),
               {"alert Keep (Save to Gallery)", "wait-for Image saved successfully", "snapshot-end", "alert OK"}}),
       {},
       [](T test) {
         std::vector<std::string> areas;
         for (const auto& kept : test.records("affectedImage")) areas.push_back(kept.value("description", ""));
         EXPECT_THAT(areas, testing::UnorderedElementsAre("front_right_thigh", "front_head"));
         EXPECT_EQ(test.files("affectedImage_"), areas.size()) << "each kept photograph is a file of its own";
       }},
  };
}

// Nights and walks of the days from `from` to `to` days back (0 is today), in the health store's
// file the program reads at its start.
void healthDays(LostReplyRoadsTest& test, int from, int to) {
  const std::int64_t today = std::time(nullptr) / 86400 * 86400;
  nlohmann::json days{{"steps", nlohmann::json::array()}, {"sleep", nlohmann::json::array()},
                      {"activitySummaries", nlohmann::json::array()}};
  for (int back = from; back >= to; --back) {
    const std::int64_t day = today - back * 86400;
    days["sleep"].push_back({{"start", day}, {"end", day + 6 * 3600}, {"value", "Asleep Core"}});
    days["steps"].push_back({{"start", day + 9 * 3600}, {"end", day + 10 * 3600}, {"value", 6000 + 250 * back}});
  }
  std::ofstream(test.folder / "health.json") << days.dump();
}

// The adverse-event report up to its last question, answered with a photograph.
const std::vector<std::string> reportAdverseEvent = {
    "tap #sideMenuBtn", "wait-for Adverse Events", "tap Adverse Events", "wait-for #addEventBtn", "tap #addEventBtn",
    "wait-for \"Question 1 of 5\"", "type #blankTextField Itchy rash on both wrists", "tap #nextBtn",
    "wait-for \"Question 2 of 5\"", "tap #dateField", "tap Done", "tap #nextBtn", "wait-for \"Question 3 of 5\"",
    "tap Mild", "tap #nextBtn", "wait-for \"Question 4 of 5\"", "tap Yes", "tap #nextBtn",
    "wait-for \"Question 5 of 5\"", "tap #selectPhotoBtn1", "alert Camera", "wait-for Take Picture",
    "tap Take Picture", "wait-for Use Photo", "tap Use Photo", "wait-for \"Question 5 of 5\""};

std::size_t reportedAdverseEvents(const LostReplyRoadsTest& test) {
  std::size_t reported = 0;
  for (const auto& event : test.records("adverseEvent")) reported += event.value("reported", true) ? 1 : 0;
  return reported;
}

std::vector<Road> moreEnrolledRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      {"VoiceNoteHeldThenSentAgain", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "userVoiceDiary/qirUploadUserVoice", 1},
       joined({{"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for #addVoiceNoteBtn",
                "tap #addVoiceNoteBtn", "wait-for #mTitleTextField", "type #mTitleTextField Morning itch",
                "tap #recordButton", "wait-for UILabel \"11\" #timerLbl 15", "tap #recordButton", "tap #submitBtn"},
               retryAlert, {"tap #submitBtn", "wait-for Recording saved successfully 30", "alert OK", "snapshot-end"}}),
       {},
       [](T test) {
         ASSERT_EQ(test.records("voiceNote").size(), 1u);
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'voiceNote'"), 1);
       }},
      {"PhotoDiaryLostThenCorrected", Start::enrolled,
       {Fault::replyLost, "POST", "userPhotoDiary/saveUserPhotoDiaryForQirStudy", 1},
       joined({{"tap Body Map", "wait-for NEXT", "tap NEXT", "wait-for #rightthighBtn"},
               bodyMapPhotograph("#rightthighBtn"),
               {"alert Keep and attach to My Diary", "wait-for #titleField", "wait-for-gone Loading",
                "type #titleField Right thigh", "tap #saveBtn"},
               retryAlert,
               {"type #titleField , evening", "tap #saveBtn", "wait-for Image saved to your diary", "alert OK",
                "wait-for Right thigh, evening", "snapshot-end"}}),
       {},
       [](T test) {
         const auto entries = test.records("photoDiary");
         ASSERT_EQ(entries.size(), 1u);
         EXPECT_EQ(entries[0].value("title", ""), "Right thigh, evening");
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'photoDiary'"), 1);
       }},
      // The report's last step closes the questionnaire whatever its reply; after a lost reply the
      // list, read again, shows the one event the server kept.
      {"AdverseEventReportLostAtItsLastStep", Start::enrolled,
       {Fault::replyLost, "POST", "adverseEventAnswers/save", 6},
       joined({reportAdverseEvent, {"tap #nextBtn"}, retryAlert,
               {"wait-for Itchy rash on both wrists", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(reportedAdverseEvents(test), 1u);
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Itchy rash on both wrists"));
       }},
      {"AdverseEventEditLostThenCorrected", Start::enrolled,
       {Fault::replyLost, "POST", "adverseEvents/saveAdverseEvents", 1},
       joined({reportAdverseEvent,
               {"tap #nextBtn", "wait-for Your adverse event has been recorded", "alert OK",
                "wait-for Itchy rash on both wrists", "tap #viewBtn", "wait-for View Ongoing Adverse Event Details",
                "tap #editButton", "wait-for Edit Adverse Event Details", "type #treatedWith Cool compress",
                "tap #submitButton"},
               retryAlert,
               {"type #treatedWith , twice a day", "tap #submitButton", "wait-for Side Effect Updated", "alert OK",
                "wait-for View Ongoing Adverse Event Details", "snapshot-end"}}),
       {},
       [](T test) {
         ASSERT_EQ(reportedAdverseEvents(test), 1u);
         for (const auto& event : test.records("adverseEvent")) {
           if (event.value("reported", true)) {
             EXPECT_EQ(event.value("treatedWith", ""), "Cool compress, twice a day");
           }
         }
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Cool compress, twice a day"));
       }},
      {"AppointmentDroppedThenSentAgain", Start::enrolled, {Fault::dropped, "POST", "appointment/saveAppointment", 1},
       joined({{"tap Calendar", "wait-for #addEventBtn", "tap #addEventBtn", "wait-for CREATE NEW TASK",
                "type #titleTextField Skin check", "type #noteTextField Bring the diary", "tap #selectTeamMemberBtn",
                "wait-for Demo Coordinator", "tap Demo Coordinator", "tap #selDateBtn", "tap #doneBtn",
                "tap #termsBtn", "tap #createEvent"},
               retryAlert,
               {"tap #createEvent", "wait-for Appointment made successfully", "alert OK", "wait-for Skin check",
                "snapshot-end"}}),
       {},
       [](T test) {
         const auto stored = test.records("appointment");
         ASSERT_EQ(stored.size(), 1u);
         EXPECT_EQ(stored[0].value("title", ""), "Skin check");
       }},
      {"GuidedPhotographLostThenRetaken", Start::enrolled,
       {Fault::replyLost, "POST", "qir/surveyImage/save-survey-image", 1},
       joined({{"tap Photographs", "wait-for Full Body", "tap Full Body", "wait-for Front of your body",
                "tap Front of your body"},
               commandsOf(cameraShot("[Retry]")), {"snapshot-fault", "alert Retry", "tap Front of your body"},
               commandsOf(cameraShot("Photo successfully saved.")), {"alert OK", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'surveyImage'"), 1);
         EXPECT_EQ(test.files("surveyImage_"), 1u) << "the view holds one picture";
       }},
      {"ScheduleHeldThenSavedAgain", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "notifications/addNotificationSchedule", 1},
       joined({{"tap #sideMenuBtn", "wait-for Settings", "tap Settings", "wait-for Choose when notifications may arrive",
                "tap Choose when notifications may arrive", "wait-for 08:00", "tap #fromTimeBtn", "tap #doneBtn",
                "tap #saveBtn"},
               okayAlert, {"tap #saveBtn", "wait-for Notification schedule saved 30", "alert OK", "snapshot-end"}}),
       {},
       [](T test) { EXPECT_EQ(test.records("notificationSchedule").size(), 1u); }},
      {"HealthUploadLostThenANewDay", Start::enrolled,
       {Fault::replyLost, "POST", "appleHealth/saveAppleHeathAndSleepData", 1},
       joined({{"tap Data", "wait-for Sync Data", "tap Sync Data"}, retryAlert}),
       {"tap Data", "wait-for Sync Data", "tap Sync Data", "wait-for Data Saved Successfully", "alert Ok",
        "snapshot-end"},
       [](T test) {
         std::set<std::string> dates;
         const auto days = test.records("health");
         for (const auto& day : days) dates.insert(day.value("date", ""));
         EXPECT_EQ(dates.size(), days.size()) << "one record a day";
         EXPECT_EQ(days.size(), 4u) << "three days, then a fourth: none lost";
       },
       [](LostReplyRoadsTest& test) {
         healthDays(test, 3, 1);
         test.programSettings.push_back("VELM_HEALTH_DATA_FILE=" + (test.folder / "health.json").string());
       },
       [](LostReplyRoadsTest& test) { healthDays(test, 3, 0); }},
  };
}

// The sign-in up to the code typed, before its Submit.
std::vector<std::string> signInToTheCode() {
  auto commands = LostReplyRoadsTest::signInCommands(LostReplyRoadsTest::email, LostReplyRoadsTest::password);
  commands.resize(static_cast<std::size_t>(
      std::find(commands.begin(), commands.end(), "tap #submitButton") - commands.begin()));
  return commands;
}

std::vector<Road> lastRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      {"VerificationLostThenSubmittedAgain", Start::enrolledAtSignIn, {Fault::replyLost, "POST", "otp/verifyOtp", 1},
       // The code stays typed, and the alert's Retry sends it again.
       joined({signInToTheCode(), {"tap #submitButton"}, retryAlert, {"wait-for Enable personal passcode", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM sessions"), 1) << "the phone's one session";
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("SetPasscodeViewController"));
       }},
      {"FlareItchStepHeldThenNext", Start::enrolled,
       {Fault::heldPastTimeOut, "POST", "flareTask/save-flare-survey-ans", 2},
       joined({{"tap #flareTasks", "wait-for Itch Survey", "tap Itch Survey", "wait-for Demo item I1", "tap #nextBtn"},
               retryAlert,
               {"wait-for Demo item I1", "tap #nextBtn", "wait-for Demo item I2 30", "wait-for-gone Loading",
                "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Question 2 of 5"));
         const std::string flare = " FROM answers WHERE questionnaire NOT IN ('screening', 'medicalHistory')";
         EXPECT_EQ(test.count("SELECT COUNT(*)" + flare + " AND position = 0"), 1) << "I1 once";
         EXPECT_EQ(test.count("SELECT COUNT(*)" + flare + " AND position > 0"), 0) << "I2 not answered yet";
       }},
      {"MedicineEndDateLostThenSavedAgain", Start::enrolled,
       {Fault::replyLost, "POST", "medicationAnswers/updateMedicineEndDateQirStudy", 1},
       joined({{"tap #sideMenuBtn", "wait-for Medications", "tap Medications", "wait-for Demo cream",
                "tap Demo cream, Prescription medication", "wait-for #editBtn", "tap #editBtn",
                "tap #selectEndDateBtn", "wait-for #doneBtn", "tap #doneBtn", "tap #saveBtn"},
               retryAlert,
               {"tap #saveBtn", "wait-for Medication end date updated successfully", "alert OK", "tap Archived",
                "wait-for Demo cream", "snapshot-end"}}),
       {},
       [](T test) {
         const auto medicines = test.records("medicine");
         ASSERT_EQ(medicines.size(), 1u);
         EXPECT_TRUE(medicines[0].contains("endDate")) << medicines[0].dump();
       },
       [](LostReplyRoadsTest& test) {
         study_server::Database database(test.folder / "server" / "study.sqlite3");
         database.run("INSERT INTO records (user_id, kind, fields, created_at) VALUES (1, 'medicine', ?1, ?2)",
                      {std::string(R"({"medicineName":"Demo cream","type":"Prescription medication"})"),
                       static_cast<std::int64_t>(std::time(nullptr))});
       }},
  };
}

// Every view of the photograph task's five sections from the camera, up to the close-up review.
std::vector<std::string> everyPhotographSection() {
  std::vector<std::string> commands = {"tap Photographs", "wait-for Full Body", "tap Full Body"};
  for (const auto& section : testing_support::photographViewTitles) {
    commands.push_back("wait-for " + std::string(section[0]));
    for (const char* view : section) {
      commands.push_back("tap " + std::string(view));
      for (auto& line : commandsOf(cameraShot("Photo successfully saved."))) commands.push_back(line);
      commands.push_back("alert OK");
    }
  }
  commands.push_back("wait-for Upper Extremity");
  commands.push_back("wait-for-gone Loading");
  return commands;
}

// Yes (a tap that turns it on; tapped again it turns off), Next, and the camera's photograph.
const std::vector<std::string> scalpPhotograph = {"tap Yes", "tap Next", "wait-for [Camera]", "alert Camera",
                                                  "wait-for Take Picture", "tap Take Picture", "wait-for Use Photo",
                                                  "tap Use Photo"};

std::vector<Road> photographTaskRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The twenty views, then the right side of the scalp, whose reply is lost: taken again, it
      // is the scalp's one picture; the left side declined; the estimate saved.
      {"ScalpPhotographLostThenRetaken", Start::enrolled,
       {Fault::replyLost, "POST", "qir/surveyImage/save-survey-image", 21},
       joined({everyPhotographSection(),
               {"tap Continue", "wait-for Do you have eczema on the right side of your scalp?"}, scalpPhotograph,
               retryAlert, {scalpPhotograph.begin() + 1, scalpPhotograph.end()},
               {"wait-for photograph saved successfully", "alert OK", "wait-for left side of your scalp", "tap No",
                "tap Next", "wait-for handprints", "tap #twoBtn", "tap #fiveBtn", "tap #twoBtn", "tap Next",
                "wait-for Data saved successfully", "alert OK", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'surveyImage'"), 21)
             << "twenty views and the scalp's one picture";
         EXPECT_EQ(test.files("surveyImage_"), 21u);
         EXPECT_EQ(test.records("estimation").size(), 1u);
       }},
  };
}

const WalkingParticipant newcomer{"Robin", "Newman", "robin@example.org", "Secret#R5"};

std::vector<std::string> toStudyList() {
  return commandsOf(signUpToStudyListScript(newcomer, [](const std::string&) { return "/dev/null"; }));
}

// From the study list to the screening's first question.
const std::vector<std::string> toScreening = {"tap Continue", "wait-for Proceed", "tap Proceed",
                                              "wait-for Demo item S1"};
const std::vector<std::string> screeningS1ToS5 = {
    "tap Yes", "tap Next", "wait-for Demo item S2", "tap 1 to 5 years", "tap Next", "wait-for Demo item S3",
    "tap Arms or hands", "tap Next", "wait-for Demo item S4", "type #blankTextField A moisturiser", "done",
    "tap Next", "wait-for Demo item S5"};
// A screening photograph of `part` from the camera, sent, then what the screen shows after it.
std::vector<std::string> screeningPhotograph(const std::string& part, const std::string& after) {
  return {"tap " + part,          "wait-for [Camera]", "alert Camera", "wait-for Take Picture", "tap Take Picture",
          "wait-for Use Photo",   "tap Use Photo",     after};
}

std::vector<Road> newcomerRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      {"RegistrationLostThenSignUpAgain", Start::newcomer, {Fault::replyLost, "POST", "qir/registerUser", 1},
       joined({{"wait-for #logInButton", "tap #signUpButton", "wait-for #firstNameTextField",
                "type #firstNameTextField Robin", "type #lastNameTextField Newman", "tap #ageBtn",
                "type #monthField 02281990", "type #emailTextField robin@example.org", "tap #phnFieldBtn",
                "type #countryCodeField 5551234567", "type #passwordTextField Secret#R5", "tap #crossBtnOutlt",
                "tap #typeOfPatientBtn", "tap Eczema", "tap #signUpButton"},
               retryAlert, {"tap #signUpButton", "wait-for Email code to", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM users"), 1);
         EXPECT_EQ(test.output.find("already exists"), std::string::npos) << "the repeat was refused";
       }},
      {"ScreeningDisqualifyingStepLostThenCorrected", Start::newcomer, {Fault::replyLost, "POST", "answers/save", 2},
       joined({toStudyList(), toScreening, {"tap No", "tap Next"}, okAlert,
               {"wait-for-gone Loading", "tap Yes", "tap Next", "wait-for Demo item S2", "snapshot-end"}}),
       {},
       [](T test) {
         const auto stored = test.answers("screening");
         ASSERT_TRUE(stored.contains(0));
         EXPECT_EQ(stored.at(0).description, "Yes");
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Question 2 of 5"));
       }},
      {"ScreeningFinishingStepHeldThenCorrected", Start::newcomer,
       {Fault::heldPastTimeOut, "POST", "answers/save", 6},
       joined({toStudyList(), toScreening, screeningS1ToS5, {"tap A lot", "tap Submit"}, okAlert,
               {"wait-for-gone Loading", "tap A little", "tap Submit", "wait-for We will review your answers 30",
                "snapshot-end"}}),
       {},
       [](T test) {
         const auto stored = test.answers("screening");
         ASSERT_TRUE(stored.contains(4));
         EXPECT_EQ(stored.at(4).description, "A little");
       }},
      {"ScreeningPhotographLostThenRetaken", Start::newcomer, {Fault::replyLost, "POST", "images/save-part-image", 1},
       joined({toStudyList(), toScreening, screeningS1ToS5,
               {"tap A lot", "tap Submit", "wait-for We will review your answers", "tap #yesBtn",
                "wait-for #continueBtn", "tap #continueBtn", "wait-for Face and Neck"},
               screeningPhotograph("Arms and Hands", "wait-for [Retry] 30"), {"snapshot-fault", "alert Retry"},
               screeningPhotograph("Arms and Hands", "wait-for Please choose your second photo"),
               screeningPhotograph("Face and Neck", "wait-for Please choose your third photo"),
               screeningPhotograph("Chest and Abdomen", "wait-for Waiting for Approval"),
               {"wait-for We will review your answers and photos.", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'partImage'"), 3);
         EXPECT_EQ(test.count("SELECT COUNT(DISTINCT description) FROM files WHERE kind = 'partImage'"), 3);
         EXPECT_EQ(test.files("partImage"), 3u);
         EXPECT_EQ(test.output.find("Cannot upload more than 3 photos"), std::string::npos) << "the third was refused";
       }},
  };
}

std::string roadName(const testing::TestParamInfo<Road>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Enrolled, LostReplyRoadsTest, testing::ValuesIn(enrolledRoads()), roadName);
INSTANTIATE_TEST_SUITE_P(EnrolledMore, LostReplyRoadsTest, testing::ValuesIn(moreEnrolledRoads()), roadName);
INSTANTIATE_TEST_SUITE_P(EnrolledLast, LostReplyRoadsTest, testing::ValuesIn(lastRoads()), roadName);
INSTANTIATE_TEST_SUITE_P(PhotographTask, LostReplyRoadsTest, testing::ValuesIn(photographTaskRoads()), roadName);
INSTANTIATE_TEST_SUITE_P(Newcomer, LostReplyRoadsTest, testing::ValuesIn(newcomerRoads()), roadName);

}  // namespace
}  // namespace e2e
