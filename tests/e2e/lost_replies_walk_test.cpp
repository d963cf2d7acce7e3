// Replies lost on their way back, walked through a gateway in front of the study server: the
// server has handled the call, the program hears nothing (or the server is paused past the
// program's time-out), and the program reads what the server holds before a word is said. Every
// answer is stored once, on the question it was given for; no record is made twice; nothing is
// shown done that the server lacks.
#include <gmock/gmock.h>

#include "server/database.h"
#include "tests/e2e/failing_gateway.h"
#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

class LostRepliesWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "lou@example.org";
  static constexpr const char* password = "Secret#L7";
  // The program waits 3 s for a silent reply here: a held call reaches the server once the program
  // has given up on it, and the Retry behind it waits its turn, kept waiting by the gateway.
  static constexpr int timeOutSeconds = 3;

  void SetUp() override {
    ParticipantWalkTest::SetUp();
    enrolThroughTheServer(email, password);
    reachThroughAGateway();
    programSettings.push_back("VELM_REQUEST_TIMEOUT=" + std::to_string(timeOutSeconds));
  }
  std::int64_t count(const std::string& sql) const {
    study_server::Database database(folder / "server" / "study.sqlite3");
    return study_server::integerOf(database.query(sql).at(0).at(0));
  }
  // The first start, to the home tab (or, `toHome` false, to the code accepted), then `steps`.
  void run(const std::vector<std::string>& steps, bool toHome = true) {
    std::vector<std::string> script = firstStart(email, password);
    // The health question and the week's tasks come once the participant information is done.
    if (!toHome) script.resize(script.size() - 3);
    script.insert(script.end(), steps.begin(), steps.end());
    ASSERT_EQ(walk(lines(script)), 0) << output;
  }
};

// I1 left at 0, its reply lost: the read finds I1 holding "0", I2 nothing until it is answered, and
// the screen goes on to I2, not I3, with no word of a lost connection.
TEST_F(LostRepliesWalkTest, TheItchSurveysFirstStepWithItsReplyLostIsStoredOnce) {
  // The survey's first call shows I1; the second is its first step forward.
  gateway->loseReply("POST", "qir/survey/answer-save", 2);
  run({"tap Itch Survey", "wait-for Demo item I1", "tap #nextBtn", "wait-for Demo item I2", "wait-for-gone Loading",
       snapshot("lost-2-itch-i2"), "tap d. Night", "tap #nextBtn", "wait-for Demo item I3"});
  EXPECT_EQ(gateway->lostReplies(), 1);
  EXPECT_THAT(output, Not(HasSubstr("Alert \"Please check network connection")));
  EXPECT_THAT(printedAt("lost-2-itch-i2"), HasSubstr("Question 2 of 5"));
  const auto stored = storedAnswers(folder / "server", "survey");
  ASSERT_TRUE(stored.contains(0) && stored.contains(1));
  EXPECT_EQ(stored.at(0).answer, "0");
  EXPECT_EQ(stored.at(1), (StoredAnswer{"30204", "Night"})) << "I2 is the answer given for it";
  EXPECT_FALSE(stored.contains(2));
}

// Previous on W4 while the server is paused past the program's time-out: the read after it finds
// the server on W3, where the Previous took it, so nothing is sent again and W3 is shown: W3 keeps
// its own answer and W4 holds the one the Previous carried.
TEST_F(LostRepliesWalkTest, PoemsPreviousWhileTheServerIsPausedLeavesW3AsItWas) {
  // Calls: W1 shown, W1, W2, W3 answered, then Previous from W4.
  gateway->holdPastTheTimeOut("POST", "qir/survey/answer-save", 5);
  run({"tap POEM", "wait-for Demo item W1", "tap a. Better", "tap #nextBtn", "wait-for Demo item W2", "tap Yes",
       "tap #nextBtn", "wait-for Demo item W3", "tap a. Dry skin", "tap #nextBtn", "wait-for Demo item W4",
       "tap #previousBtn", "wait-for Demo item W3 90", "wait-for-gone Loading", snapshot("lost-4-poem-w3")});
  EXPECT_THAT(printedAt("lost-4-poem-w3"), HasSubstr("Question 3 of 8"));
  const auto stored = storedAnswers(folder / "server", "survey");
  ASSERT_TRUE(stored.contains(2) && stored.contains(3));
  EXPECT_EQ(stored.at(2).description, "Dry skin") << "W3 was overwritten";
  EXPECT_EQ(stored.at(3).answer, "0") << "W4 holds the answer on screen";
  EXPECT_FALSE(stored.contains(4));
}

// H2 "As a child" with its reply lost: the read finds H2 holding the answer, H3 is asked, and the
// confirmation comes only once H3 is in.
TEST_F(LostRepliesWalkTest, TheMedicalHistoryStepWithItsReplyLostIsStoredForItsQuestion) {
  forgetParticipantInformation();
  // Calls: H1 shown, H1 answered, then H2.
  gateway->loseReply("POST", "qir/medicalHistory/answers/saveAnswers", 3);
  run({"wait-for Participant Information survey", "alert OK", "wait-for Demo item H1", "tap Asthma", "tap #nextBtn",
       "wait-for Demo item H2", "tap As a child", "tap #nextBtn", "wait-for Demo item H3", "wait-for-gone Loading",
       snapshot("lost-5-history-h3"), "tap No", "tap #nextBtn",
       "wait-for Participant Information Survey was successfully completed.", "alert OK", "wait-for [NO]",
       "alert NO", "wait-for POEM"},
      false);
  EXPECT_THAT(printedAt("lost-5-history-h3"), testing::Not(HasSubstr("successfully completed")));
  const auto stored = storedAnswers(folder / "server", "medicalHistory");
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored.at(1).description, "As a child");
  EXPECT_EQ(stored.at(2).description, "No");
}

// The server paused during M2 past the program's time-out: the read after it finds M2 answered, M3
// is asked, and one medicine is added with the amount given for it.
TEST_F(LostRepliesWalkTest, TheMedicationQuestionnaireThroughAPausedServerAddsOneMedicine) {
  // Calls: M1 shown, M1 answered, then M2.
  gateway->holdPastTheTimeOut("POST", "qir/medication/save", 3);
  run({"tap Medication usage", "wait-for Demo item M1", "tap Yes", "tap Next", "wait-for Demo item M2",
       "tap #searchTapTarget", "wait-for Demo mild steroid cream", "tap Demo mild steroid cream",
       "wait-for UITextField \"Demo mild steroid cream\"", "tap Next", "wait-for Demo item M3 90",
       "wait-for-gone Loading", snapshot("lost-6-medication-m3"),
       "type #freeField 10", "tap #dropdownBtn", "pick #unitPicker milligram(mg)", "tap #pickerDoneBtn",
       "wait-for milligram(mg)", "tap Next", "wait-for Demo item M4", "tap Every day", "tap Submit",
       "wait-for Medication added successfully.", "alert OK"});
  const auto stored = storedAnswers(folder / "server", "medication");
  ASSERT_TRUE(stored.contains(1) && stored.contains(2));
  EXPECT_EQ(stored.at(1).description, "Demo mild steroid cream");
  EXPECT_THAT(stored.at(2).answer, HasSubstr("10 milligram(mg)"));
  const auto medicines = storedRecords("medicine");
  ASSERT_EQ(medicines.size(), 1u);
  EXPECT_EQ(medicines[0].value("medicineName", ""), "Demo mild steroid cream");
  EXPECT_THAT(medicines[0].value("dosage", ""), HasSubstr("milligram(mg)"));
}

// A ticket with a photograph Submitted while the server is paused past the program's time-out: the
// form reads the tickets before it tells anything, finds the ticket the server went on to file, and
// tells it received; one ticket, one attachment file.
TEST_F(LostRepliesWalkTest, ATicketSubmittedThroughAPausedServerIsReadBackAndToldReceived) {
  gateway->holdPastTheTimeOut("POST", "suggestionTicket/saveSuggestionTicket", 1);
  run({"tap #sideMenuBtn", "wait-for Settings", "tap Settings", "wait-for Support", "tap Support",
       "wait-for Raise a ticket", "tap Raise a ticket", "wait-for #titleField", "type #titleField Reminder came twice",
       "type #descriptionField Two reminders arrived this morning.", "tap #uploadAttachmentBtn", "alert Gallery",
       "wait-for #photoLibraryGrid", "tap #libraryPhoto2", "wait-for Change the photograph", "tap Submit",
       "wait-for we have received your ticket 90", snapshot("lost-7-ticket-read-back"), "alert OK",
       "wait-for Reminder came twice", snapshot("lost-8-ticket-list")});
  EXPECT_THAT(screenAfter(snapshot("lost-7-ticket-read-back")), Not(HasSubstr("may have been saved")));
  EXPECT_EQ(storedRecords("ticket").size(), 1u);
  EXPECT_EQ(count("SELECT COUNT(*) FROM files WHERE kind = 'ticket'"), 1);
}

}  // namespace
}  // namespace e2e
