#pragma once

// What the lost-reply walks share: the fixture that puts a failing gateway before the study
// server and runs a row's walk, and the script pieces several rows use.
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <httplib.h>

#include "platform/foundation/app_folders.h"
#include "platform/foundation/user_defaults.h"
#include "server/database.h"
#include "tests/e2e/failing_gateway.h"
#include "tests/e2e/participant_walk.h"
#include "tests/support/photograph_view_titles.h"


namespace e2e {

// How long the program waits for a silent reply in these walks: the gateway keeps every call it
// does not fail talking (see `FailingGateway`, once a second), so only a held or withheld call runs
// into it, unless a busy machine starves the gateway for most of this long; five seconds leave four.
inline constexpr int timeOutSeconds = 5;

// `none` for a row whose refusal or interruption comes from the server or another phone, not the
// gateway. `replyWithheldUntilNextCall`: the server does the call at once, and the program, kept
// waiting until its next call to the same address has left, then runs into its time-out.
// `lateOnItsWay`: the program hears nothing and gives up; the call reaches the server only just
// before the next call to the same address, after whatever the program sent in between.
enum class Fault { replyLost, heldPastTimeOut, replyWithheldUntilNextCall, dropped, lateOnItsWay, none };

// The call a row fails: the `nth` from the start of the walk of `method` to `path`.
struct FailedCall {
  Fault fault;
  std::string method;
  std::string path;
  int nth = 1;
  // For `replyWithheldUntilNextCall`, the call whose coming releases the reply, when it is not the
  // next to the same address, and which of the walk's calls to it that is (the program sends it
  // after the failed call; the gateway keeps them in that order).
  std::string releasingMethod = "";
  std::string releasingPath = "";
  int releasingNth = 1;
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
  // Later calls of the same walk that fail too, as a long road meets more than one bad moment.
  std::vector<FailedCall> alsoFailed = {};
  // What changes on the phone while the lost reply's call was out, before the program hears of it.
  std::function<void(LostReplyRoadsTest&)> whileReplyLost = nullptr;
  // The study team's review waits this long after the screening (none: approved at once).
  int approvalDelaySeconds = 0;
  // Whether the restart stops at the passcode: the server ended the session meanwhile, or a
  // newcomer chose one before the study opened, so the restart's own steps say what the program
  // shows instead of home.
  bool restartEndsAtThePasscode = false;
  // Whether the restart finds the phone signed out (the first walk ended with a sign-out), so its
  // steps begin at the sign-in screen.
  bool restartsSignedOut = false;
  // Whether the first walk ends with a form's thing in doubt: the restart names it first, on home,
  // and its alert is answered before the start's own (the picture "<row>-named").
  bool namedAtTheNextStart = false;
  // Whether the gateway answers as the study's own back end (`answerAsTheStudysBackEnd`): no repeat
  // key reaches the server, so only the phone's reads keep a thing from being stored twice.
  bool onTheStudysBackEnd = false;
};

// Each road twice: against our server, which knows a repeat by its key, and as the study's own
// back end answers, which knows no keys. Both must store one thing.
inline std::vector<Road> onBothBackEnds(std::vector<Road> roads) {
  const std::size_t count = roads.size();
  for (std::size_t index = 0; index < count; ++index) {
    Road keyless = roads[index];
    keyless.name += "OnTheStudysBackEnd";
    keyless.onTheStudysBackEnd = true;
    roads.push_back(std::move(keyless));
  }
  return roads;
}

// `roads`, those named `named` ending their first walk with a form's thing in doubt, which the
// restart names first (`Road::namedAtTheNextStart`).
inline std::vector<Road> namedAtTheNextStart(std::vector<Road> roads, const std::set<std::string>& named) {
  for (Road& road : roads) road.namedAtTheNextStart = road.namedAtTheNextStart || named.contains(road.name);
  return roads;
}

inline std::ostream& operator<<(std::ostream& stream, const Road& road) { return stream << road.name; }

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
  // The start of the program again after the first walk: behind the passcode for a participant
  // who signed in; at the sign-in screen for a newcomer, whose phone keeps no passcode yet.
  std::vector<std::string> secondStart() const {
    if (GetParam().restartEndsAtThePasscode) {
      return {"wait-for Enter personal passcode", "type #passcodeTextField1 " + std::string(passcode), "tap #submitBtn"};
    }
    if (GetParam().start == Start::newcomer || GetParam().restartsSignedOut) return {"wait-for #logInButton"};
    std::vector<std::string> start = ParticipantWalkTest::secondStart();
    if (GetParam().namedAtTheNextStart) {
      const auto passcodeTyped = std::find(start.begin(), start.end(), "tap #submitBtn") + 1;
      start.insert(passcodeTyped,
                   {"wait-for The app closed before a reply came 30", snapshot(GetParam().name + "-named"), "alert OK"});
    }
    return start;
  }
  // The screen the program printed at the row's last snapshot, of the first walk or the restart.
  std::string shownAtEnd() const { return shownAt("end"); }
  // The same at the row's snapshot "snapshot-<step>".
  std::string shownAt(const std::string& step) const { return printedAt(GetParam().name + "-" + step); }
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
  using ParticipantWalkTest::screenAfter;
  using ParticipantWalkTest::output;
  using ParticipantWalkTest::programSettings;
  using ParticipantWalkTest::folder;
  using ParticipantWalkTest::signInCommands;
  using ParticipantWalkTest::signInAgainCommands;
  using ParticipantWalkTest::enrolThroughTheServer;
  using ParticipantWalkTest::enrolmentToken;
  using ParticipantWalkTest::server;
  using ParticipantWalkTest::storedData;
  using ParticipantWalkTest::reachStorageBound;
  using ParticipantWalkTest::signInElsewhere;
  using ParticipantWalkTest::changePasswordElsewhere;
  using ParticipantWalkTest::resetPasswordByMail;
  using ParticipantWalkTest::phoneSession;
  using ParticipantWalkTest::forgetParticipantInformation;
  using ParticipantWalkTest::chatRooms;
  // The gateway between the program and the server, for a row that times its calls.
  FailingGateway& failingGateway() const { return *gateway; }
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
    approvalDelaySeconds = GetParam().approvalDelaySeconds;
    ParticipantWalkTest::SetUp();
    if (GetParam().start != Start::newcomer) {
      enrolThroughTheServer(email, password);
      passwordHashAtStart = text("SELECT password_hash FROM users");
    }
    reachThroughAGateway();
    if (GetParam().onTheStudysBackEnd) gateway->answerAsTheStudysBackEnd();
    programSettings.push_back("VELM_REQUEST_TIMEOUT=" + std::to_string(timeOutSeconds));
  }

  void failTheCall(const FailedCall& call) {
    switch (call.fault) {
      case Fault::replyLost:
        return gateway->loseReply(call.method, call.path, call.nth);
      case Fault::heldPastTimeOut:
        return gateway->holdPastTheTimeOut(call.method, call.path, call.nth);
      case Fault::replyWithheldUntilNextCall:
        if (call.releasingPath.empty()) return gateway->withholdReplyUntilNextCall(call.method, call.path, call.nth);
        return gateway->withholdReplyUntilNextCall(call.method, call.path, call.nth, call.releasingMethod,
                                                   call.releasingPath, call.releasingNth);
      case Fault::dropped:
        return gateway->dropCall(call.method, call.path, call.nth);
      case Fault::lateOnItsWay:
        return gateway->deliverBeforeTheNextCall(call.method, call.path, call.nth);
      case Fault::none:
        return;
    }
  }

  // The row's script, its "snapshot-<step>" lines ("snapshot-fault", "snapshot-end"...) named
  // after the row.
  std::string scriptOf(const std::vector<std::string>& start, const std::vector<std::string>& steps) const {
    std::vector<std::string> script = start;
    for (const auto& step : steps) {
      if (step.starts_with("snapshot-")) {
        script.push_back(snapshot(GetParam().name + step.substr(std::string_view("snapshot").size())));
      } else {
        script.push_back(step);
      }
    }
    return lines(script);
  }

  // Where the program's script stopped and why, first, as a short report of a failure shows only
  // its first lines; then the commands and the program's words that led there, and the screen it
  // showed.
  std::string whereItStopped() const {
    const auto stop = output.rfind("walk.txt:");
    if (stop == std::string::npos) return output.substr(output.size() > 6000 ? output.size() - 6000 : 0);
    const auto lineStart = output.rfind('\n', stop);
    const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    const auto lineEnd = std::min(output.find('\n', stop), output.size());
    std::vector<std::string> ledThere;
    std::istringstream before(output.substr(0, from));
    for (std::string line; std::getline(before, line);) {
      if (line.starts_with("> ") || line.starts_with("[")) ledThere.push_back(line);
    }
    const std::size_t shown = std::min<std::size_t>(ledThere.size(), 40);
    std::string report = output.substr(from, lineEnd - from) + "\nLed there:\n";
    for (auto line = ledThere.end() - static_cast<std::ptrdiff_t>(shown); line != ledThere.end(); ++line) {
      report += "  " + *line + "\n";
    }
    return report + "The screen:\n" + output.substr(std::min(lineEnd + 1, output.size()), 4000);
  }

  std::string firstWalkFault;
};

// The alert after a failed call, kept as a picture, and its one button.
inline std::vector<std::string> alertAnswered(const std::string& button) {
  return {"wait-for [" + button + "] 30", "snapshot-fault", "alert " + button};
}
inline const std::vector<std::string> retryAlert = alertAnswered("Retry");
inline const std::vector<std::string> okAlert = alertAnswered("OK");
inline const std::vector<std::string> okayAlert = alertAnswered("Ok");

// From the home tab, the medications screen's "+" with a prescription medication: the questionnaire
// of a medication type.
inline const std::vector<std::string> addPrescriptionMedication = {
    "tap #sideMenuBtn", "wait-for Medications", "tap Medications", "wait-for #addNewMedBtn", "tap #addNewMedBtn",
    "wait-for [Prescription medication]", "alert Prescription medication"};

// A script's lines, one a command.
inline std::vector<std::string> commandsOf(const std::string& script) {
  std::vector<std::string> commands;
  std::size_t start = 0;
  for (std::size_t end; (end = script.find('\n', start)) != std::string::npos; start = end + 1) {
    if (end > start) commands.push_back(script.substr(start, end - start));
  }
  return commands;
}

inline std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The medication questionnaire from M2 on the screen to M4: the steroid cream, 10 mg.
inline const std::vector<std::string> medicationM2ToM4 = {
    "tap #searchTapTarget", "wait-for Demo mild steroid cream", "tap Demo mild steroid cream",
    "wait-for UITextField \"Demo mild steroid cream\"", "tap Next", "wait-for Demo item M3", "type #freeField 10",
    "tap #dropdownBtn", "pick #unitPicker milligram(mg)", "tap #pickerDoneBtn", "wait-for milligram(mg)", "tap Next",
    "wait-for Demo item M4"};

// The medication questionnaire to M4 answered from wherever the screen shows M1.
inline const std::vector<std::string> medicationM1ToM4 =
    joined({{"wait-for Demo item M1", "tap Yes", "tap Next", "wait-for Demo item M2"}, medicationM2ToM4});

// A photograph chosen from the phone's library after the source sheet, up to `after`: the same
// picture each time, where the camera's shots all differ.
inline std::vector<std::string> libraryPhotograph(int index, const std::string& after) {
  const std::string tile = "#libraryPhoto" + std::to_string(index);
  return {"wait-for [Gallery]", "alert Gallery", "wait-for " + tile, "tap " + tile, after};
}

// The camera's shot with its self-timer off: a walk that does not look at the countdown need not
// wait its seconds of real time.
inline const std::vector<std::string> shotWithoutTheTimer = {"wait-for Take Picture", "tap #timerSelectionBtn",
                                                             "tap Off", "tap Take Picture", "wait-for Use Photo"};

// A screening photograph of `part` from the camera, sent, then what the screen shows after it.
inline std::vector<std::string> screeningPhotograph(const std::string& part, const std::string& after) {
  return joined({{"tap " + part, "wait-for [Camera]", "alert Camera"}, shotWithoutTheTimer, {"tap Use Photo", after}});
}

// The special area's photograph of the upper body from the camera, sent, then what shows after it.
inline std::vector<std::string> specialAreaPhotograph(const std::string& after) {
  return joined({{"tap Special Areas of Interest", "wait-for #upperFrontBodySectionBtn", "tap #upperFrontBodySectionBtn",
                  "wait-for [Camera]", "alert Camera"},
                 shotWithoutTheTimer, {"tap Use Photo", after}});
}

// The newcomer of the roads that start at the sign-in screen, and the way to the study list.
inline const WalkingParticipant newcomer{"Robin", "Newman", "robin@example.org", "Secret#R5"};

inline std::vector<std::string> toStudyList(const WalkingParticipant& who = newcomer) {
  return commandsOf(signUpToStudyListScript(who, [](const std::string&) { return "/dev/null"; }));
}

// The newcomer at fifteen: a date of birth fifteen years back, as typed into the form ("MMddyyyy").
inline WalkingParticipant minorNewcomer() {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  char typed[48];
  std::snprintf(typed, sizeof typed, "%02d%02d%04d", today.tm_mon + 1, today.tm_mday, today.tm_year + 1900 - 15);
  WalkingParticipant minor = newcomer;
  minor.dateOfBirth = typed;
  return minor;
}

// From the sign-in screen, the registration form filled in with `lastName` and sent.
inline std::vector<std::string> registrationFormSent(const std::string& lastName,
                                                     const std::string& email = "robin@example.org",
                                                     const std::string& firstName = "Robin") {
  return {"wait-for #logInButton", "tap #signUpButton", "wait-for #firstNameTextField",
          "type #firstNameTextField " + firstName, "type #lastNameTextField " + lastName, "tap #ageBtn",
          "type #monthField 02281990", "type #emailTextField " + email, "tap #phnFieldBtn",
          "type #countryCodeField 5551234567", "type #passwordTextField Secret#R5", "tap #crossBtnOutlt",
          "tap #typeOfPatientBtn", "tap Eczema", "tap #signUpButton"};
}

// From the study list to the screening's first question, and its answers up to the last.
inline const std::vector<std::string> toScreening = {"tap Continue", "wait-for Proceed", "tap Proceed",
                                                     "wait-for Demo item S1"};
inline const std::vector<std::string> screeningS1ToS5 = {
    "tap Yes", "tap Next", "wait-for Demo item S2", "tap 1 to 5 years", "tap Next", "wait-for Demo item S3",
    "tap Arms or hands", "tap Next", "wait-for Demo item S4", "type #blankTextField A moisturiser", "done",
    "tap Next", "wait-for Demo item S5"};

// A newcomer from the sign-in screen to the screening photographs' part list.
inline std::vector<std::string> toScreeningPhotographs() {
  return joined({toStudyList(), toScreening, screeningS1ToS5,
                 {"tap A lot", "tap Submit", "wait-for We will review your answers", "tap #yesBtn",
                  "wait-for #continueBtn", "tap #continueBtn", "wait-for Face and Neck"}});
}

// The special area opened from the part list, its `side` ("#frontBodyBtn" or "#backBodyBtn")
// shown and its upper body tapped, up to the source sheet.
inline std::vector<std::string> specialAreaSide(const std::string& side) {
  return {"tap Special Areas of Interest", "wait-for #upperFrontBodySectionBtn", "tap " + side,
          "tap #upperFrontBodySectionBtn"};
}

// The minor newcomer from sign-up through the screening and the review to the parent's consent
// form, filled in with the minor's name `minorName` and signed, and sent.
inline std::vector<std::string> minorToParentsConsentSent(const std::string& minorName) {
  return joined({toStudyList(minorNewcomer()), toScreening, screeningS1ToS5,
                 {"tap A lot", "tap Submit", "wait-for We will review your answers", "tap #noBtn",
                  "wait-for Congratulations", "tap Continue", "wait-for Demo consent of a parent", "tap Next",
                  "wait-for Parent's Signature for Consent", "type #minorNameField " + minorName,
                  "type #parentNameField Alex Newman", "draw #signatureView", "tap Submit"}});
}

// The camera's photograph of a body-map area, up to its destination sheet.
inline std::vector<std::string> bodyMapPhotograph(const std::string& area) {
  return joined({{"tap " + area, "wait-for Select Option", "alert Camera"}, shotWithoutTheTimer,
                 {"tap Use Photo", "wait-for Keep (Save to Gallery)"}});
}

// A library photograph of a body-map area, up to the sheet that asks where to keep it: the same
// picture each time, so the same area chosen again gives the same photograph of it.
inline std::vector<std::string> bodyMapLibraryPhotograph(const std::string& area) {
  return {"wait-for " + area,    "tap " + area,       "wait-for Select Option",
          "alert Gallery",       "wait-for #photoLibraryGrid", "tap #libraryPhoto2",
          "wait-for Keep (Save to Gallery)"};
}

// From the home tab to the diary's text notes, and a note typed there and sent from its form.
inline const std::vector<std::string> toTextNotes = {"tap #sideMenuBtn", "wait-for My Diary", "tap My Diary",
                                                      "wait-for #addVoiceNoteBtn", "tap Text Notes"};
inline std::vector<std::string> textNoteSent(const std::string& title, const std::string& description) {
  return {"tap #addVoiceNoteBtn", "wait-for #titleTextField", "type #titleTextField " + title,
          "type #descTextField " + description, "tap #submitBtn"};
}

// From the home tab to the support tickets, and a ticket with a library photograph sent from the
// list's form.
inline const std::vector<std::string> toSupportTickets = {"tap #sideMenuBtn", "wait-for Settings", "tap Settings",
                                                          "wait-for Support", "tap Support", "wait-for Raise a ticket"};
inline std::vector<std::string> ticketSent(const std::string& title, const std::string& description,
                                           const std::string& libraryPhoto = "#libraryPhoto2") {
  return {"tap Raise a ticket", "wait-for #titleField", "type #titleField " + title,
          "type #descriptionField " + description, "tap #uploadAttachmentBtn", "alert Gallery",
          "wait-for #photoLibraryGrid", "tap " + libraryPhoto, "wait-for Change the photograph", "tap Submit"};
}

// From the calendar tab, a new appointment with the coordinator, twelve hours from now, created.
inline std::vector<std::string> appointmentCreated(const std::string& title, const std::string& note) {
  return {"tap #addEventBtn", "wait-for CREATE NEW TASK", "type #titleTextField " + title,
          "type #noteTextField " + note, "tap #selectTeamMemberBtn", "wait-for Demo Coordinator",
          "tap Demo Coordinator", "tap #selDateBtn", "tap #doneBtn", "tap #termsBtn", "tap #createEvent"};
}

// From the home tab, "Skin check" created on the calendar, then opened and its title edited to
// "Skin check, at the clinic", submitted.
inline const std::vector<std::string> skinCheckCreatedThenEdited = joined(
    {{"tap Calendar", "wait-for #addEventBtn"}, appointmentCreated("Skin check", "Bring the diary"),
     {"wait-for Appointment made successfully", "alert OK", "wait-for Skin check", "wait-for-gone Loading",
      "tap Skin check", "wait-for UPDATE TASK", "type #titleTextField , at the clinic", "tap #createEvent"}});

// From the body map's areas, the camera's photograph of `area` kept in the diary under `title`,
// and saved.
inline std::vector<std::string> photoDiaryEntrySaved(const std::string& area, const std::string& title) {
  return joined({bodyMapPhotograph(area),
                 {"alert Keep and attach to My Diary", "wait-for #titleField", "wait-for-gone Loading",
                  "type #titleField " + title, "tap #saveBtn"}});
}

// What a form reads, after a Submit whose reply never came, to see whether the server holds its
// thing: the participant's notes, tickets, photo-diary entries, appointments, adverse events and
// drug log.
inline constexpr const char* notesRead = "userTextDiary/getUserTextDiaries/1";
inline constexpr const char* ticketsRead = "suggestionTicket/getAllSuggestionTicket";
inline constexpr const char* photoDiaryRead = "userPhotoDiary/getUserPhotoDiaries";
inline constexpr const char* appointmentsRead = "appointment/getAppointmentsAndTasks/studyId=1";
inline constexpr const char* adverseEventsRead = "adverseEventAnswers/getPatientAdverseEvents";
inline constexpr const char* drugLogRead = "studyDrugLog/getStudyDrugLogByPatientId";

// The form's read of `path` after the lost reply fails too (the gateway answers it 502 itself; a
// dropped read would be sent again by the client): the form cannot see its thing stored, so it
// tells the participant it may have been saved and keeps its words.
inline std::function<void(LostReplyRoadsTest&)> readAfterItFails(const std::string& path) {
  return [path](LostReplyRoadsTest& test) { test.failingGateway().fail("GET", path, 1, 502); };
}

// The same for a Submit held past the time-out: the read of `path` after the `nth` call to
// `submitPath` fails.
inline std::function<void(LostReplyRoadsTest&)> readFailsAfterSubmit(const std::string& submitPath,
                                                                     const std::string& path, int nth = 1) {
  return [submitPath, path, nth](LostReplyRoadsTest& test) {
    auto sent = std::make_shared<std::atomic<int>>(0);
    test.failingGateway().whenCallComes([&test, submitPath, path, nth, sent](const std::string& method,
                                                                           const std::string& came) {
      if (method == "POST" && came == "/api/" + submitPath && ++*sent == nth) {
        test.failingGateway().fail("GET", path, 1, 502);
      }
    });
  };
}

// From the home tab to My Account, and its edit with "son" added to the last name and a new
// password, saved.
inline const std::vector<std::string> openAccount = {"tap #sideMenuBtn", "wait-for My Account", "tap My Account",
                                                     "wait-for #editBtn"};
inline const std::vector<std::string> profileEditWithANewPassword = {
    "tap #editBtn", "alert OK", "type #mLastNameTextField son", "type #mOldPasswordTextField Secret#R5",
    "type #mNewPasswordTextField Changed#34", "tap #mHideInfoViewButton",
    "type #mReenterPasswordTextField Changed#34", "tap #mSaveButton"};

// Ten minutes away from the screen on show, then the passcode: the screen comes back from under
// the lock.
inline const std::vector<std::string> tenMinutesAwayAndBack = {
    "background 600", "wait-for Enter personal passcode", "type #passcodeTextField1 2580", "tap #submitBtn",
    "wait-for-gone Enter personal passcode"};

// The adverse-event report up to its last question, answered with a photograph.
inline const std::vector<std::string> reportAdverseEvent = {
    "tap #sideMenuBtn", "wait-for Adverse Events", "tap Adverse Events", "wait-for #addEventBtn", "tap #addEventBtn",
    "wait-for \"Question 1 of 5\"", "type #blankTextField Itchy rash on both wrists", "tap #nextBtn",
    "wait-for \"Question 2 of 5\"", "tap #dateField", "tap Done", "tap #nextBtn", "wait-for \"Question 3 of 5\"",
    "tap Mild", "tap #nextBtn", "wait-for \"Question 4 of 5\"", "tap Yes", "tap #nextBtn",
    "wait-for \"Question 5 of 5\"", "tap #selectPhotoBtn1", "alert Camera", "wait-for Take Picture",
    "tap #timerSelectionBtn", "tap Off", "tap Take Picture", "wait-for Use Photo", "tap Use Photo",
    "wait-for \"Question 5 of 5\""};

// The report's first question answered, and its Next.
inline const std::vector<std::string> firstAnswerGiven = {reportAdverseEvent.begin(), reportAdverseEvent.begin() + 8};
// From the second question to the fifth, answered with a photograph.
inline const std::vector<std::string> fromTheSecondQuestion = {reportAdverseEvent.begin() + 8,
                                                               reportAdverseEvent.end()};

// Nights and walks of the days from `from` to `to` days back (0 is today), in the health store's
// file the program reads at its start.
inline void healthDays(LostReplyRoadsTest& test, int from, int to) {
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

inline std::size_t reportedAdverseEvents(const LostReplyRoadsTest& test) {
  std::size_t reported = 0;
  for (const auto& event : test.records("adverseEvent")) reported += event.value("reported", true) ? 1 : 0;
  return reported;
}

// The event reported, then opened from the list and edited: "Cool compress", submitted.
inline const std::vector<std::string> editAdverseEventTreatment = joined(
    {reportAdverseEvent,
     {"tap #nextBtn", "wait-for Your adverse event has been recorded", "alert OK", "wait-for Itchy rash on both wrists",
      "tap #viewBtn", "wait-for View Ongoing Adverse Event Details", "tap #editButton",
      "wait-for Edit Adverse Event Details", "type #treatedWith Cool compress", "tap #submitButton"}});

// The one event reported holds the treatment corrected, on the server and on the screen.
inline void expectTheTreatmentCorrected(const LostReplyRoadsTest& test) {
  ASSERT_EQ(reportedAdverseEvents(test), 1u);
  for (const auto& event : test.records("adverseEvent")) {
    if (event.value("reported", true)) {
      EXPECT_EQ(event.value("treatedWith", ""), "Cool compress, twice a day");
    }
  }
  EXPECT_THAT(test.shownAtEnd(), testing::HasSubstr("Cool compress, twice a day"));
}

// How often `text` is found in `shown`.
inline std::size_t occurrences(const std::string& shown, const std::string& text) {
  std::size_t count = 0;
  for (auto at = shown.find(text); at != std::string::npos; at = shown.find(text, at + 1)) ++count;
  return count;
}

// The participant's records of `kind` are the things titled `titles`, a title given twice stored
// twice, and the screen at the row's end lists each as often.
inline void expectEachStoredAndListed(const LostReplyRoadsTest& test, const std::string& kind,
                                      const std::vector<std::string>& titles) {
  std::vector<std::string> stored;
  for (const auto& record : test.records(kind)) stored.push_back(record.value("title", ""));
  EXPECT_THAT(stored, testing::UnorderedElementsAreArray(titles));
  const std::string shown = test.shownAtEnd();
  for (const auto& title : titles) {
    const auto given = static_cast<std::size_t>(std::count(titles.begin(), titles.end(), title));
    EXPECT_GE(occurrences(shown, title), given) << title << " listed in " << shown;
  }
}

// How many keys the server kept for calls to `path`.
inline std::int64_t keysOf(const LostReplyRoadsTest& test, const std::string& path) {
  return test.count("SELECT COUNT(DISTINCT request_key) FROM call_keys WHERE route LIKE '%" + path + "'");
}

// The keys the server kept for calls to `path`, as a row expects them on our server: on the
// study's own back end no key reaches it. The records a row checks are the same on both.
inline void expectKeys(const LostReplyRoadsTest& test, const std::string& path, std::int64_t onOurServer) {
  EXPECT_EQ(keysOf(test, path), LostReplyRoadsTest::GetParam().onTheStudysBackEnd ? 0 : onOurServer) << path;
}

// How many calls of `method` to `path` came through the gateway: only those the participant made,
// none sent again by the program on its own.
inline std::size_t callsMade(const LostReplyRoadsTest& test, const std::string& method, const std::string& path) {
  const auto arrivals = test.failingGateway().arrivals();
  return static_cast<std::size_t>(std::count_if(arrivals.begin(), arrivals.end(), [&](const auto& arrival) {
    return arrival.method == method && arrival.path == "/api/" + path;
  }));
}

// The phone's stored value of `key`, as the program left it.
inline std::optional<std::string> phoneValue(const LostReplyRoadsTest& test, const std::string& key) {
  platform::AppFolders::setDataRoot(test.phoneFolder());
  platform::UserDefaults::resetStandard();
  return platform::UserDefaults::standard().stringForKey(key);
}

inline std::string roadName(const testing::TestParamInfo<Road>& info) { return info.param.name; }

// The server's words to a phone whose session another phone's sign-in ended.
inline constexpr const char* sessionEndedElsewhere =
    "Your account was signed in on another phone, so this session has ended. Please log in again.";

// The participant signs in on another phone as the program's `nth` call to `path` reaches the
// gateway, before the server reads it.
inline std::function<void(LostReplyRoadsTest&)> signInElsewhereAsItComes(const std::string& path, int nth = 1) {
  return [path, nth](LostReplyRoadsTest& test) {
    auto calls = std::make_shared<std::atomic<int>>(0);
    test.failingGateway().whenCallComes([&test, path, nth, calls](const std::string&, const std::string& came) {
      if (!came.ends_with(path) || ++*calls != nth) return;
      EXPECT_TRUE(test.signInElsewhere(LostReplyRoadsTest::email, LostReplyRoadsTest::password));
    });
  };
}

// The participant signs in on another phone as the program's `nth` read of `readPath` after its
// first call to `submitPath` reaches the gateway: the read a form makes before its thing goes
// again, say, with the read-back after the lost reply the first.
inline std::function<void(LostReplyRoadsTest&)> signInElsewhereAsTheReadComes(const std::string& submitPath,
                                                                              const std::string& readPath, int nth) {
  return [submitPath, readPath, nth](LostReplyRoadsTest& test) {
    auto submitted = std::make_shared<std::atomic<bool>>(false);
    auto reads = std::make_shared<std::atomic<int>>(0);
    test.failingGateway().whenCallComes([&test, submitPath, readPath, nth, submitted, reads](
                                            const std::string& method, const std::string& came) {
      if (method == "POST" && came.ends_with(submitPath)) submitted->store(true);
      if (method != "GET" || !submitted->load() || !came.ends_with(readPath) || ++*reads != nth) return;
      EXPECT_TRUE(test.signInElsewhere(LostReplyRoadsTest::email, LostReplyRoadsTest::password));
    });
  };
}

// The participant's medicine "Demo cream" on the server before the walk starts, as the study team
// records a prescription, so its screen has an end date to set.
inline void prescribeDemoCream(LostReplyRoadsTest& test) {
  study_server::Database database(test.folder / "server" / "study.sqlite3");
  database.run("INSERT INTO records (user_id, kind, fields, created_at) VALUES (1, 'medicine', ?1, ?2)",
               {std::string(R"({"medicineName":"Demo cream","type":"Prescription medication"})"),
                static_cast<std::int64_t>(std::time(nullptr))});
}

}  // namespace e2e
