// Ten minutes away and the passcode, walked against the study server from each screen that sends
// or reads as it appears: the lock hides the screen and the unlock brings it back, as a full-screen
// presentation does. The unlock sends nothing the participant did not send (only the screens'
// reads on appearance reach the server), the database stays as it was, and the screen too: drawn
// the same to the pixel, and what it presents (a sheet, a picker, the camera) answers as before.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>

#include "server/database.h"
#include "tests/e2e/failing_gateway.h"
#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// A screen reached from the home tab and the walk's checks of it across the lock.
struct UnlockRow {
  std::string name;
  // From the home tab to the screen, settled.
  std::vector<std::string> steps = {};
  // The calls the screens make as they appear again, "METHOD path", none with a key.
  std::vector<std::string> readsOnAppearance = {};
  // What the participant waits for once the lock is gone, before the picture.
  std::vector<std::string> afterUnlock = {};
  // The screen shows the same after the unlock as before the lock.
  bool sameScreen = true;
  // A call whose reply the gateway loses on the way to the screen: "METHOD path" and which one.
  std::optional<std::pair<std::string, int>> lostReply = std::nullopt;
  std::function<void(const class UnlockWalkTest&)> check = nullptr;
  // In place of the first start to the home tab, for a row that starts elsewhere; and what changes
  // on the server before it.
  std::vector<std::string> start = {};
  std::function<void(const class UnlockWalkTest&)> prepare = nullptr;
  // What the participant does once the picture after the unlock is kept, and waits for: what was
  // presented before the lock answers its own buttons, or a tap around it, as it did.
  std::vector<std::string> then = {};
};

std::ostream& operator<<(std::ostream& stream, const UnlockRow& row) { return stream << row.name; }

// A file's bytes: two pictures drawn alike are the same bytes.
std::string bytesOf(const std::string& file) {
  std::ifstream stream(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Every row of every table, as text, in an order of its own: what the server holds.
std::vector<std::string> databaseRows(const std::filesystem::path& file) {
  study_server::Database database(file);
  std::vector<std::string> rows;
  for (const auto& table : database.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
    const std::string name = study_server::textOf(table.at(0));
    for (const auto& row : database.query("SELECT * FROM \"" + name + "\"")) {
      std::string line = name + ":";
      for (const auto& value : row) {
        line += " " + (std::holds_alternative<std::nullptr_t>(value) ? std::string("null")
                                                                        : std::holds_alternative<std::int64_t>(value)
                                                                              ? std::to_string(std::get<std::int64_t>(value))
                                                                              : study_server::textOf(value));
      }
      rows.push_back(line);
    }
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

class UnlockWalkTest : public ParticipantWalkTest, public testing::WithParamInterface<UnlockRow> {
 public:
  static constexpr const char* email = "una.unlock@example.org";
  static constexpr const char* password = "Secret#U4";

  std::string before() const { return printedAt(GetParam().name + "-before"); }
  // A printed screen without its command line and the program's log lines after it.
  static std::string screenOnly(const std::string& printed) {
    std::string screen;
    std::istringstream lines(printed);
    std::getline(lines, screen);
    screen.clear();
    for (std::string line; std::getline(lines, line);) {
      if (!line.starts_with("[")) screen += line + "\n";
    }
    return screen;
  }
  std::string after() const { return printedAt(GetParam().name + "-after"); }
  std::string overTheLock() const { return printedAt(GetParam().name + "-lock"); }
  std::filesystem::path database() const { return folder / "server" / "study.sqlite3"; }
  using ParticipantWalkTest::firstStart;
  using ParticipantWalkTest::forgetParticipantInformation;

 protected:
  void SetUp() override {
    ParticipantWalkTest::SetUp();
    enrolThroughTheServer(email, password);
    reachThroughAGateway();
  }

  // The row's walk: the screen, its picture, ten minutes away, a wrong passcode and its alert over
  // the lock, the passcode, the screen again and its picture.
  std::string script() const {
    const UnlockRow& row = GetParam();
    std::vector<std::string> commands = row.start.empty() ? firstStart(email, password) : row.start;
    commands.insert(commands.end(), row.steps.begin(), row.steps.end());
    for (const std::string& line :
         {snapshot(row.name + "-before"), std::string("background 600"), std::string("wait-for Enter personal passcode"),
          std::string("type #passcodeTextField1 9999"), std::string("tap #submitBtn"),
          std::string("wait-for Incorrect Passcode!"), snapshot(row.name + "-lock"), std::string("alert Retry"),
          "type #passcodeTextField1 " + std::string(passcode), std::string("tap #submitBtn"),
          std::string("wait-for-gone Enter personal passcode")}) {
      commands.push_back(line);
    }
    commands.insert(commands.end(), row.afterUnlock.begin(), row.afterUnlock.end());
    commands.push_back("wait-for-gone Loading");
    commands.push_back(snapshot(row.name + "-after"));
    commands.insert(commands.end(), row.then.begin(), row.then.end());
    return lines(commands);
  }

  // The calls that came between the picture before the lock and the one after it, "METHOD path", a
  // keyed one marked so.
  std::vector<std::string> callsBetweenThePictures() const {
    const auto takenAt = [this](const std::string& step) {
      return std::chrono::file_clock::to_sys(std::filesystem::last_write_time(picture(GetParam().name + step)));
    };
    const auto first = takenAt("-before");
    const auto last = takenAt("-after");
    std::vector<std::string> calls;
    for (const auto& call : gateway->arrivals()) {
      if (call.at < first || call.at > last) continue;
      calls.push_back(call.method + " " + call.path.substr(std::string("/api/").size()) + (call.keyed ? " (keyed)" : ""));
    }
    return calls;
  }

  // What the server held when the first call after the picture came, before it handled that call.
  std::mutex heldLock;
  std::optional<std::vector<std::string>> heldBeforeTheUnlock;
};

TEST_P(UnlockWalkTest, TheUnlockGivesBackTheScreenAndSendsOnlyItsReads) {
  const UnlockRow& row = GetParam();
  if (row.prepare) row.prepare(*this);
  if (row.lostReply) gateway->loseReply("POST", row.lostReply->first, row.lostReply->second);
  const std::string firstPicture = picture(row.name + "-before");
  // A picture of an earlier run in the same folder would mark the lock too early.
  std::filesystem::remove(firstPicture);
  gateway->whenCallComes([this, firstPicture](const std::string&, const std::string&) {
    std::lock_guard lock(heldLock);
    if (heldBeforeTheUnlock || !std::filesystem::exists(firstPicture)) return;
    heldBeforeTheUnlock = databaseRows(database());
  });
  ASSERT_EQ(walk(script()), 0) << output;

  auto calls = callsBetweenThePictures();
  auto reads = row.readsOnAppearance;
  std::sort(calls.begin(), calls.end());
  std::sort(reads.begin(), reads.end());
  EXPECT_EQ(calls, reads) << "the calls after the unlock";
  {
    std::lock_guard lock(heldLock);
    if (heldBeforeTheUnlock) {
      const auto now = databaseRows(database());
      std::vector<std::string> gone, added;
      std::set_difference(heldBeforeTheUnlock->begin(), heldBeforeTheUnlock->end(), now.begin(), now.end(),
                          std::back_inserter(gone));
      std::set_difference(now.begin(), now.end(), heldBeforeTheUnlock->begin(), heldBeforeTheUnlock->end(),
                          std::back_inserter(added));
      EXPECT_THAT(gone, testing::IsEmpty()) << "rows the server held before the lock";
      EXPECT_THAT(added, testing::IsEmpty()) << "rows the server holds since";
    }
  }
  EXPECT_THAT(overTheLock(), HasSubstr("Alert \"Incorrect Passcode!\"")) << "the lock's own alert, over it";
  EXPECT_THAT(overTheLock(), HasSubstr("SetPasscodeViewController"));
  EXPECT_THAT(after(), Not(HasSubstr("Incorrect Passcode!"))) << "nothing of the lock's after it";
  if (row.sameScreen) {
    EXPECT_EQ(screenOnly(after()), screenOnly(before())) << "the screen as it was";
    // What the outline does not tell (a control's colour, a button drawn enabled) the picture does.
    const std::string beforePicture = picture(row.name + "-before");
    const std::string afterPicture = picture(row.name + "-after");
    EXPECT_TRUE(bytesOf(afterPicture) == bytesOf(beforePicture))
        << "drawn as it was: " << beforePicture << " and " << afterPicture;
  }
  if (row.check) row.check(*this);
}

const std::vector<std::string> homeListReads = {"GET qir/patient/task-list"};

std::vector<std::string> then(std::vector<std::string> first, const std::vector<std::string>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// From the home tab to a new adverse event's second or fifth question, those before it answered.
std::vector<std::string> newAdverseEventAt(int question) {
  std::vector<std::string> steps{"tap #sideMenuBtn", "wait-for Adverse Events", "tap Adverse Events",
                                 "wait-for #addEventBtn", "tap #addEventBtn", "wait-for \"Question 1 of 5\"",
                                 "type #blankTextField Itchy rash on both wrists", "tap #nextBtn",
                                 "wait-for \"Question 2 of 5\""};
  if (question == 5) {
    steps = then(steps, {"tap #dateField", "tap Done", "tap #nextBtn", "wait-for \"Question 3 of 5\"", "tap Mild",
                         "tap #nextBtn", "wait-for \"Question 4 of 5\"", "tap Yes", "tap #nextBtn",
                         "wait-for \"Question 5 of 5\""});
  }
  steps.push_back("wait-for-gone Loading");
  return steps;
}

// An adverse event reported with a photograph, back on the list of events.
std::vector<std::string> reportedAdverseEvent() {
  return then(newAdverseEventAt(5),
              {"tap #selectPhotoBtn1", "alert Camera", "wait-for Take Picture", "tap Take Picture", "wait-for Use Photo",
               "tap Use Photo", "wait-for \"Question 5 of 5\"", "tap #nextBtn",
               "wait-for Your adverse event has been recorded", "alert OK", "wait-for Itchy rash on both wrists",
               "wait-for-gone Loading"});
}

// The first start of a participant whose participant information the server does not hold yet:
// home sends them to it, and they answer H1.
std::vector<std::string> participantInformationPartWay() {
  auto commands = UnlockWalkTest::firstStart(UnlockWalkTest::email, UnlockWalkTest::password);
  commands.erase(std::find(commands.begin(), commands.end(), "wait-for Apple health"), commands.end());
  return then(commands, {"wait-for Participant Information", "alert OK", "wait-for Demo item H1", "tap Asthma",
                         "tap #nextBtn", "wait-for Demo item H2", "wait-for-gone Loading"});
}

std::vector<UnlockRow> unlockRows() {
  using T = const UnlockWalkTest&;
  return {
      {"home", {"wait-for-gone Loading"}, homeListReads, {"wait-for Apple health", "alert NO", "wait-for POEM"}},
      // Home's question is open when the lock comes; it is back after the unlock, once, and home has
      // read its list again. Its buttons answer.
      {.name = "home-under-its-health-alert",
       .steps = {"tap Data", "wait-for [Data]*", "wait-for-gone Loading", "tap Home", "wait-for Apple health"},
       .readsOnAppearance = homeListReads,
       .afterUnlock = {"wait-for Apple health"},
       .check = [](T test) {
         EXPECT_THAT(test.overTheLock(), Not(HasSubstr("Apple health"))) << "the covered alert waits under the lock";
       },
       .then = {"alert NO", "wait-for-gone Apple health"}},
      {"survey-mid-way",
       {"tap Itch Survey", "wait-for Demo item I1", "tap #nextBtn", "wait-for Demo item I2", "wait-for-gone Loading"},
       {"POST qir/survey/answer-save"},
       {"wait-for Demo item I2"}},
      // The step from I3 is stored but its reply lost: the read after it shows the question after
      // it before the lock, I3 kept as the participant gave it, and the unlock's read shows it
      // again, with no word of a lost step.
      {"survey-after-a-lost-step",
       {"tap Itch Survey", "wait-for Demo item I1", "tap #nextBtn", "wait-for Demo item I2", "tap d. Night",
        "tap #nextBtn", "wait-for Demo item I3", "type #blankTextField wool", "tap #nextBtn",
        "wait-for Demo item I4 30", "wait-for-gone Loading"},
       {"POST qir/survey/answer-save"},
       {"wait-for Demo item I4"},
       false,
       std::pair<std::string, int>{"qir/survey/answer-save", 4},
       [](T test) {
         const auto stored = storedAnswers(test.database().parent_path(), "survey");
         ASSERT_TRUE(stored.contains(2));
         EXPECT_EQ(stored.at(2).answer, "wool");
         EXPECT_THAT(test.after(), HasSubstr("Question 4 of 5"));
         EXPECT_THAT(test.after(), Not(HasSubstr("Alert"))) << "the stored step still told as lost";
       }},
      {"adverse-event-question", newAdverseEventAt(2), {}, {"wait-for \"Question 2 of 5\""}},
      // Each kind of presentation the lock covers, open when it comes: back as it was, it answers.
      {.name = "adverse-event-date-sheet",
       .steps = then(newAdverseEventAt(2), {"tap #dateField", "wait-for Done"}),
       .afterUnlock = {"wait-for Done"},
       .then = {"tap Done", "wait-for-gone Cancel"}},
      {.name = "adverse-event-camera",
       .steps = then(newAdverseEventAt(5), {"tap #selectPhotoBtn1", "alert Camera", "wait-for Take Picture"}),
       .afterUnlock = {"wait-for Take Picture"},
       .then = {"tap Take Picture", "wait-for Use Photo", "tap Use Photo", "wait-for \"Question 5 of 5\""}},
      {.name = "adverse-event-library",
       .steps = then(newAdverseEventAt(5), {"tap #selectPhotoBtn1", "alert Gallery", "wait-for #photoLibraryGrid"}),
       .afterUnlock = {"wait-for #photoLibraryGrid"},
       .then = {"tap #libraryPhoto2", "wait-for \"Question 5 of 5\""}},
      {.name = "medication-types-sheet",
       .steps = {"tap #sideMenuBtn", "wait-for Medications", "tap Medications", "wait-for #addNewMedBtn",
                 "wait-for-gone Loading", "tap #addNewMedBtn", "wait-for Supplement"},
       .readsOnAppearance = {"GET qir/medication/getMedicationTypesByUserId",
                             "POST medicationAnswers/patientTakenMedicine"},
       .afterUnlock = {"wait-for Supplement"},
       .then = {"tap-around", "wait-for-gone Supplement"}},
      {.name = "appointment-team-drop-down",
       .steps = {"tap Calendar", "wait-for #addEventBtn", "tap #addEventBtn", "wait-for CREATE NEW TASK",
                 "tap #selectTeamMemberBtn", "wait-for Demo Coordinator", "wait-for-gone Loading"},
       .afterUnlock = {"wait-for Demo Coordinator"},
       .then = {"tap Demo Coordinator", "wait-for-gone #tableView"}},
      {.name = "time-zone-picker",
       .steps = {"tap #sideMenuBtn", "wait-for Settings", "tap Settings", "wait-for Choose when notifications may arrive",
                 "tap Choose when notifications may arrive", "wait-for 08:00", "tap #timeZoneBtn",
                 "type #timeZoneSearchField Tokyo", "wait-for Asia/Tokyo"},
       .afterUnlock = {"wait-for Asia/Tokyo"},
       .then = {"tap Asia/Tokyo", "wait-for-gone #timeZoneSearchField"}},
      {"adverse-event-edit",
       then(reportedAdverseEvent(), {"tap #editBtn", "wait-for \"Question 1 of 5\"", "wait-for Itchy rash on both wrists",
                                     "tap #nextBtn", "wait-for \"Question 2 of 5\"", "wait-for-gone Loading"}),
       {},
       {"wait-for \"Question 2 of 5\""}},
      {"adverse-event-follow-up",
       then(reportedAdverseEvent(), {"tap #followUpBtn", "wait-for \"Question 1 of 2\"", "tap Yes", "tap #nextBtn",
                                     "wait-for \"Question 2 of 2\"", "wait-for-gone Loading"}),
       {},
       {"wait-for \"Question 2 of 2\""}},
      {"medical-history",
       {},
       {},
       {"wait-for Demo item H2"},
       true,
       std::nullopt,
       nullptr,
       participantInformationPartWay(),
       [](T test) { test.forgetParticipantInformation(); }},
      {"medication-questionnaire",
       {"tap Medication usage", "wait-for Demo item M1", "tap Yes", "tap Next", "wait-for Demo item M2",
        "wait-for-gone Loading"},
       {},
       {"wait-for Demo item M2"}},
      {"voice-recording-after-a-take",
       {"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for #addVoiceNoteBtn", "tap #addVoiceNoteBtn",
        "wait-for #mTitleTextField", "type #mTitleTextField Morning itch", "tap #recordButton",
        "wait-for UILabel \"11\" #timerLbl 60", "tap #recordButton", "wait-for Recorded", "wait-for #submitBtn"},
       {},
       {"wait-for #submitBtn"},
       true,
       std::nullopt,
       [](T test) { EXPECT_THAT(test.after(), HasSubstr("UIButton \"Submit\" #submitBtn")); }},
      {"drug-log",
       {"tap Study Drug Log", "wait-for Week 1 dose", "wait-for-gone Loading"},
       {"GET studyDrugLog/getStudyDrugLogByPatientId"},
       {"wait-for Week 1 dose"}},
      {"my-diary",
       {"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary", "wait-for #addVoiceNoteBtn", "wait-for-gone Loading"},
       {"GET userVoiceDiary/getUserVoiceDiaries/1"},
       {"wait-for #addVoiceNoteBtn"}},
  };
}

INSTANTIATE_TEST_SUITE_P(Screens, UnlockWalkTest, testing::ValuesIn(unlockRows()),
                         [](const testing::TestParamInfo<UnlockRow>& info) {
                           std::string name;
                           for (char c : info.param.name) name += c == '-' ? '_' : c;
                           return name;
                         });

}  // namespace
}  // namespace e2e
