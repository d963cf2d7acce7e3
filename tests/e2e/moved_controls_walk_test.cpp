// The controls a participant turns, slides and drags, walked through the program's screens against
// the study server: a unit other than the first on the medication questionnaire, an adverse
// event's start ten days back on the date picker, and the weekly survey's scale dragged above 0.
// The server keeps what was chosen, not what the controls showed at first.
#include <gmock/gmock.h>

#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;

class MovedControlsWalkTest : public ParticipantWalkTest {
 protected:
  static constexpr const char* email = "moss@example.org";
  static constexpr const char* password = "Secret#78";

  // A day ten days back on this machine's clock, as the date picker takes it ("yyyy-MM-dd"); the
  // picker offers no day after today.
  static std::string tenDaysAgo() {
    const std::time_t then = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() -
                                                                 std::chrono::hours(24 * 10));
    std::tm local{};
    localtime_r(&then, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
  }

  void SetUp() override {
    ParticipantWalkTest::SetUp();
    enrolThroughTheServer(email, password);
  }
};

TEST_F(MovedControlsWalkTest, APickedUnitAndAPickedDateAreWhatTheServerKeeps) {
  const std::string onset = tenDaysAgo();
  std::vector<std::string> script = firstStart(email, password);
  for (const std::string& line : std::vector<std::string>{
           "tap Medication usage", "wait-for Demo item M1", "tap Yes", "tap Next", "wait-for Demo item M2",
           "tap #searchTapTarget", "wait-for Demo mild steroid cream", "tap Demo mild steroid cream",
           "wait-for UITextField \"Demo mild steroid cream\"", "tap Next", "wait-for Demo item M3",
           "type #freeField 10", "tap #dropdownBtn", "pick #unitPicker milligram(mg)",
           snapshot("moved-controls-1-unit-picker"), "tap #pickerDoneBtn", "wait-for milligram(mg)",
           snapshot("moved-controls-2-unit-picked"), "tap Next", "wait-for Demo item M4", "tap Every day",
           "tap Submit", "wait-for Medication added successfully.", "alert OK"}) {
    script.push_back(line);
  }
  script.push_back(declineHealthSync);
  for (const std::string& line : std::vector<std::string>{
           "tap #sideMenuBtn", "wait-for Adverse Events", "tap Adverse Events", "wait-for #addEventBtn",
           "tap #addEventBtn", "wait-for \"Question 1 of 5\"", "type #blankTextField Rash on the elbows",
           "tap #nextBtn", "wait-for \"Question 2 of 5\"", "tap #dateField", "wait-for Done",
           "pick Done " + onset, snapshot("moved-controls-3-date-picker"), "tap Done", "tap #nextBtn",
           "wait-for \"Question 3 of 5\"", "tap Mild", "tap #nextBtn", "wait-for \"Question 4 of 5\"", "tap No",
           "tap #nextBtn", "wait-for \"Question 5 of 5\"", "tap #selectPhotoBtn1", "alert Camera",
           "wait-for Take Picture", "tap Take Picture", "wait-for Use Photo", "tap Use Photo",
           "wait-for \"Question 5 of 5\"", "tap #nextBtn", "wait-for Your adverse event has been recorded",
           "alert OK", "wait-for Rash on the elbows"}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;
  EXPECT_THAT(printedAt("moved-controls-1-unit-picker"), HasSubstr("milligram(mg)"));

  const auto medication = storedAnswers(folder / "server", "medication");
  ASSERT_TRUE(medication.contains(2)) << "the amount has no answer";
  EXPECT_THAT(medication.at(2).answer, HasSubstr("10 milligram(mg)"));

  const auto events = storedRecords("adverseEvent");
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().value("onSetDate", ""), onset + "T00:00") << events.back().dump();
}

TEST_F(MovedControlsWalkTest, AScaleDraggedAboveZeroIsWhatTheServerKeeps) {
  std::vector<std::string> script = firstStart(email, password);
  for (const std::string& line : std::vector<std::string>{
           "tap POEM", "wait-for Demo item W1", "tap a. Better", "tap #nextBtn", "wait-for Demo item W2", "tap Yes",
           "tap #nextBtn", "wait-for Demo item W3", "tap a. Dry skin", "tap #nextBtn", "wait-for Demo item W4",
           "slide \"Tap a number from 0 to 10\" 6", "tap #nextBtn",
           "wait-for Demo item W5", "wait-for \"RKRangeScrollView value 0\"",
           // The scale has no identifier: its box beside the ruler shows 0 until it is dragged.
           "slide 0 7", "wait-for \"RKRangeScrollView value 7\"",
           snapshot("moved-controls-4-scale"), "tap #nextBtn", "wait-for Demo item W6"}) {
    script.push_back(line);
  }
  ASSERT_EQ(walk(lines(script)), 0) << output;

  const auto survey = storedAnswers(folder / "server", "survey");
  ASSERT_TRUE(survey.contains(3) && survey.contains(4)) << "the slider or the scale has no answer";
  EXPECT_EQ(survey.at(3).answer, "6");
  EXPECT_EQ(survey.at(4).answer, "7");
}

}  // namespace
}  // namespace e2e
