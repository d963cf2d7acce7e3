// What the participant reads is what the study server keeps, walked on the program's screens
// against it: a first name of two words shown and saved whole (and in the chat), the week's voice
// diary and drug log done once their entries are in, the one blank a scored survey takes, and a
// medication questionnaire ended by "No" that says no medicine was added.
#include <gmock/gmock.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "server/database.h"
#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

class KeptAsShownWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "mary@example.org";
  static constexpr const char* password = "Secret#71";

  std::string afterFirstStart(const std::vector<std::string>& steps) const {
    std::vector<std::string> script = firstStart(email, password);
    script.insert(script.end(), steps.begin(), steps.end());
    return lines(script);
  }
  std::vector<std::string> userRow(const std::string& sql) const {
    study_server::Database database(folder / "server" / "study.sqlite3");
    std::vector<std::string> values;
    for (const auto& row : database.query(sql)) {
      for (const auto& value : row) values.push_back(study_server::textOf(value));
    }
    return values;
  }
  // The status of a task of the server's list for the participant, by its name and week.
  std::string taskStatus(const std::string& name, std::int64_t week) const {
    const nlohmann::json tasks = storedData(email, password, "GET", "qir/patient/task-list");
    if (!tasks.is_object()) return "no list";
    for (const auto& task : tasks["list"]) {
      if (task["taskName"] == name && task["seqNumber"] == week) return task["taskStatus"];
    }
    return "missing";
  }
  // A POEM step sent over the server's call in the enrolment's session: its status and reason.
  std::pair<int, std::string> poemStep(const nlohmann::json& body) const {
    httplib::Client client("127.0.0.1", server->port());
    const httplib::Headers bearer{{"Authorization", "Bearer " + enrolmentToken}};
    const auto reply = client.Post("/api/qir/survey/answer-save", bearer, body.dump(), "application/json");
    if (!reply) return {0, "no reply"};
    const auto parsed = nlohmann::json::parse(reply->body, nullptr, false);
    const bool refused = parsed.is_object() && parsed.contains("error");
    return {reply->status, refused ? parsed["error"].value("message", "") : ""};
  }
};

// Registered as "Mary Ann" "Smith", the participant changes only the photograph: the fields showed
// her own names and the server keeps them, and her chat message carries them too.
TEST_F(KeptAsShownWalkTest, APhotographOnlyEditKeepsAFirstNameOfTwoWords) {
  enrolThroughTheServer(email, password, "Mary Ann", "Smith");
  ASSERT_EQ(walk(afterFirstStart(
                {"tap #sideMenuBtn", "wait-for My Account", "tap My Account", "wait-for #editBtn",
                 "wait-for UITextField \"Mary Ann\" #mFirstNameTextField", "wait-for UITextField \"Smith\" #mLastNameTextField",
                 snapshot("kept-1-account-names"), "tap #editBtn", "alert OK", "tap #mPhotoButton", "wait-for [Gallery]",
                 "alert Gallery", "wait-for #libraryPhoto2", "tap #libraryPhoto2", "wait-for #mSaveButton",
                 "tap #mSaveButton", "wait-for Profile Updated successfully", "alert OK",
                 "wait-for UITextField \"Mary Ann\" #mFirstNameTextField", snapshot("kept-2-photo-saved"),
                 "tap #backBtn", "wait-for [NO]", "alert NO", "tap Chat", "wait-for #chatTextView",
                 "type #chatTextView Hello from Mary Ann", "tap Send", "wait-for RightViewCell"})),
            0)
      << output;
  EXPECT_EQ(userRow("SELECT first_name, last_name FROM users"), (std::vector<std::string>{"Mary Ann", "Smith"}));
  EXPECT_EQ(userRow("SELECT COUNT(*) FROM files WHERE kind = 'profilePhoto'"), std::vector<std::string>{"1"});
  EXPECT_THAT(printedAt("kept-1-account-names"), HasSubstr("UITextField \"Mary Ann\" #mFirstNameTextField"));
  bool sent = false;
  for (const auto& [room, messages] : chatRooms()) {
    for (const auto& message : messages) {
      if (message.value("text", "") != "Hello from Mary Ann") continue;
      sent = true;
      EXPECT_EQ(message.value("firstName", ""), "Mary Ann") << room;
      EXPECT_EQ(message.value("lastName", ""), "Smith") << room;
    }
  }
  EXPECT_TRUE(sent) << "the message is in no chat room";
}

// The home tasks "Voice diary" and "Study Drug Log" done on the phone: the server keeps the note and
// the dose, lists both tasks completed, and home shows them among the completed ones. The drug log
// names each dose's scheduled time of day in the phone's zone (UTC).
TEST_F(KeptAsShownWalkTest, TheWeeksVoiceDiaryAndDrugLogAreCompletedOnceTheirEntriesAreIn) {
  enrolThroughTheServer(email, password);
  ASSERT_EQ(walk(afterFirstStart(
                {"wait-for Study Drug Log", "scroll #tasktListTableView down", "tap Voice diary", "wait-for #addVoiceNoteBtn", "tap #addVoiceNoteBtn", "wait-for #mTitleTextField",
                 "type #mTitleTextField Morning itch", "tap #recordButton", "wait-for UILabel \"11\" #timerLbl 60",
                 "tap #recordButton", "tap #submitBtn", "wait-for Recording saved successfully 30", "alert OK",
                 "wait-for #addVoiceNoteBtn", "tap Home", "wait-for [NO]", "alert NO", "wait-for Study Drug Log",
                 "tap Study Drug Log", "wait-for Week 1 dose", "wait-for-gone Loading", snapshot("kept-3-drug-log"),
                 "tap Week 1 dose", "wait-for #submitButton", "tap #datePickerButton", "wait-for [Ok]", "alert Ok",
                 "tap #nowButton", "type #locationField Home", "type #commentsTextView With breakfast", "tap #submitButton",
                 "wait-for Study drug log updated successfully", "alert OK", "wait-for Week 2 dose", "tap #backBtn",
                 "wait-for [NO]", "alert NO", "tap #completedTasks", "wait-for Voice diary", "wait-for Study Drug Log",
                 "wait-for-gone Loading", snapshot("kept-4-completed")})),
            0)
      << output;
  EXPECT_EQ(storedRecords("voiceNote").size(), 1u);
  EXPECT_EQ(storedRecords("drugLog").size(), 1u);
  EXPECT_EQ(taskStatus("Voice diary", 1), "completed");
  EXPECT_EQ(taskStatus("Study Drug Log", 1), "completed");
  EXPECT_EQ(taskStatus("POEM", 1), "current");
  EXPECT_THAT(printedAt("kept-3-drug-log"), HasSubstr("UILabel \"02:30 PM\""));
  const std::string completed = printedAt("kept-4-completed");
  EXPECT_THAT(completed, HasSubstr("Voice diary"));
  EXPECT_THAT(completed, HasSubstr("Study Drug Log"));
  EXPECT_THAT(completed, Not(HasSubstr("POEM")));
}

// A POEM left blank at its first question may not be left blank at its second: the screen tells
// the rule and sends nothing, and the server keeps one blank beside seven answers. What answers
// no question, or names a question of no survey, the server refuses and keeps nothing of.
TEST_F(KeptAsShownWalkTest, APoemTakesOneBlankAnswerAndNothingThatAnswersNoQuestion) {
  enrolThroughTheServer(email, password);
  EXPECT_EQ(poemStep({{"surveyId", "101"}, {"forward", "NONE"}}).first, 200);
  EXPECT_EQ(poemStep({{"surveyId", "101"}, {"forward", "TRUE"}, {"answer", "Better"}}),
            std::make_pair(400, std::string("Please choose one of the answers shown")));
  EXPECT_EQ(poemStep({{"surveyId", "101"}, {"forward", "TRUE"}, {"answer", "20201"}, {"quesID", "999"}}),
            std::make_pair(400, std::string("The question this answer names is not one of this questionnaire's.")));
  EXPECT_TRUE(storedAnswers(folder / "server", "survey").empty());

  ASSERT_EQ(walk(afterFirstStart(
                {"tap POEM", "wait-for Demo item W1", "tap #nextBtn", "wait-for Demo item W2", "wait-for-gone Loading",
                 "tap #nextBtn", "wait-for No more than 1 question may be left blank", snapshot("kept-5-second-blank"),
                 "alert OK", "tap Yes", "tap #nextBtn", "wait-for Demo item W3", "tap a. Dry skin", "tap #nextBtn",
                 "wait-for Demo item W4", "tap #nextBtn", "wait-for Demo item W5", "tap #nextBtn",
                 "wait-for Demo item W6", "tap Rest", "tap #nextBtn", "wait-for Demo item W7",
                 "type #blankTextField 4", "tap #nextBtn", "wait-for Demo item W8", "type #blankTextField Calmer",
                 "tap #nextBtn", "wait-for Thanks For Survey"})),
            0)
      << output;
  EXPECT_THAT(printedAt("kept-5-second-blank"), HasSubstr("Demo item W2"));
  const auto stored = storedAnswers(folder / "server", "survey");
  ASSERT_EQ(stored.size(), 8u);
  EXPECT_EQ(stored.at(0).answer, "") << "W1 left blank";
  EXPECT_EQ(stored.at(1).answer, "20201") << "W2 answered after the rule's alert";
  EXPECT_EQ(taskStatus("POEM", 1), "completed");
}

// "No" to whether any medicine was used ends the questionnaire: home says no medicine was added,
// and the server lists none.
TEST_F(KeptAsShownWalkTest, NoToTheFirstMedicationQuestionSaysNoMedicationWasAdded) {
  enrolThroughTheServer(email, password);
  ASSERT_EQ(walk(afterFirstStart({"tap Medication usage", "wait-for Demo item M1", "tap No", "tap Next",
                                  "wait-for No medication was added.", snapshot("kept-6-no-medication")})),
            0)
      << output;
  EXPECT_THAT(printedAt("kept-6-no-medication"), Not(HasSubstr("Medication added successfully.")));
  EXPECT_TRUE(storedRecords("medicine").empty());
  EXPECT_EQ(taskStatus("Medication usage", 1), "completed");
}

}  // namespace
}  // namespace e2e
