// A medication type's questionnaire (the medications screen's "+") opens afresh for each new
// medication, so the only read of where it stands starts it again. A step from a middle question
// whose reply was lost is never taken as stored on the strength of that read: the answers kept up
// to it go again in order, and the questions go on from the one after it, none asked again; the
// study holds one medicine with the answers given. At a session's end meanwhile, the words name the
// medicine the participant was adding, not one answer.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* medicationSteps = "qir/savePrescriptionAndOtcMedication";

// The medicine chosen at M2 and its Next, from the questionnaire's start.
const std::vector<std::string> toM2sNext = {medicationM1ToM4.begin(), medicationM1ToM4.begin() + 9};
// From M3 on the screen to the medicine added.
const std::vector<std::string> fromM3ToAdded =
    joined({{medicationM2ToM4.begin() + 6, medicationM2ToM4.end()},
            {"tap Every day", "tap Submit", "wait-for Medication added successfully.", "snapshot-end", "alert OK"}});

std::vector<Road> startedAfreshRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The second question's Next (the opening read is the first call): its reply lost, and the
      // read after it opens the questionnaire afresh; M1 and M2 go again as kept, and M3 is asked.
      {"MedicationFromTheListSecondStepLostThenGoesOn", Start::enrolled,
       {Fault::replyLost, "POST", medicationSteps, 3},
       joined({addPrescriptionMedication, toM2sNext,
               {"wait-for Demo item M3 30", "wait-for-gone Loading", "snapshot-went-on"}, fromM3ToAdded}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAt("went-on"), HasSubstr("Question 3 of"));
         EXPECT_THAT(test.output, Not(HasSubstr("These questions start again")));
         const auto medicines = test.records("medicine");
         ASSERT_EQ(medicines.size(), 1u);
         EXPECT_EQ(medicines[0].value("medicineName", ""), "Demo mild steroid cream");
         EXPECT_EQ(medicines[0].value("frequency", ""), "Every day");
       }},
      // The same step's reply lost and the read after it dropped: told it may have been saved, then
      // the lock's Sign out names the medicine being added, which only the last step adds.
      Road{.name = "MedicationFromTheListSecondStepInDoubtThenSignOut",
           .start = Start::enrolled,
           .failed = {Fault::replyLost, "POST", medicationSteps, 3},
           .steps = joined({addPrescriptionMedication, toM2sNext,
                            {"wait-for may have been saved 30", "alert OK", "background 600",
                             "wait-for Enter personal passcode", "tap Sign out", "wait-for Signed out",
                             "snapshot-ended", "alert OK", "wait-for #logInButton"}}),
           .restart = {},
           .check =
               [](T test) {
                 const std::string ended = test.shownAt("ended");
                 EXPECT_THAT(ended, HasSubstr("Your medication 'Demo mild steroid cream' was not saved."));
                 EXPECT_THAT(ended, Not(HasSubstr("Your answer to")));
                 EXPECT_TRUE(test.records("medicine").empty());
               },
           .alsoFailed = {{Fault::dropped, "POST", medicationSteps, 4}}},
  };
}

INSTANTIATE_TEST_SUITE_P(MedicationStartedAfresh, LostReplyRoadsTest,
                         testing::ValuesIn(onBothBackEnds(startedAfreshRoads())), roadName);

}  // namespace
}  // namespace e2e
