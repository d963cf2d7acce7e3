// What a participant's hands do that the walks must do too: the keyboard's delete key empties a
// typed answer and corrects a number, and a tab is tapped while another screen's read is still out.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// The itch survey: I3's words and I4's number typed, the number corrected with the delete key;
// from I5 back to I3, whose words are deleted, and on to the end.
const std::vector<std::string> itchSurveyCorrected = {
    "tap Itch Survey", "wait-for Demo item I1", "tap #nextBtn", "wait-for Demo item I2", "tap d. Night",
    "tap #nextBtn", "wait-for Demo item I3", "type #blankTextField Wool jumpers", "tap #nextBtn",
    "wait-for Demo item I4", "type #blankTextField 6", "delete 1", "type #blankTextField 3", "snapshot-number",
    "tap #nextBtn", "wait-for Demo item I5", "type #blankTextField Better", "tap #previousBtn",
    "wait-for Demo item I4", "tap #previousBtn", "wait-for Demo item I3", "wait-for UITextField \"Wool jumpers\"",
    "tap #blankTextField", "delete 12", "snapshot-emptied", "tap #nextBtn", "wait-for Demo item I4",
    "tap #nextBtn", "wait-for Demo item I5", "tap #nextBtn", "wait-for Thank you, your answers are saved",
    "snapshot-end"};

std::vector<Road> handsRoads() {
  using T = const LostReplyRoadsTest&;
  Road survey{"SurveyAnswerEmptiedAndNumberCorrectedWithTheDeleteKey", Start::enrolled,
              {Fault::none, "", ""},
              itchSurveyCorrected,
              {},
              [](T test) {
                EXPECT_THAT(test.shownAt("number"), HasSubstr("UITextField \"3\""));
                EXPECT_THAT(test.shownAt("emptied"), Not(HasSubstr("Wool jumpers")));
                const auto stored = test.answers("survey");
                ASSERT_TRUE(stored.contains(3));
                EXPECT_EQ(stored.at(3).answer, "3") << "the corrected number";
                ASSERT_TRUE(stored.contains(4));
                EXPECT_EQ(stored.at(4).answer, "Better");
                // Our server hears that the words were emptied; the study's back end, which ignores
                // the header, keeps the words first given, as its own screens' empty answer does.
                const std::string emptiedAs = test.GetParam().onTheStudysBackEnd ? "Wool jumpers" : "";
                ASSERT_TRUE(stored.contains(2));
                EXPECT_EQ(stored.at(2).answer, emptiedAs);
              }};
  // Home's task list held past the time-out as the Home tab comes back: the Calendar tab beside
  // its loader takes the participant's tap at once.
  Road tab{"AnotherTabTappedWhileHomesReadIsHeld", Start::enrolled,
           {Fault::heldPastTimeOut, "GET", "qir/patient/task-list", 2},
           {"tap Data", "wait-for [Data]*", "tap Home", "wait-for Loading", "tap Calendar",
            "wait-for CalendarViewController", "wait-for [Calendar]*", "snapshot-end"},
           {},
           [](T test) {
             // As printed right after the tap: the screen settles only once the held read gives up.
             const std::string tapped = test.screenAfter("tap Calendar");
             EXPECT_THAT(tapped, HasSubstr("CalendarViewController"));
             EXPECT_THAT(tapped, HasSubstr("[Calendar]*"));
             EXPECT_THAT(tapped, Not(HasSubstr("Network connection was lost"))) << "tapped before the time-out";
           }};
  return onBothBackEnds({survey, tab});
}

INSTANTIATE_TEST_SUITE_P(ParticipantHands, LostReplyRoadsTest, testing::ValuesIn(handsRoads()), roadName);

}  // namespace
}  // namespace e2e
