// The lost-reply walk's saves that the server stored though no reply came back: a side of the
// scalp and each kind of consent. The read of what the server holds shows each stored, so each is
// told saved and the road goes on, with nothing told lost and nothing stored twice.
#include <gmock/gmock.h>

#include "tests/e2e/lost_reply_roads.h"
#include "tests/e2e/photographs_sent_before.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// How the alert that calls a save lost is printed.
constexpr const char* toldLost = "Please check network connection";

// An adult newcomer from the sign-in screen through the screening to the consent, signed and sent.
std::vector<std::string> adultConsentSent() {
  return joined({toStudyList(), toScreening, screeningS1ToS5,
                 {"tap A lot", "tap Submit", "wait-for We will review your answers", "tap #noBtn",
                  "wait-for Congratulations", "tap Continue", "wait-for This is a demo of the study app", "tap Next",
                  "wait-for #signatureView", "draw #signatureView", "tap Submit"}});
}

// The participant's consents, by their kind.
std::map<std::string, std::size_t> consentsByKind(const LostReplyRoadsTest& test) {
  std::map<std::string, std::size_t> kinds;
  for (const auto& consent : test.records("consent")) ++kinds[consent.value("consentType", "")];
  return kinds;
}

std::vector<Road> toldSavedRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The twenty views stored; the right side of the scalp, its reply lost: the read shows its
      // picture, so it is told saved and the left side is asked next.
      {"ScalpCloseUpLostToldSaved", Start::enrolled, {Fault::replyLost, "POST", "qir/surveyImage/save-survey-image", 1},
       {"tap Photographs", "wait-for Full Body", "wait-for-gone Loading",
        "tap 4 photos where YOUR disease is the worst", "wait-for Continue", "wait-for-gone Loading", "tap Continue",
        "wait-for Do you have eczema on the right side of your scalp?", "tap Yes", "tap Next", "wait-for [Camera]",
        "alert Camera", "wait-for Take Picture", "tap Take Picture", "wait-for Use Photo", "tap Use Photo",
        "wait-for Optional Right side part photograph saved successfully 30", "snapshot-fault", "alert OK",
        "wait-for left side of your scalp", "snapshot-end"},
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM records WHERE kind = 'surveyImage' AND "
                              "json_extract(fields, '$.description') = 'optionalRightSideOfHead'"),
                   1);
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'surveyImage'"), 21);
         EXPECT_THAT(test.output, Not(HasSubstr(toldLost)));
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Do you have eczema on the left side of your scalp?"));
       },
       [](LostReplyRoadsTest& test) { photographViews(test.server->port(), test.enrolmentToken, false); }},
      // An adult's consent, its reply lost: the status read shows the participant enrolled, so the
      // app opens as after a saved consent.
      {"AdultConsentLostToldSaved", Start::newcomer, {Fault::replyLost, "POST", "consent/saveUserConsent", 1},
       joined({adultConsentSent(), {"wait-for Participant Information survey 30", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT status FROM enrolments"), 9) << "enrolled";
         EXPECT_EQ(consentsByKind(test), (std::map<std::string, std::size_t>{{"CONSENT_FORM", 1}}));
         EXPECT_THAT(test.output, Not(HasSubstr("Alert \"The network connection was lost.")));
         EXPECT_THAT(test.output, Not(HasSubstr("[Retry]")));
       }},
      // A parent's consent, its reply lost: the document due next is the assent, so the parent's
      // consent is told saved and the assent's description follows.
      {"ParentsConsentLostToldSaved", Start::newcomer, {Fault::replyLost, "POST", "consent/saveUserConsent", 1},
       joined({minorToParentsConsentSent("Robin Newman"), {"wait-for Demo assent 30", "wait-for-gone Loading",
                                                            "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(consentsByKind(test), (std::map<std::string, std::size_t>{{"CONSENT_FORM_FOR_BELOW_18", 1}}));
         EXPECT_THAT(test.output, Not(HasSubstr("[Retry]")));
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Demo assent"));
       }},
      // The parent's consent saved, then the minor's assent, its reply lost: the status read shows
      // the participant enrolled, so the app opens.
      {"AssentLostToldSaved", Start::newcomer, {Fault::replyLost, "POST", "consent/saveUserConsent", 2},
       joined({minorToParentsConsentSent("Robin Newman"),
               {"wait-for Demo assent 30", "wait-for-gone Loading", "tap Next", "wait-for Assent Form",
                "type #ageField 15", "type #minorNameField Robin Newman", "draw #signatureView", "tap Submit",
                "wait-for Participant Information survey 30", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT status FROM enrolments"), 9) << "enrolled";
         EXPECT_EQ(consentsByKind(test),
                   (std::map<std::string, std::size_t>{{"ASSENT_FORM", 1}, {"CONSENT_FORM_FOR_BELOW_18", 1}}));
         EXPECT_THAT(test.output, Not(HasSubstr("[Retry]")));
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(ToldSaved, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(toldSavedRoads())), roadName);

}  // namespace
}  // namespace e2e
