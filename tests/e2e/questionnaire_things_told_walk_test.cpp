// What the questionnaires give ends told: the medicine the medications screen's "+" adds, its
// Submit's reply lost as the program ends, stays that medicine (named at the next start, even after
// a start that ends at the lock), and the medications list that shows it tells it saved; given again
// on "+" where the list holds it, the participant is asked before a second goes. A flare survey's
// last step in doubt is settled by the flare list that shows the survey done. A survey step a read
// shows missing is told not saved. Each walk runs against our server and as the study's own back
// end answers, and reads what the server stored.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr const char* plusMedicineSave = "qir/savePrescriptionAndOtcMedication";
constexpr const char* takenMedicinesRead = "medicationAnswers/patientTakenMedicine";
constexpr const char* flareSurveyStep = "flareTask/save-flare-survey-ans";
const std::string medicineNamed = "Your medication 'Demo mild steroid cream' may have been saved.";
const std::string medicineSaved = "Your medication 'Demo mild steroid cream' is saved.";

class QuestionnaireThingsToldWalkTest : public LostReplyRoadsTest {
 protected:
  // The lock opened with the passcode, to what the start shows first.
  static std::vector<std::string> unlocked() {
    return {"wait-for Enter personal passcode", "type #passcodeTextField1 " + std::string(passcode), "tap #submitBtn"};
  }
  // A start that names what the program ended with, its OK, and home.
  static std::vector<std::string> namedThenHome(const std::string& named) {
    return joined({unlocked(), {"wait-for " + named + " 30", "snapshot-named", "alert OK", "wait-for Apple health",
                                "alert NO", "wait-for POEM"}});
  }
  // The "+" medicine given, the Submit's reply lost and the read of the medicines after it dropped:
  // it may have been added when the program ends, with the questionnaire on screen. The medications
  // list is the first read of the medicines, the Submit's own the second.
  void medicineInDoubtAtTheEnd() {
    gateway->loseReply("POST", plusMedicineSave, 5);
    gateway->dropCall("POST", takenMedicinesRead, 3);
    ASSERT_EQ(walk(scriptOf({}, joined({firstStart(email, password), addPrescriptionMedication, medicationM1ToM4,
                                        {"tap Every day", "tap Submit", "wait-for may have been added 30",
                                         "snapshot-fault", "alert OK", "wait-for Demo item M4"}}))),
              0)
        << whereItStopped();
  }
  // One medicine stored; `steps` calls of the "+" questionnaire made, its first Submit once.
  void oneMedicine(std::size_t steps = 5) const {
    const auto medicines = records("medicine");
    ASSERT_EQ(medicines.size(), 1u);
    EXPECT_EQ(medicines[0].value("medicineName", ""), "Demo mild steroid cream");
    EXPECT_EQ(callsMade(*this, "POST", plusMedicineSave), steps) << "the last step never sent again";
  }
};

const std::vector<std::string> toMedications = {"tap #sideMenuBtn", "wait-for Medications", "tap Medications",
                                                "wait-for #addNewMedBtn"};

// Named at the start, the medicine is looked for where the app shows it: the medications list
// tells it saved, once.
TEST_P(QuestionnaireThingsToldWalkTest, TheMedicineNamedAtTheStartIsToldSavedByTheList) {
  medicineInDoubtAtTheEnd();
  EXPECT_EQ(walk(scriptOf({}, joined({namedThenHome(medicineNamed), toMedications,
                                      {"wait-for " + medicineSaved + " 30", "snapshot-told", "alert OK",
                                       "wait-for Demo mild steroid cream", "wait-for-gone Loading", "settle",
                                       "snapshot-end"}}))),
            0)
      << whereItStopped();
  EXPECT_THAT(shownAt("named"), HasSubstr("HomeViewController"));
  EXPECT_THAT(shownAt("told"), HasSubstr("MedTakenViewController"));
  EXPECT_THAT(shownAt("end"), Not(HasSubstr("is saved"))) << "told once";
  EXPECT_THAT(shownAt("end"), HasSubstr("Demo mild steroid cream"));
  oneMedicine();
}

// The list's read fails, so nothing tells it there; the participant gives it again on "+", as the
// start said: the Submit's read finds it, and asks before a second goes. Don't Add: one medicine.
TEST_P(QuestionnaireThingsToldWalkTest, TheMedicineGivenAgainWhereTheListHoldsItIsAskedAbout) {
  medicineInDoubtAtTheEnd();
  gateway->fail("POST", takenMedicinesRead, 1, 500);
  EXPECT_EQ(walk(scriptOf({}, joined({namedThenHome(medicineNamed), toMedications,
                                      {"wait-for [Retry] 30", "alert Retry", "wait-for-gone Loading", "tap #addNewMedBtn",
                                       "wait-for [Prescription medication]", "alert Prescription medication"},
                                      medicationM1ToM4,
                                      {"tap Every day", "tap Submit", "wait-for [Add Again] 30", "snapshot-asked",
                                       "alert Don't Add", "wait-for #addNewMedBtn", "wait-for Demo mild steroid cream",
                                       "wait-for-gone Loading", "settle", "snapshot-end"}}))),
            0)
      << whereItStopped();
  EXPECT_THAT(shownAt("asked"), HasSubstr(medicineSaved));
  EXPECT_THAT(shownAt("end"), HasSubstr("MedTakenViewController"));
  EXPECT_THAT(shownAt("end"), Not(HasSubstr("is saved"))) << "told at the asking, not again";
  oneMedicine(5 + 4);
}

// A start that only reaches the lock and ends there leaves the medicine's naming owed: the start
// that unlocks names it.
TEST_P(QuestionnaireThingsToldWalkTest, TheMedicinesNamingOutlivesAStartThatEndsAtTheLock) {
  medicineInDoubtAtTheEnd();
  EXPECT_EQ(walk(scriptOf({}, {"wait-for Enter personal passcode", "snapshot-lock"})), 0) << whereItStopped();
  EXPECT_THAT(shownAt("lock"), Not(HasSubstr("may have been saved")));
  EXPECT_EQ(walk(scriptOf({}, joined({namedThenHome(medicineNamed), toMedications,
                                      {"wait-for " + medicineSaved + " 30", "alert OK",
                                       "wait-for Demo mild steroid cream"}}))),
            0)
      << whereItStopped();
  EXPECT_THAT(shownAt("named"), HasSubstr(medicineNamed));
  oneMedicine();
}

// The flare itch survey's last step (I5), its reply lost and the read after it dropped, as the
// program ends: named at the next start, then settled by the flare list that shows the survey done,
// and told there.
TEST_P(QuestionnaireThingsToldWalkTest, AFlareSurveysLastStepIsSettledByTheFlareList) {
  gateway->loseReply("POST", flareSurveyStep, 6);
  gateway->dropCall("POST", flareSurveyStep, 7);
  const std::string i5 = "Your answer to 'Demo item I5: Anything else about the itch?'";
  ASSERT_EQ(walk(scriptOf({}, joined({firstStart(email, password),
                                      {"tap #flareTasks", "wait-for Itch Survey", "tap Itch Survey",
                                       "wait-for Demo item I1", "tap #nextBtn", "wait-for Demo item I2", "tap d. Night",
                                       "tap #nextBtn", "wait-for Demo item I3", "type #blankTextField Wool jumpers",
                                       "tap #nextBtn", "wait-for Demo item I4", "type #blankTextField 3",
                                       "tap #nextBtn", "wait-for Demo item I5", "type #blankTextField Better",
                                       "tap #nextBtn", "wait-for may have been saved 30", "snapshot-fault",
                                       "alert OK"}}))),
            0)
      << whereItStopped();
  EXPECT_EQ(walk(scriptOf({}, joined({namedThenHome(i5 + " may have been saved."),
                                      {"tap #flareTasks", "wait-for " + i5 + " is saved. 30", "snapshot-told",
                                       "alert OK", "wait-for Itch Survey", "wait-for-gone Loading", "tap Itch Survey",
                                       "wait-for This task is already completed.", "snapshot-end", "alert OK"}}))),
            0)
      << whereItStopped();
  EXPECT_THAT(shownAt("told"), HasSubstr("HomeViewController"));
  EXPECT_THAT(shownAt("end"), Not(HasSubstr("may have been saved")));
  const auto stored = answers("survey");
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_EQ(stored.at(4).answer, "Better");
  EXPECT_EQ(callsMade(*this, "POST", flareSurveyStep), 7u) << "I5 never sent again";
}

// A survey step dropped on its way: the read after it finds the survey still on W1, so the answer
// is told not saved (never "may have been saved"), and Next sends it.
TEST_P(QuestionnaireThingsToldWalkTest, ASurveyStepAReadShowsMissingIsToldNotSaved) {
  gateway->dropCall("POST", "qir/survey/answer-save", 2);
  const std::string w1 = "Your answer to 'Demo item W1: How has your skin felt this week?'";
  EXPECT_EQ(walk(scriptOf({}, joined({firstStart(email, password),
                                      {"tap POEM", "wait-for Demo item W1", "tap a. Better", "tap #nextBtn",
                                       "wait-for " + w1 + " was not saved. 30", "snapshot-told", "alert OK",
                                       "tap #nextBtn", "wait-for Demo item W2", "wait-for-gone Loading",
                                       "snapshot-end"}}))),
            0)
      << whereItStopped();
  EXPECT_THAT(shownAt("told"), Not(HasSubstr("may have been saved")));
  EXPECT_THAT(shownAt("told"), HasSubstr("Question 1 of 8"));
  const auto stored = answers("survey");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored.at(0).description, "Better");
}

std::vector<Road> backEnds() { return {{"Told", Start::enrolled, {Fault::none, "", "", 0}, {}, {}, nullptr}}; }

INSTANTIATE_TEST_SUITE_P(QuestionnaireThingsTold, QuestionnaireThingsToldWalkTest,
                         testing::ValuesIn(onBothBackEnds(backEnds())), roadName);

}  // namespace
}  // namespace e2e
