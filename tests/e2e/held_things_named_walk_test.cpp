// The screens that hold what the participant gave, walked against the study server to an end of
// the session: the withdrawal signed and refused as the session ended elsewhere, and the chat
// box, the head-area estimate, the scalp's Yes, the camera's picture on preview and an
// appointment's changed time at the lock's Sign out. The sign-in screen names each in the
// participant's words, and the server holds none of it.
#include <gmock/gmock.h>

#include <ctime>

#include "tests/e2e/lost_reply_roads.h"
#include "tests/e2e/photographs_sent_before.h"

namespace e2e {
namespace {

using testing::HasSubstr;

using HeldCheck = std::function<void(const LostReplyRoadsTest&)>;

// The sign-in screen with the notice over it, and no session left on the phone.
void namedAtSignIn(const LostReplyRoadsTest& test, const std::string& why, const std::string& notice) {
  const std::string shown = test.shownAtEnd();
  EXPECT_THAT(shown, HasSubstr("LoginViewController"));
  EXPECT_THAT(shown, HasSubstr(why));
  EXPECT_THAT(shown, HasSubstr(notice));
  EXPECT_EQ(occurrences(shown, "saved."), 1u) << "nothing else named: " << shown;
  EXPECT_EQ(test.phoneSession(), "");
}

// The screen as it holds what was given, ten minutes away, then the lock's Sign out.
const std::vector<std::string> awayThenLockSignOut = {
    "snapshot-fault", "background 600", "wait-for Enter personal passcode", "tap Sign out",
    "wait-for Signed out", "snapshot-end", "alert OK", "wait-for #logInButton"};

Road lockSignOutOver(const std::string& name, const std::vector<std::string>& steps, const std::string& notice,
                     const HeldCheck& nothingStored, std::function<void(LostReplyRoadsTest&)> prepare = nullptr) {
  return {name,
          Start::enrolled,
          {Fault::none, "", "", 0},
          joined({steps, awayThenLockSignOut}),
          {},
          [notice, nothingStored](const LostReplyRoadsTest& test) {
            namedAtSignIn(test, "Signed out", notice);
            nothingStored(test);
          },
          std::move(prepare)};
}

// The week's photograph task with all its views stored, waiting for the scalp questions.
void weekPhotographed(LostReplyRoadsTest& test) { photographViews(test.server->port(), test.enrolmentToken, false); }

const std::vector<std::string> toTheScalpQuestions = {
    "tap Photographs", "wait-for Submit", "wait-for-gone Loading", "tap Submit",
    "wait-for Do you have eczema on the right side of your scalp?"};

// A start time on the appointment's own form: the day after tomorrow, at a minute the clock is not
// at now, so the time shown changes.
std::string anotherStartTime() {
  const std::time_t later = std::time(nullptr) + 2 * 24 * 3600 + 17 * 60;
  std::tm parts{};
  localtime_r(&later, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
  return text;
}

std::vector<Road> heldThingsRoads() {
  using T = const LostReplyRoadsTest&;
  const auto none = [](const std::string& kind) {
    return [kind](T test) { EXPECT_TRUE(test.records(kind).empty()) << kind; };
  };
  Road withdrawal{
      "WithdrawalRefusedAsTheSessionEndedElsewhere",
      Start::enrolled,
      {Fault::none, "", "", 0},
      {"tap #sideMenuBtn", "wait-for My Account", "tap My Account", "wait-for #deactivateBtn", "tap #deactivateBtn",
       "wait-for want to end my participation", "type #reasonTextView Moving abroad", "draw #signatureView",
       "tap #doneBtn", "scroll #scrollView bottom", "snapshot-fault", "tap #submitBtn",
       "wait-for " + std::string(sessionEndedElsewhere) + " 30", "snapshot-end", "alert OK", "wait-for #logInButton"},
      {},
      [](T test) {
        namedAtSignIn(test, sessionEndedElsewhere, "Your reason and signature for withdrawing were not saved.");
        EXPECT_TRUE(test.records("withdrawal").empty());
        EXPECT_EQ(test.count("SELECT withdrawn FROM users"), 0) << "still taking part";
      },
      signInElsewhereAsItComes("users/withdrawalAccount")};
  const std::string startTime = anotherStartTime();
  return {
      withdrawal,
      lockSignOutOver("ChatMessageAtTheLockSignOut",
                      {"tap Chat", "wait-for #chatTextView", "type #chatTextView See you Monday"},
                      "Your message 'See you Monday' was not saved.",
                      [](T test) {
                        for (const auto& [room, messages] : test.chatRooms()) EXPECT_TRUE(messages.empty()) << room;
                      }),
      lockSignOutOver("EstimateAtTheLockSignOut",
                      joined({toTheScalpQuestions,
                              {"tap No", "tap Next", "wait-for left side of your scalp", "tap No", "tap Next",
                               "wait-for handprints", "tap #threeBtn"}}),
                      "Your estimate of the head and neck '3 handprints' was not saved.", none("estimation"),
                      weekPhotographed),
      lockSignOutOver("ScalpYesAtTheLockSignOut", joined({toTheScalpQuestions, {"tap Yes"}}),
                      "Your answer to 'Do you have eczema on the right side of your scalp?' was not saved.",
                      [](T test) {
                        EXPECT_EQ(test.count("SELECT COUNT(*) FROM records WHERE kind = 'surveyImage' AND "
                                             "json_extract(fields, '$.description') = 'optionalRightSideOfHead'"),
                                  0);
                      },
                      weekPhotographed),
      lockSignOutOver("CameraPreviewAtTheLockSignOut",
                      {"tap Body Map", "wait-for NEXT", "tap NEXT", "wait-for #rightthighBtn", "tap #rightthighBtn",
                       "wait-for Select Option", "alert Camera", "wait-for Take Picture", "tap #timerSelectionBtn",
                       "tap Off", "tap Take Picture", "wait-for Use Photo"},
                      "Your photograph of 'Front right thigh' was not saved.", none("affectedImage")),
      lockSignOutOver("AppointmentTimeChangedAtTheLockSignOut",
                      joined({{"tap Calendar", "wait-for #addEventBtn"}, appointmentCreated("Skin check", "Bring the diary"),
                              {"wait-for Appointment made successfully", "alert OK", "wait-for Skin check",
                               "tap Skin check", "wait-for UPDATE TASK", "tap #startTimeBtn",
                               "pick #appointmentDatePicker " + startTime, "tap #doneBtn"}}),
                      "Your appointment 'Skin check' was not saved.",
                      [startTime](T test) {
                        const auto appointments = test.records("appointment");
                        ASSERT_EQ(appointments.size(), 1u);
                        EXPECT_THAT(appointments[0].value("startDate", ""), testing::Not(HasSubstr(startTime.substr(11))))
                            << "the time as first booked";
                      }),
  };
}

INSTANTIATE_TEST_SUITE_P(HeldThingsNamed, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(heldThingsRoads())), roadName);

}  // namespace
}  // namespace e2e
