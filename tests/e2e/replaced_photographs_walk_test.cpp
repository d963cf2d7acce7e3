// The lost-reply walk's photographs that another took the place of: an earlier photograph chosen
// again after a newer one took its view (a screening part, a guided view in its review), a part
// saved twice among the screening's three, the special area's front retaken beside its back, and
// a second estimate after the flare task's, which corrects that estimate and leaves the week's task
// waiting for its own. A photograph whose reply was lost where a view or part already held one is
// told as saved once the read back shows its picture there (a guided view photographed again, a
// review's retake, a screening part's retake, a side of the special area, the screening review's
// retake), and the server holds one picture there, the one sent.
#include <gmock/gmock.h>

#include "platform/security/base64.h"
#include "tests/e2e/lost_reply_roads.h"
#include "tests/e2e/photographs_sent_before.h"
#include "tests/e2e/view_pictures.h"
#include "tests/support/photograph_view_titles.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// The stored file of a screening part, and how many the participant holds.
std::string partFile(const LostReplyRoadsTest& test, const std::string& part) {
  return test.text("SELECT stored_name FROM files WHERE kind = 'partImage' AND description = '" + part + "'");
}

// How an alert that calls a photograph lost is printed.
constexpr const char* toldLost = "Alert \"The network connection was lost.";

// The name of the picture the first shot of a walk was stored under, as the server held it when
// that shot's reply was lost.
std::string& firstShotName() {
  static std::string name;
  return name;
}

// The screening review from the part list, its row of `part` opened and retaken, up to the
// source sheet.
std::vector<std::string> screeningReviewRetake(const std::string& part) {
  return {"tap #reviewBtn", "wait-for Screening Photos", "wait-for-gone Loading", "tap " + part, "wait-for Retake",
          "tap Retake"};
}

std::vector<Road> replacedPhotographRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // Library photograph 1 of the arms loses its reply (the count shows the part stored, so no
      // loss is told); photograph 2 takes the part; photograph 1 chosen again is stored in its
      // place, and the part counts once.
      {"ScreeningEarlierPhotographChosenAgainAfterAnother", Start::newcomer,
       {Fault::replyLost, "POST", "images/save-part-image", 1},
       joined({toScreeningPhotographs(), {"tap Arms and Hands"},
               libraryPhotograph(1, "wait-for Please choose your second photo 30"),
               {"wait-for-gone Loading", "snapshot-fault", "tap Arms and Hands"},
               libraryPhotograph(2, "wait-for-gone Loading"), {"tap Arms and Hands"},
               libraryPhotograph(1, "wait-for-gone Loading"),
               screeningPhotograph("Face and Neck", "wait-for Please choose your third photo"),
               screeningPhotograph("Chest and Abdomen", "wait-for Waiting for Approval"),
               {"wait-for We will review your answers and photos.", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'partImage'"), 3);
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'partImage' AND description = 'Arms and Hands'"),
                   1);
         EXPECT_EQ(libraryPhotographOf(test.folder / "server" / "files" / partFile(test, "Arms and Hands")), 1)
             << "the earlier photograph, chosen again, is the part's picture";
         EXPECT_EQ(test.output.find("can no longer be changed"), std::string::npos) << "the earlier one was refused";
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("We will review your answers and photos."));
       }},
      // The special area saved, then saved again (that reply lost; the read back shows the second
      // shot on its side, so it is told as saved): one part the server holds, so the screen asks
      // for the second photograph, and hands over only once three parts are stored.
      {"ScreeningPartSavedTwiceCountsOnce", Start::newcomer, {Fault::replyLost, "POST", "images/save-part-image", 2},
       joined({toScreeningPhotographs(), specialAreaPhotograph("wait-for [OK] 30"),
               {"alert OK", "wait-for Please choose your second photo"},
               specialAreaPhotograph("wait-for Image saved successfully 30"),
               {"snapshot-fault", "alert OK", "wait-for Face and Neck", "wait-for-gone Loading", "snapshot-end"},
               screeningPhotograph("Face and Neck", "wait-for Please choose your third photo"),
               screeningPhotograph("Chest and Abdomen", "wait-for Waiting for Approval")}),
       {},
       [](T test) {
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Please choose your second photo from the following choices:"))
             << "one part stored after the special area's two saves";
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'partImage' AND description LIKE 'Special%'"), 1);
         EXPECT_EQ(test.count("SELECT COUNT(DISTINCT description) FROM files WHERE kind = 'partImage'"), 3)
             << "the hand-over came with three parts stored";
       }},
      // The special area's front from library photograph 1, its back from 2, then the front retaken
      // from 3, that reply lost (told saved: the read back shows it): two pictures, each one of the
      // three, the front's the retake; the review lists both sides.
      {"SpecialAreaBothSidesThenTheFrontRetaken", Start::newcomer, {Fault::replyLost, "POST", "images/save-part-image", 3},
       joined({toScreeningPhotographs(), specialAreaSide("#frontBodyBtn"), libraryPhotograph(1, "wait-for [OK] 30"),
               {"alert OK", "wait-for Please choose your second photo"}, specialAreaSide("#backBodyBtn"),
               libraryPhotograph(2, "wait-for [OK] 30"),
               // The list turns to the side just saved: the area is among the front's parts.
               {"alert OK", "wait-for Please choose your third photo", "tap #frontBodyBtn",
                "wait-for Special Areas of Interest"},
               specialAreaSide("#frontBodyBtn"), libraryPhotograph(3, "wait-for Image saved successfully 30"),
               {"snapshot-fault", "alert OK", "wait-for-gone Loading", "wait-for Please choose your third photo", "tap #reviewBtn",
                "wait-for Special Areas of Interest (back)", "wait-for Special Areas of Interest (front)",
                "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'partImage'"), 2);
         EXPECT_EQ(test.files("partImage"), 2u) << "no picture left behind";
         EXPECT_EQ(libraryPhotographOf(test.folder / "server" / "files" /
                                       partFile(test, "Special Areas of Interest (front)")),
                   3)
             << "the front's retake";
         EXPECT_EQ(libraryPhotographOf(test.folder / "server" / "files" /
                                       partFile(test, "Special Areas of Interest (back)")),
                   2);
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Special Areas of Interest (front)"));
       }},
      // The full body's front retaken in its review from library photograph 1, its reply lost (told
      // saved: the section read back shows it); then photograph 5 saved; then photograph 1 again:
      // saved, and the view's one picture.
      {"GuidedEarlierPhotographChosenAgainAfterAnother", Start::enrolled,
       {Fault::replyLost, "POST", "qir/surveyImage/save-survey-image", 1},
       joined({{"tap Photographs"}, retakeTheFront, libraryPhotograph(1, "wait-for Photo successfully saved. 30"),
               {"snapshot-fault", "alert OK", "wait-for-gone Loading", "tap #fullFrontBtn", "wait-for Retake",
                "tap Retake"},
               libraryPhotograph(5, "wait-for Photo successfully saved."),
               {"alert OK", "wait-for-gone Loading", "tap #fullFrontBtn", "wait-for Retake", "tap Retake"},
               libraryPhotograph(1, "wait-for Photo successfully saved."), {"snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(viewRecords(test, "frontOfYourBody"), 1);
         EXPECT_EQ(libraryPhotographOf(test.folder / "server" / "files" / viewPictureName(test, "frontOfYourBody")), 1)
             << "the earlier photograph, chosen again, is the view's picture";
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Photo successfully saved."));
         EXPECT_EQ(test.output.find("can no longer be changed"), std::string::npos);
       },
       [](LostReplyRoadsTest& test) { photographViews(test.server->port(), test.enrolmentToken, false, 1); }},
      // The flare task and the week's photographed, each waiting for its estimate. The flare
      // task's estimate (4) ends it; its close-ups' Continue then leads to a second estimate (7),
      // its reply lost: the flare task's read shows it corrected, so it is told saved, and the
      // week's task still waits for its own.
      {"SecondEstimateAfterTheFlareTasks", Start::enrolled,
       {Fault::replyLost, "POST", "patientSelfEstimation/savePatientSelfEstimation", 2},
       joined({{"tap #flareTasks", "wait-for Voice diary", "tap Photographs"}, estimateAfterTheCloseUps("#fourBtn"),
               {"tap Next", "wait-for Data saved successfully", "alert OK"}, estimateAfterTheCloseUps("#sevenBtn"),
               {"snapshot-estimate", "tap Next", "wait-for Data saved successfully 30", "snapshot-fault", "snapshot-end",
                "alert OK"}}),
       {},
       [](T test) {
         const auto estimates = test.records("estimation");
         ASSERT_EQ(estimates.size(), 1u) << "the second estimate corrected the first";
         EXPECT_EQ(estimates[0].value("rangeMaxVal", ""), "7");
         EXPECT_EQ(estimates[0].value("taskId", ""), "152") << "on the flare task";
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM records WHERE kind = 'surveyImage' AND "
                              "json_extract(fields, '$.taskId') = '103'"),
                   20)
             << "the week's task photographed, and waiting for its own estimate";
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Data saved successfully"));
         EXPECT_THAT(test.shownAtFault(), HasSubstr("HeadAreaEstViewController"));
       },
       [](LostReplyRoadsTest& test) {
         // The flare task photographed last, as a participant who takes it after the week's.
         photographViews(test.server->port(), test.enrolmentToken, false);
         photographViews(test.server->port(), test.enrolmentToken, true);
       }},
      // The upper body's front came from another phone. The full body taken, the capture screen
      // moves on to the upper body, whose stored front is counted and shown unticked, and the front
      // is photographed again: its reply lost, the views read back hold the shot sent, so the front
      // is ticked and told as saved.
      {"GuidedViewPhotographedAgainLost", Start::enrolled,
       {Fault::replyLost, "POST", "qir/surveyImage/save-survey-image", 5},
       joined({{"tap Photographs", "wait-for Full Body", "tap Full Body", "wait-for Front of your body",
                "wait-for-gone Loading", "tap Front of your body"},
               commandsOf(cameraShot("Photo successfully saved.")), {"alert OK", "tap Left side of your body"},
               commandsOf(cameraShot("Photo successfully saved.")), {"alert OK", "tap Right side of your body"},
               commandsOf(cameraShot("Photo successfully saved.")), {"alert OK", "tap Back of your body"},
               commandsOf(cameraShot("Photo successfully saved.")),
               {"alert OK", "wait-for Upper Body", "tap Front of your upper body"},
               commandsOf(cameraShot("Photo successfully saved. 30")), {"snapshot-fault", "alert OK", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(viewRecords(test, "frontOfYourUpperBody"), 1);
         const std::string front = viewPicture(test, "frontOfYourUpperBody");
         const auto seeded = platform::base64Decode(seededPhotograph());
         ASSERT_TRUE(seeded);
         EXPECT_FALSE(front.empty());
         EXPECT_NE(front, std::string(seeded->begin(), seeded->end())) << "the shot took the other phone's place";
         EXPECT_EQ(test.files("surveyImage_"), 5u) << "a picture a view";
         EXPECT_THAT(test.output, Not(HasSubstr("[Retry]")));
         EXPECT_THAT(test.shownAt("end"), HasSubstr("Front of your upper body"));
       },
       [](LostReplyRoadsTest& test) {
         const char* front = testing_support::photographViewTitles[1][0];
         postAsEnrolled(test.server->port(), test.enrolmentToken, "qir/surveyImage/save-survey-image",
                        {{"title", front}, {"description", front}, {"id", ""}, {"partImage", seededPhotograph()}});
       }},
      // The full body's front: the first shot stored, its reply lost and the read after it dropped,
      // so it is told it may have been saved; OK, and a second shot whose save is dropped unsent. The read shows
      // the front held by the first shot, so the second is told not saved, never saved; its Retry
      // sends it, and the front holds the second shot.
      {"GuidedSecondShotDroppedOverAStoredFirst", Start::enrolled,
       {Fault::replyLost, "POST", "qir/surveyImage/save-survey-image", 1},
       joined({{"tap Photographs", "wait-for Full Body", "tap Full Body", "wait-for Front of your body",
                "wait-for-gone Loading", "tap Front of your body"},
               commandsOf(cameraShot("[OK] 30")), {"alert OK", "tap Front of your body"},
               commandsOf(cameraShot("The photograph was not saved. 30")),
               {"snapshot-fault", "alert Retry", "wait-for Photo successfully saved. 30", "alert OK",
                "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(viewRecords(test, "frontOfYourBody"), 1);
         EXPECT_FALSE(firstShotName().empty());
         EXPECT_NE(viewPictureName(test, "frontOfYourBody"), firstShotName()) << "the second shot took its place";
         EXPECT_EQ(test.files("surveyImage_"), 1u);
         EXPECT_EQ(callsMade(test, "POST", "qir/surveyImage/save-survey-image"), 3u) << "the first, the second, Retry";
         EXPECT_THAT(test.shownAtFault(), HasSubstr("The photograph was not saved."));
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Front of your body"));
       },
       nullptr, nullptr,
       {{Fault::dropped, "POST", "qir/surveyImage/getAllImages", 2},
        {Fault::dropped, "POST", "qir/surveyImage/save-survey-image", 2}},
       [](LostReplyRoadsTest& test) { firstShotName() = viewPictureName(test, "frontOfYourBody"); }},
      // The full body stored, its front retaken in its review from library photograph 5: the reply
      // lost, the section read back shows the retake, so the review stays and tells it saved.
      {"GuidedReviewRetakeLost", Start::enrolled, {Fault::replyLost, "POST", "qir/surveyImage/save-survey-image", 1},
       joined({{"tap Photographs"}, retakeTheFront, libraryPhotograph(5, "wait-for Photo successfully saved. 30"),
               {"snapshot-fault", "alert OK", "wait-for Section 1 Review", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(viewRecords(test, "frontOfYourBody"), 1);
         EXPECT_EQ(libraryPhotographOf(test.folder / "server" / "files" / viewPictureName(test, "frontOfYourBody")), 5) << "the retake";
         EXPECT_THAT(test.output, Not(HasSubstr(toldLost)));
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Section 1 Review"));
       },
       [](LostReplyRoadsTest& test) { photographViews(test.server->port(), test.enrolmentToken, false, 1); }},
      // The arms from library photograph 1, then retaken from 2, that reply lost: the count cannot
      // show a retake, the part's picture read back does, so nothing is told lost; two more parts
      // hand over.
      {"ScreeningPartRetakeLost", Start::newcomer, {Fault::replyLost, "POST", "images/save-part-image", 2},
       joined({toScreeningPhotographs(), {"tap Arms and Hands"},
               libraryPhotograph(1, "wait-for Please choose your second photo 30"),
               {"wait-for-gone Loading", "tap Arms and Hands"}, libraryPhotograph(2, "settle 30"),
               {"snapshot-fault"}, screeningPhotograph("Face and Neck", "wait-for Please choose your third photo"),
               screeningPhotograph("Chest and Abdomen", "wait-for Waiting for Approval"),
               {"wait-for We will review your answers and photos.", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'partImage' AND description = 'Arms and Hands'"),
                   1);
         EXPECT_EQ(libraryPhotographOf(test.folder / "server" / "files" / partFile(test, "Arms and Hands")), 2)
             << "the retake";
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'partImage'"), 3);
         EXPECT_THAT(test.output, Not(HasSubstr("[Retry]")));
         EXPECT_THAT(test.output, Not(HasSubstr(toldLost)));
       }},
      // The special area's front, its first save's reply lost: the read back shows it, so it is
      // told saved and the screen goes back to the parts.
      {"SpecialAreaSideLost", Start::newcomer, {Fault::replyLost, "POST", "images/save-part-image", 1},
       joined({toScreeningPhotographs(), specialAreaSide("#frontBodyBtn"),
               libraryPhotograph(4, "wait-for Image saved successfully 30"),
               {"snapshot-fault", "alert OK", "wait-for Please choose your second photo", "wait-for-gone Loading",
                "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'partImage'"), 1);
         EXPECT_EQ(libraryPhotographOf(test.folder / "server" / "files" /
                                       partFile(test, "Special Areas of Interest (front)")),
                   4);
         EXPECT_THAT(test.output, Not(HasSubstr(toldLost)));
       }},
      // The arms from library photograph 1, then retaken from the screening review with 5, that
      // reply lost: the review read back shows the retake, so it is told updated.
      {"ScreeningReviewRetakeLost", Start::newcomer, {Fault::replyLost, "POST", "images/save-part-image", 2},
       joined({toScreeningPhotographs(), {"tap Arms and Hands"},
               libraryPhotograph(1, "wait-for Please choose your second photo 30"),
               {"wait-for-gone Loading"}, screeningReviewRetake("Arms and Hands"),
               libraryPhotograph(5, "wait-for Image updated successfully 30"),
               {"snapshot-fault", "alert OK", "wait-for Please choose your second photo", "wait-for-gone Loading",
                "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'partImage'"), 1);
         EXPECT_EQ(libraryPhotographOf(test.folder / "server" / "files" / partFile(test, "Arms and Hands")), 5)
             << "the retake";
         EXPECT_THAT(test.output, Not(HasSubstr(toldLost)));
       }},
      // The same retake dropped unsent: the review read back shows the earlier picture, so it is
      // told not saved, and its Retry sends it: told updated, the part's one picture.
      {"ScreeningReviewRetakeDroppedThenRetry", Start::newcomer, {Fault::dropped, "POST", "images/save-part-image", 2},
       joined({toScreeningPhotographs(), {"tap Arms and Hands"},
               libraryPhotograph(1, "wait-for Please choose your second photo 30"),
               {"wait-for-gone Loading"}, screeningReviewRetake("Arms and Hands"),
               libraryPhotograph(5, "wait-for The photograph was not saved. 30"),
               {"wait-for [Retry]", "snapshot-fault", "alert Retry", "wait-for Image updated successfully 30",
                "alert OK", "wait-for Please choose your second photo", "wait-for-gone Loading", "snapshot-end"}}),
       {},
       [](T test) {
         EXPECT_EQ(test.count("SELECT COUNT(*) FROM files WHERE kind = 'partImage'"), 1);
         EXPECT_EQ(libraryPhotographOf(test.folder / "server" / "files" / partFile(test, "Arms and Hands")), 5)
             << "the retake, sent by the Retry";
         EXPECT_THAT(test.shownAtFault(), HasSubstr("[OK] [Retry]"));
         EXPECT_THAT(test.output, Not(HasSubstr(toldLost)));
         EXPECT_EQ(callsMade(test, "POST", "images/save-part-image"), 3u) << "the first, the dropped retake, its Retry";
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(ReplacedPhotographs, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(replacedPhotographRoads())),
                         roadName);

}  // namespace
}  // namespace e2e
