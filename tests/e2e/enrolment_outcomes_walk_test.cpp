// The screening's outcomes and the consent forms of a minor, walked on the screens against the
// study server: each answer or date of birth that leads there, and what the server kept.
#include <gmock/gmock.h>

#include <ctime>
#include <filesystem>

#include "server/database.h"
#include "tests/e2e/participant_walk.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

class EnrolmentOutcomesWalkTest : public ParticipantWalkTest {
 protected:
  // The sign-up's pictures, under the participant's name.
  StepPicture picturesOf(const WalkingParticipant& who) const {
    return [this, name = who.firstName](const std::string& step) { return picture("outcomes-" + name + "-" + step); };
  }
  std::string shot(const std::string& step) const { return "snapshot " + picture("outcomes-" + step) + "\n"; }
  std::string at(const std::string& step) const { return screenAfter("snapshot " + picture("outcomes-" + step)); }
  // A fresh phone's access-code gate, which covers the sign-in screen until it is answered.
  static std::string throughTheGate() {
    return "type #securityKeyTextField " + std::string(accessCode) + "\ntap #submitBtn\n";
  }

  // The study status the server keeps for the one participant of the walk.
  std::int64_t storedStatus() const {
    study_server::Database database(folder / "server" / "study.sqlite3");
    return study_server::integerOf(database.query("SELECT status FROM enrolments").at(0).at(0));
  }
};

// The welcome screen and the screening's first question, from the study list.
const std::string toFirstQuestion = "tap Continue\nwait-for Proceed\ntap Proceed\nwait-for Demo item S1\n";

// The screening from its second question to Submit, with `duration` for S2.
std::string fromSecondQuestion(const std::string& duration) {
  return "wait-for Demo item S2\ntap " + duration +
         "\ntap Next\n"
         "wait-for Demo item S3\ntap Body\ntap Next\n"
         "wait-for Demo item S4\ntype #blankTextField A moisturiser twice a day\ndone\ntap Next\n"
         "wait-for Demo item S5\ntap A lot\ntap Submit\n"
         "wait-for We will review your answers\n";
}

TEST_F(EnrolmentOutcomesWalkTest, NoDoctorsDiagnosisEndsTheScreeningOnTheDisqualifiedOutcome) {
  const WalkingParticipant dana{"Dana", "Doe", "dana@example.org", "Secret#D4"};
  ASSERT_EQ(walk(throughTheGate() + signUpToStudyListScript(dana, picturesOf(dana)) + toFirstQuestion +
                 "tap No\ntap Next\n"
                 "wait-for cannot take part\n" + shot("1-disqualified") +
                 "tap Study List\n"
                 "wait-for Disqualified\n" + shot("2-study-list-disqualified") +
                 "tap Disqualified\n"
                 "wait-for Approval Status\n"
                 "wait-for-gone Loading\n" + shot("3-disqualified-status")),
            0)
      << output;
  EXPECT_THAT(at("1-disqualified"), HasSubstr("Thanks For Screening"));
  EXPECT_THAT(at("1-disqualified"), testing::Not(HasSubstr("#yesBtn")));
  EXPECT_THAT(at("3-disqualified-status"), HasSubstr("you do not qualify for this study"));
  EXPECT_EQ(storedStatus(), 7);
  const auto answers = storedAnswers(folder / "server", "screening");
  ASSERT_TRUE(answers.contains(0));
  EXPECT_EQ(answers.at(0), (StoredAnswer{"10102", "No"}));
  EXPECT_FALSE(answers.contains(1)) << "the screening ended at its first answer";
}

TEST_F(EnrolmentOutcomesWalkTest, EczemaOfLessThanAYearIsFoundNotEligibleByTheReview) {
  const WalkingParticipant noor{"Noor", "New", "noor@example.org", "Secret#N5"};
  ASSERT_EQ(walk(throughTheGate() + signUpToStudyListScript(noor, picturesOf(noor)) + toFirstQuestion + "tap Yes\ntap Next\n" +
                 fromSecondQuestion("Less than a year") + shot("4-review") +
                 "tap #noBtn\n"
                 "wait-for Approval Status\n"
                 "wait-for-gone Loading\n" + shot("5-not-eligible")),
            0)
      << output;
  EXPECT_THAT(at("4-review"), HasSubstr("#yesBtn")) << "the screening itself ends on the review outcome";
  EXPECT_THAT(at("5-not-eligible"), HasSubstr("you do not qualify for this study"));
  EXPECT_THAT(at("5-not-eligible"), testing::Not(HasSubstr("Continue")));
  EXPECT_EQ(storedStatus(), 5);
  EXPECT_EQ(storedAnswers(folder / "server", "screening").at(1), (StoredAnswer{"10201", "Less than a year"}));
}

// S5 "Something else", then Previous and Next: the answer went with the step back, so S5 comes
// again whole, its choice picked and the field empty as it was left. Words typed then come back
// the same way, and Submit without a new tap sends that answer again.
TEST_F(EnrolmentOutcomesWalkTest, AScreeningAnswerIsKeptAcrossPrevious) {
  const WalkingParticipant lee{"Lee", "Back", "lee@example.org", "Secret#L7"};
  ASSERT_EQ(walk(throughTheGate() + signUpToStudyListScript(lee, picturesOf(lee)) + toFirstQuestion +
                 "tap Yes\ntap Next\n"
                 "wait-for Demo item S2\ntap 1 to 5 years\ntap Next\n"
                 "wait-for Demo item S3\ntap Body\ntap Next\n"
                 "wait-for Demo item S4\ntype #blankTextField A moisturiser\ndone\ntap Next\n"
                 "wait-for Demo item S5\ntap Something else\n"
                 "tap Previous\n"
                 "wait-for Demo item S4\n"
                 "tap Next\n"
                 "wait-for Demo item S5\n"
                 "wait-for-gone Loading\n" + shot("10-back-without-words") +
                 "type #blankTextField Only in winter\ndone\n" + shot("10-something-else") +
                 "tap Previous\n"
                 "wait-for Demo item S4\n"
                 "tap Next\n"
                 "wait-for Demo item S5\n"
                 "wait-for-gone Loading\n" + shot("11-back-at-s5") +
                 "tap Submit\n"
                 "wait-for We will review your answers\n"),
            0)
      << output;
  EXPECT_THAT(at("10-back-without-words"), HasSubstr("UITextField placeholder \"Fill in the blank\" #blankTextField"))
      << "the choice's label is not shown as typed: " << at("10-back-without-words");
  EXPECT_THAT(at("10-back-without-words"),
              testing::AllOf(HasSubstr("UIButton \"Submit\" #nextBtn"), testing::Not(HasSubstr("#nextBtn (disabled)"))));
  EXPECT_THAT(at("11-back-at-s5"), HasSubstr("\"Only in winter\" #blankTextField"))
      << "the typed words show again: " << at("11-back-at-s5");
  EXPECT_THAT(at("11-back-at-s5"), HasSubstr("UIButton \"Submit\" #nextBtn\n"))
      << "Submit can be tapped: " << at("11-back-at-s5");
  const auto answers = storedAnswers(folder / "server", "screening");
  ASSERT_TRUE(answers.contains(4)) << "S5 was not kept";
  EXPECT_EQ(answers.at(4), (StoredAnswer{"10503", "Only in winter"}));
  EXPECT_EQ(storedStatus(), 2) << "the screening is submitted";
}

// A date of birth 15 years back, as typed into the form: "MMddyyyy".
std::string fifteenYearsAgo() {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  char text[48];
  std::snprintf(text, sizeof text, "%02d%02d%04d", today.tm_mon + 1, today.tm_mday, today.tm_year + 1900 - 15);
  return text;
}

TEST_F(EnrolmentOutcomesWalkTest, AMinorSignsWithAParentsConsentAndCannotSkipTheirOwnAssent) {
  WalkingParticipant sam{"Sam", "Young", "sam@example.org", "Secret#S6"};
  sam.dateOfBirth = fifteenYearsAgo();
  ASSERT_EQ(walk(throughTheGate() + signUpToStudyListScript(sam, picturesOf(sam)) + toFirstQuestion + "tap Yes\ntap Next\n" +
                 fromSecondQuestion("1 to 5 years") +
                 "tap #noBtn\n"
                 "wait-for Congratulations\n"
                 "tap Continue\n"
                 "wait-for Demo consent of a parent\n" + shot("6-parent-description") +
                 "tap Next\n"
                 "wait-for Parent's Signature for Consent\n"
                 "type #minorNameField Sam Young\n"
                 "type #parentNameField Alex Young\n"
                 "draw #signatureView\n" + shot("7-parent-consent") +
                 "tap Submit\n"
                 "wait-for Demo assent\n" + shot("8-assent-description") +
                 // Back to the parent's form, still signed: sent again, it is the consent already
                 // kept, never the assent, and the assent is still the document due.
                 "tap #backBtn\n"
                 "wait-for Parent's Signature for Consent\n"
                 "tap Submit\n"
                 "wait-for Demo assent\n" + shot("8b-parent-form-again")),
            0)
      << output;
  EXPECT_THAT(at("7-parent-consent"), HasSubstr("Parent's Name"));
  EXPECT_THAT(at("8b-parent-form-again"), Not(HasSubstr("Assent Form"))) << "the assent is not signed for the minor";
  EXPECT_EQ(storedStatus(), 3);
  EXPECT_EQ(storedRecords("consent").size(), 1u);

  // The next start: the study list leads to the document now due, the assent.
  ASSERT_EQ(walk("type #passcodeTextField1 2580\n"
                 "tap #submitBtn\n"
                 "wait-for Approved\n"
                 "tap Approved\n"
                 "wait-for Congratulations\n"
                 "tap Continue\n"
                 "wait-for Demo assent\n"
                 "tap Next\n"
                 "wait-for Assent Form\n"
                 "type #ageField 15\n"
                 "type #minorNameField Sam Young\n"
                 "draw #signatureView\n" + shot("9-assent") +
                 "tap Submit\n"
                 "wait-for Participant Information survey\n"),
            0)
      << output;
  EXPECT_THAT(at("9-assent"), HasSubstr("Adolesent's Signature for Consent"));
  EXPECT_EQ(storedStatus(), 9);

  const auto consents = storedRecords("consent");
  ASSERT_EQ(consents.size(), 2u);
  EXPECT_EQ(consents[0].value("consentType", ""), "CONSENT_FORM_FOR_BELOW_18");
  EXPECT_EQ(consents[0].value("parentName", ""), "Alex Young");
  EXPECT_EQ(consents[0].value("patientName", ""), "Sam Young");
  EXPECT_EQ(consents[0].value("patientSignature", "?"), "");
  EXPECT_EQ(consents[1].value("consentType", ""), "ASSENT_FORM");
  EXPECT_EQ(consents[1].value("age", ""), "15");
  EXPECT_EQ(consents[1].value("parentSignature", "?"), "");
  // Each form's one signature, kept as the drawing it is.
  for (const std::string& signature :
       {consents[0].value("parentSignature", ""), consents[1].value("patientSignature", "")}) {
    EXPECT_TRUE(signature.ends_with(".jpg")) << signature;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "server" / "files" / signature)) << signature;
  }
}

}  // namespace
}  // namespace e2e
