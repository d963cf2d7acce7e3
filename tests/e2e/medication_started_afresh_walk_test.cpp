// A medication type's questionnaire (the medications screen's "+") opens afresh for each new
// medication, so the only read of where it stands starts it again. A step whose reply was lost is
// never taken as stored on the strength of that read: the participant hears that the questions
// start again, answers them from the first, and the study holds one medicine with the answers last
// given.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;

std::vector<Road> startedAfreshRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The second question's Next (the opening read is the first call): its reply lost, and the
      // read after it starts the questionnaire again.
      {"MedicationFromTheListSecondStepLostThenRead", Start::enrolled,
       {Fault::replyLost, "POST", "qir/savePrescriptionAndOtcMedication", 3},
       joined({addPrescriptionMedication,
               {medicationM1ToM4.begin(), medicationM1ToM4.begin() + 9},
               {"wait-for These questions start again 30", "snapshot-told", "alert OK"},
               medicationM1ToM4,
               {"tap Every day", "tap Submit", "wait-for Medication added successfully.", "snapshot-end", "alert OK"}}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAt("told"), HasSubstr("start again from the question shown"));
         EXPECT_THAT(test.shownAt("told"), HasSubstr("Question 1 of"));
         const auto medicines = test.records("medicine");
         ASSERT_EQ(medicines.size(), 1u);
         EXPECT_EQ(medicines[0].value("medicineName", ""), "Demo mild steroid cream");
         EXPECT_EQ(medicines[0].value("frequency", ""), "Every day");
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(MedicationStartedAfresh, LostReplyRoadsTest,
                         testing::ValuesIn(onBothBackEnds(startedAfreshRoads())), roadName);

}  // namespace
}  // namespace e2e
