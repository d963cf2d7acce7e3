// The lost-reply walk's longer roads: a newcomer's sign-up and screening, and the photograph
// task's twenty views before the scalp's optional photograph and the estimate.
#include <gmock/gmock.h>

#include <cstdio>
#include <ctime>

#include "tests/e2e/lost_reply_roads.h"
#include "tests/support/photograph_view_titles.h"

namespace e2e {
namespace {

using testing::HasSubstr;

// Every view of the photograph task's five sections from the camera, up to the close-up review.
std::vector<std::string> everyPhotographSection() {
  std::vector<std::string> commands = {"tap Photographs", "wait-for Full Body", "tap Full Body"};
  for (const auto& section : testing_support::photographViewTitles) {
    commands.push_back("wait-for " + std::string(section[0]));
    for (const char* view : section) {
      commands.push_back("tap " + std::string(view));
      for (auto& line : commandsOf(cameraShot("Photo successfully saved."))) commands.push_back(line);
      commands.push_back("alert OK");
    }
  }
  commands.push_back("wait-for Upper Extremity");
  commands.push_back("wait-for-gone Loading");
  return commands;
}

// Yes (a tap that turns it on; tapped again it turns off), Next, and the camera's photograph.
const std::vector<std::string> scalpPhotograph = {"tap Yes", "tap Next", "wait-for [Camera]", "alert Camera",
                                                  "wait-for Take Picture", "tap Take Picture", "wait-for Use Photo",
                                                  "tap Use Photo"};

std::vector<Road> photographTaskRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The twenty views, then the right side of the scalp, whose reply is lost and the read after
      // it dropped, so it is told it may have been saved: taken again, it is the scalp's one picture; the left side
      // declined; the estimate saved.
      {"ScalpPhotographLostThenRetaken", Start::enrolled,
       {Fault::replyLost, "POST", "qir/surveyImage/save-survey-image", 21},
       joined({everyPhotographSection(),
               {"tap Continue", "wait-for Do you have eczema on the right side of your scalp?"}, scalpPhotograph,
               okAlert, {scalpPhotograph.begin() + 1, scalpPhotograph.end()},
               {"wait-for photograph saved successfully", "alert OK", "wait-for left side of your scalp", "tap No",
                "tap Next", "wait-for handprints", "tap #twoBtn", "tap #fiveBtn", "tap #twoBtn", "tap Next",
                "wait-for Data saved successfully", "alert OK", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'surveyImage'"), 21)
             << "twenty views and the scalp's one picture";
         EXPECT_EQ(test.files("surveyImage_"), 21u);
         EXPECT_EQ(test.records("estimation").size(), 1u);
       },
       nullptr, nullptr, {},
       [](LostReplyRoadsTest& test) { test.failingGateway().dropCall("POST", "qir/surveyImage/getAllImages", 1); }},
  };
}

std::vector<Road> newcomerRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      {"RegistrationLostThenSignUpAgain", Start::newcomer, {Fault::replyLost, "POST", "qir/registerUser", 1},
       joined({registrationFormSent("Newman"), okAlert,
               {"tap #signUpButton", "wait-for Email code to", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM users"), 1);
         EXPECT_EQ(test.output.find("already exists"), std::string::npos) << "the repeat was refused";
       }},
      // S1's disqualifying "No" reaches the server, its reply lost: the read of where the
      // screening stands finds it ended on "No" before a word is said, and the outcome is shown.
      {"ScreeningDisqualifyingStepLostIsReadFor", Start::newcomer, {Fault::replyLost, "POST", "answers/save", 2},
       joined({toStudyList(), toScreening, {"tap No", "tap Next", "wait-for cannot take part 30", "snapshot-end"}}),
       {},
       [](T test) {
         const auto stored = test.answers("screening");
         ASSERT_TRUE(stored.contains(0));
         EXPECT_EQ(stored.at(0).description, "No") << "the answer the server holds";
         EXPECT_FALSE(stored.contains(1));
         EXPECT_THAT(test.output, Not(HasSubstr("Alert \"The network connection was lost.")));
         EXPECT_THAT(test.output, Not(HasSubstr("may have been saved")));
       }},
      // S5's "A lot" handed in while the server is paused past the time-out: the read after it,
      // which waits behind it, finds the screening handed in, so the outcome is shown and nothing
      // is told lost.
      {"ScreeningFinishingStepHeldIsReadFor", Start::newcomer,
       {Fault::heldPastTimeOut, "POST", "answers/save", 6},
       joined({toStudyList(), toScreening, screeningS1ToS5,
               {"tap A lot", "tap Submit", "wait-for We will review your answers 30", "snapshot-end"}}),
       {},
       [](T test) {
         const auto stored = test.answers("screening");
         ASSERT_TRUE(stored.contains(4));
         EXPECT_EQ(stored.at(4).description, "A lot") << "the answer the server holds";
         EXPECT_THAT(test.output, Not(HasSubstr("may have been saved")));
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM answers WHERE questionnaire = 'screening'"), 5);
       }},
      // The arms' photograph loses its reply; the count read back shows it stored, so nothing is
      // told in doubt. Taken again all the same, it is the part's one picture.
      {"ScreeningPhotographLostThenRetaken", Start::newcomer, {Fault::replyLost, "POST", "images/save-part-image", 1},
       joined({toStudyList(), toScreening, screeningS1ToS5,
               {"tap A lot", "tap Submit", "wait-for We will review your answers", "tap #yesBtn",
                "wait-for #continueBtn", "tap #continueBtn", "wait-for Face and Neck"},
               screeningPhotograph("Arms and Hands", "wait-for Please choose your second photo 30"),
               {"wait-for-gone Loading", "snapshot-fault"},
               screeningPhotograph("Arms and Hands", "wait-for-gone Loading"),
               screeningPhotograph("Face and Neck", "wait-for Please choose your third photo"),
               screeningPhotograph("Chest and Abdomen", "wait-for Waiting for Approval"),
               {"wait-for We will review your answers and photos.", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'partImage'"), 3);
         EXPECT_EQ(test.count("SELECT COUNT(DISTINCT description) FROM files WHERE kind = 'partImage'"), 3);
         EXPECT_EQ(test.files("partImage"), 3u);
         EXPECT_EQ(test.output.find("Cannot upload more than 3 photos"), std::string::npos) << "the third was refused";
         EXPECT_EQ(test.output.find("Alert \"The network connection was lost.\""), std::string::npos)
             << "the part the server holds told as lost";
       }},
      // The special area's photograph loses its reply; the read back shows it stored, so it is told
      // saved: it holds one picture and counts as one part, so two more parts make the three.
      {"SpecialAreaPhotographLostThenRetaken", Start::newcomer, {Fault::replyLost, "POST", "images/save-part-image", 1},
       joined({toStudyList(), toScreening, screeningS1ToS5,
               {"tap A lot", "tap Submit", "wait-for We will review your answers", "tap #yesBtn",
                "wait-for #continueBtn", "tap #continueBtn", "wait-for Face and Neck"},
               specialAreaPhotograph("wait-for Image saved successfully 30"),
               {"snapshot-fault", "alert OK", "wait-for Please choose your second photo"},
               screeningPhotograph("Face and Neck", "wait-for Please choose your third photo"),
               screeningPhotograph("Chest and Abdomen", "wait-for Waiting for Approval"),
               {"wait-for We will review your answers and photos.", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'partImage' AND description LIKE 'special%'"), 1)
             << "the special area holds one picture";
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'partImage'"), 3);
         EXPECT_EQ(test.files("partImage"), 3u) << "no file left behind";
         EXPECT_EQ(test.output.find("Cannot upload more than 3 photos"), std::string::npos) << "the third was refused";
       }},
      // A minor's parent's consent, its reply lost and the read after it dropped, then given with
      // the minor's name corrected: the document due read first shows it held, so nothing goes and,
      // as no call changes a consent, it is told saved as first given. Then the assent, held past the
      // time-out: the status read after it shows it stored, so the app opens. One form of each, the
      // parent's with the names first given.
      {"MinorsConsentLostThenCorrectedAndAssentHeld", Start::newcomer,
       {Fault::replyLost, "POST", "consent/saveUserConsent", 1},
       joined({minorToParentsConsentSent("Robin New"), okAlert,
               {"type #minorNameField man", "tap Submit", "wait-for saved as first given 30", "snapshot-told",
                "alert OK", "wait-for Demo assent", "tap Next", "wait-for Assent Form",
                "type #ageField 15", "type #minorNameField Robin Newman", "draw #signatureView", "tap Submit",
                "wait-for Participant Information survey 30",
                "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT status FROM enrolments"), 9) << "enrolled";
         std::map<std::string, nlohmann::json> byType;
         for (const auto& consent : test.records("consent")) byType[consent.value("consentType", "")] = consent;
         ASSERT_EQ(test.records("consent").size(), 2u) << "one parent's consent and one assent";
         ASSERT_TRUE(byType.contains("CONSENT_FORM_FOR_BELOW_18"));
         ASSERT_TRUE(byType.contains("ASSENT_FORM"));
         EXPECT_EQ(byType["CONSENT_FORM_FOR_BELOW_18"].value("patientName", ""), "Robin New") << "as first given";
         EXPECT_THAT(test.shownAt("told"), HasSubstr("were saved as first given"));
         EXPECT_EQ(callsMade(test, "POST", "consent/saveUserConsent"), 2u) << "one call a form";
         EXPECT_EQ(byType["CONSENT_FORM_FOR_BELOW_18"].value("parentName", ""), "Alex Newman");
         EXPECT_EQ(byType["ASSENT_FORM"].value("age", ""), "15");
         for (const std::string& signature : {byType["CONSENT_FORM_FOR_BELOW_18"].value("parentSignature", ""),
                                              byType["ASSENT_FORM"].value("patientSignature", "")}) {
           EXPECT_TRUE(std::filesystem::is_regular_file(test.folder / "server" / "files" / signature)) << signature;
         }
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'consent'"), 2) << "a file row per signature";
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Participant Information survey"));
       },
       nullptr, nullptr,
       {{Fault::heldPastTimeOut, "POST", "consent/saveUserConsent", 2},
        {Fault::dropped, "GET", "consent/getConsentForm", 2}}},
  };
}

INSTANTIATE_TEST_SUITE_P(PhotographTask, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(photographTaskRoads())), roadName);
INSTANTIATE_TEST_SUITE_P(Newcomer, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(newcomerRoads())), roadName);

}  // namespace
}  // namespace e2e
