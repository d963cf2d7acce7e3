// The last step of a medication type's questionnaire (the medications screen's "+") whose reply
// never came is settled by the list of medicines, read before a word is said: dropped on its way,
// every answer goes again in order and the study holds one medicine, none of it asked twice; its
// reply lost, the medicine the list shows is told added and nothing goes again. A step that
// finished the task's questionnaire from its first question ("No" to M1), its reply lost, is read
// as finished, never sent again. The server's database is read after each walk.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* newMedicationStep = "qir/savePrescriptionAndOtcMedication";
constexpr const char* taskMedicationStep = "qir/medication/save";
constexpr const char* medicinesRead = "medicationAnswers/patientTakenMedicine";

// M1 to M4 answered once each and Submit tapped: the medicine is added, told so.
const std::vector<std::string> answeredOnceAndSubmitted =
    joined({addPrescriptionMedication, medicationM1ToM4,
            {"tap Every day", "tap Submit", "wait-for Medication added successfully. 30", "snapshot-end", "alert OK",
             "wait-for Demo mild steroid cream", "wait-for-gone Loading", "snapshot-list"}});

void oneMedicineAsAnswered(const LostReplyRoadsTest& test) {
  const auto medicines = test.records("medicine");
  ASSERT_EQ(medicines.size(), 1u);
  EXPECT_EQ(medicines[0].value("medicineName", ""), "Demo mild steroid cream");
  EXPECT_EQ(medicines[0].value("dosage", ""), "10 milligram(mg)");
  EXPECT_EQ(medicines[0].value("frequency", ""), "Every day");
  EXPECT_THAT(test.shownAt("list"), HasSubstr("Demo mild steroid cream"));
  EXPECT_THAT(test.shownAt("list"), Not(HasSubstr("No medications to show")));
  for (const char* word : {"These questions start again", "may have been added", "Please check network connection",
                           "Network connection was lost"}) {
    EXPECT_EQ(test.output.find(word), std::string::npos) << word;
  }
}

std::vector<Road> lastStepRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The opening read is the first call, M1 to M3 the next three, Submit on M4 the fifth.
      {"MedicationFromTheListLastStepDroppedIsSentAgainWithEveryAnswer", Start::enrolled,
       {Fault::dropped, "POST", newMedicationStep, 5}, answeredOnceAndSubmitted, {},
       [](T test) {
         oneMedicineAsAnswered(test);
         // The list read before the Submit and after the drop; then the questionnaire opened
         // afresh and its four answers sent again.
         EXPECT_EQ(callsMade(test, "POST", newMedicationStep), 10u);
         EXPECT_GE(callsMade(test, "POST", medicinesRead), 2u);
       }},
      {"MedicationFromTheListLastStepLostIsReadBeforeAWordIsSaid", Start::enrolled,
       {Fault::replyLost, "POST", newMedicationStep, 5}, answeredOnceAndSubmitted, {},
       [](T test) {
         oneMedicineAsAnswered(test);
         EXPECT_EQ(callsMade(test, "POST", newMedicationStep), 5u) << "nothing sent again";
       }},
      // The opening read is the first call, "No" to M1 the second: it finishes the questionnaire, as
      // the read after its lost reply shows.
      {"MedicationFromHomeNoToTheFirstQuestionLostIsReadAsFinished", Start::enrolled,
       {Fault::replyLost, "POST", taskMedicationStep, 2},
       {"tap Medication usage", "wait-for Demo item M1", "tap No", "tap Next", "wait-for No medication was added. 30",
        "snapshot-end", "alert OK"},
       {},
       [](T test) {
         EXPECT_EQ(callsMade(test, "POST", taskMedicationStep), 3u) << "the read, and the step never again";
         const auto answers = test.answers("medication");
         ASSERT_EQ(answers.size(), 1u);
         EXPECT_EQ(answers.begin()->first, 0);
         EXPECT_TRUE(test.records("medicine").empty());
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(MedicationLastStep, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(lastStepRoads())),
                         roadName);

}  // namespace
}  // namespace e2e
