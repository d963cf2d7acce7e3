#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/failing_gateway.h"
#include "tests/support/study_server_process.h"

namespace e2e {

// The whole program against velm-study-server, both as processes of their own: the program's
// script host walks the screens as a participant would, over real HTTP, with nothing scripted
// per call. Each walk is a fresh start of the program on the same phone (its data folder).
class ParticipantWalkTest : public ::testing::Test {
 protected:
  static constexpr const char* accessCode = "DEMO2026";
  static constexpr const char* verificationCode = "2468";
  static constexpr const char* passcode = "2580";

  void SetUp() override;
  void TearDown() override;

  // Runs the program on `script`; the exit status, with everything it printed in `output`.
  int walk(const std::string& script);
  // Where a step's picture goes: VELM_SNAPSHOT_DIR when set, else the test's folder.
  std::string picture(const std::string& step) const;
  // The screen the program printed after the command `after` (a line of the script).
  std::string screenAfter(const std::string& after) const;
  // Waits, with the program's stored session, until the study team's approval of the
  // participant has arrived; false when it did not within two minutes.
  bool waitForApproval() const;

  // Everything enrolment asks, sent over the server's calls (a walk that is not about enrolment
  // starts after it): sign-up with the code, every screening answer and a photograph, consent and
  // every question of the participant information.
  void enrolThroughTheServer(const std::string& email, const std::string& password,
                             const std::string& firstName = "Sam", const std::string& lastName = "Week");
  // The verified session `enrolThroughTheServer` enrolled with; a sign-in on the phone ends it.
  std::string enrolmentToken;
  // Signs in on screen as the program asks on a phone that does not keep the participant's
  // passcode: the code the server printed, a new passcode with its confirmation, then the tabs,
  // where the health question comes.
  static std::vector<std::string> signInCommands(const std::string& email, const std::string& password);
  // The same after the participant's own sign-out on this phone, which keeps their passcode: the
  // code, then the tabs.
  static std::vector<std::string> signInAgainCommands(const std::string& email, const std::string& password);
  // The session token the program keeps on the phone; empty when it keeps none.
  std::string phoneSession() const;
  // The "data" of a call the participant makes in a session of their own on the server, to read
  // what it stored (or, a POST with `body`, to act as from another phone); null when the call fails.
  nlohmann::json storedData(const std::string& email, const std::string& password, const std::string& method,
                            const std::string& path, const nlohmann::json& body = nullptr) const;
  // Fills the participant's storage on the server, in the session enrolment left, with support
  // tickets of ever smaller texts until not even the smallest fits: no record or file of any kind
  // fits after them, and every call that would store more is refused with the server's reason.
  void reachStorageBound() const;
  // The participant signs in on another phone: once its code is accepted, the server ends every
  // older session, the program's among them. False when the server refused a step of it.
  bool signInElsewhere(const std::string& email, const std::string& password) const;
  // The participant changes their password to `newPassword` on another phone: signed in there
  // (which ends the program's session first), then the account screen's edit. False when the
  // server refused a step of it.
  bool changePasswordElsewhere(const std::string& email, const std::string& password,
                               const std::string& newPassword) const;
  // The participant chooses `newPassword` through the reset link the server mails: asked for, and
  // the link of the newest mail in the outbox followed. False when the server refused a step of it.
  bool resetPasswordByMail(const std::string& email, const std::string& newPassword) const;
  // Puts the study team's welcome in every chat room the phone opens from now on, from the file
  // that `scripts/run` seeds demo runs with.
  void seedChatWelcome() const;
  // Each chat room the phone's document store keeps, by its collection path, with the fields of
  // its messages, oldest first.
  std::map<std::string, std::vector<nlohmann::json>> chatRooms() const;
  // The status of a GET of `path` under "/api/" in the program's session (a picture's address).
  int statusInSession(const std::string& path) const;
  // Stops the server, moves every enrolment `days` earlier, as if the weeks had passed, and
  // starts it again.
  void moveEnrolmentBack(int days);
  // The participant information asked again on the phone, from its first question: the server
  // forgets its answers, where it stood and its hand-in.
  void forgetParticipantInformation() const;

  // The first start on a phone: the access code, then the sign-in.
  static std::vector<std::string> firstStart(const std::string& email, const std::string& password);
  // The second start after `firstStart`: the lock opened with the passcode chosen at sign-in, the
  // home tab.
  static std::vector<std::string> secondStart();
  // The script line that draws the screen into the picture named "walk-<step>", and the screen
  // the program printed there.
  std::string snapshot(const std::string& step) const { return "snapshot " + picture(step); }
  std::string printedAt(const std::string& step) const { return screenAfter(snapshot(step)); }
  // One script from its commands, one a line.
  static std::string lines(const std::vector<std::string>& commands);
  // The fields of the participant's records of `kind` as the server keeps them, oldest first.
  std::vector<nlohmann::json> storedRecords(const std::string& kind) const;

  // Where the program finds the back end, when not at the server itself (a gateway before it).
  std::string programBaseURL;
  // Puts a gateway that can lose, hold and drop replies between the program and the server.
  void reachThroughAGateway() {
    gateway = std::make_unique<FailingGateway>(server->port());
    programBaseURL = gateway->baseURL();
  }
  std::unique_ptr<FailingGateway> gateway;
  // The server's delay before the study team's approval; set before SetUp runs.
  int approvalDelaySeconds = 0;
  // Further settings of the program's environment, "NAME=value" each (a health data file...).
  std::vector<std::string> programSettings;
  // Shell commands run before the program in its shell, such as a file-size limit ("ulimit -f 0").
  std::string programShellSetup;
  // A command the program runs under, given the program and its arguments after it (a namespace
  // of its own, say); none runs it directly.
  std::string programWrapper;
  std::filesystem::path folder;
  std::unique_ptr<testing_support::StudyServerProcess> server;
  std::string output;
};

// Names a step's picture (`ParticipantWalkTest::picture`).
using StepPicture = std::function<std::string(const std::string& step)>;

// Who signs up in a walk, as they fill in the form.
struct WalkingParticipant {
  std::string firstName;
  std::string lastName;
  std::string email;
  std::string password;
  std::string dateOfBirth = "02281990";  // as typed into the form's month, day and year
};

// From the sign-in screen's "New here? Sign Up" to the study list: the form, the code from the
// server and a new passcode.
std::string signUpToStudyListScript(const WalkingParticipant& who, const StepPicture& picture);
// From the sign-in screen's "New here? Sign Up" to the wait for the study team's approval: the
// form, the code from the server, a new passcode, the study list, the five screening questions (S3
// with arms and legs ticked together) and
// one screening photograph from the camera.
std::string signUpThroughScreeningScript(const WalkingParticipant& who, const StepPicture& picture);
// A start behind the passcode once approved: the study list, the congratulations, the study's
// description and the consent signed on the pad, up to the tabs' request for the participant
// information questionnaire.
std::string approvedToConsentScript(const StepPicture& picture);
// After the consent: the participant information questionnaire (its last question kept as the
// picture "15-participant-information"), its confirmation, then the health question answered with
// `healthAnswer`, and the week's tasks.
std::string participantInformationScript(const std::string& healthAnswer, const StepPicture& picture);

// The home screen asks after every task list whether to sync health data; a walk declines.
inline const std::string declineHealthSync = "wait-for [NO]\nalert NO\n";

// The app's camera: a photograph taken and used, until the screen says `saved`.
std::string cameraShot(const std::string& saved);

// What the server stored of one questionnaire, read from its database: the answer and its
// description by the question's position (from 0).
struct StoredAnswer {
  std::string answer;
  std::string description;
  bool operator==(const StoredAnswer&) const = default;
};
std::map<std::int64_t, StoredAnswer> storedAnswers(const std::filesystem::path& serverFolder,
                                                   const std::string& questionnaire);

}  // namespace e2e
