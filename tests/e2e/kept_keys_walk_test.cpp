// The lost-reply walk's rows where a thing must be known after its reply, or end with a refusal:
// the body map's Keep of the same photograph again after one half's reply was lost or its call
// dropped, and its Retry (what the server holds, by the halves' replies or a read of the gallery,
// is never sent again), and a survey step corrected after a later step was recorded (the read
// before it finds the survey moved on, so the correction is not sent, and the next answer goes
// under a key of its own).
#include <gmock/gmock.h>

#include <chrono>
#include <future>
#include <memory>

#include "tests/e2e/lost_reply_roads.h"

namespace e2e {
namespace {

using testing::HasSubstr;
using testing::Not;

// The same library photograph of the right thigh, up to the sheet that asks where to keep it.
const std::vector<std::string> rightThighFromTheLibrary = {
    "wait-for #rightthighBtn", "tap #rightthighBtn",   "wait-for Select Option",          "alert Gallery",
    "wait-for #photoLibraryGrid", "tap #libraryPhoto2", "wait-for Keep (Save to Gallery)"};

// The photograph kept, one half's failure told, then the same photograph of the same area kept
// again, each half told: the Keep confirmed in its `confirmation`, after `askedAgain` (the
// participant's answer where the area is still in doubt).
std::vector<std::string> keptTwice(const std::vector<std::string>& firstOutcome,
                                   const std::vector<std::string>& askedAgain = {},
                                   const std::string& confirmation = "Image saved successfully") {
  return joined({{"tap Body Map", "wait-for NEXT", "tap NEXT"}, rightThighFromTheLibrary,
                 {"alert Keep (Save to Gallery)"}, firstOutcome, rightThighFromTheLibrary,
                 {"alert Keep (Save to Gallery)"}, askedAgain,
                 {"wait-for " + confirmation + " 30", "snapshot-end", "alert OK"}});
}

// The half the server accepted is not stored again, and the other is stored once: one record of
// the area and one gallery image, a file each; the Keep told at the end as `confirmation`.
void oneAreaRecordAndOneGalleryImageTold(const LostReplyRoadsTest& test, const std::string& confirmation) {
  const auto areas = test.records("affectedImage");
  ASSERT_EQ(areas.size(), 1u) << "the area's record kept once";
  EXPECT_EQ(areas[0].value("description", ""), "front_right_thigh");
  EXPECT_EQ(test.records("galleryImage").size(), 1u) << "the gallery image kept once";
  EXPECT_EQ(test.files("affectedImage_"), 1u);
  EXPECT_EQ(test.files("galleryImage_"), 1u);
  EXPECT_THAT(test.shownAtEnd(), HasSubstr(confirmation));
  expectKeys(test, "images/save-affected-image", 1);
  expectKeys(test, "affectedAreaImage/saveAffectedAreaImage", 1);
}
void oneAreaRecordAndOneGalleryImage(const LostReplyRoadsTest& test) {
  oneAreaRecordAndOneGalleryImageTold(test, "Image saved successfully");
}

// Were the gallery copy to go beside the area, it would wait at the gateway until the area's
// reply has been lost, so the failure is told first and the success queues behind it.
void galleryCopyAfterTheLostReply(LostReplyRoadsTest& test) {
  auto lost = std::make_shared<std::promise<void>>();
  auto replyLost = std::make_shared<std::shared_future<void>>(lost->get_future().share());
  test.failingGateway().whenReplyLost([lost] {
    try {
      lost->set_value();
    } catch (const std::future_error&) {
    }
  });
  test.failingGateway().whenCallComes([replyLost](const std::string&, const std::string& path) {
    if (path.ends_with("saveAffectedAreaImage")) replyLost->wait_for(std::chrono::seconds(120));
  });
}

// While the reply to I1 is lost, I2 is answered in the phone's own session: a later step, which the
// correction of I1 may not undo. No participant's road makes it (the screen waits for I1's reply,
// and a sign-in on another phone would end this session); the walk makes it to hold the server to
// its rule.
void laterStepElsewhere(LostReplyRoadsTest& test) {
  const std::string task = test.text("SELECT task_id FROM answers WHERE questionnaire = 'survey' LIMIT 1");
  test.storedData(LostReplyRoadsTest::email, LostReplyRoadsTest::password, "POST", "qir/survey/answer-save",
                  {{"surveyId", task}, {"answer", "30201"}, {"answerDescription", "Morning"}, {"forward", "TRUE"}});
}

std::vector<Road> keptKeyRoads() {
  using T = const LostReplyRoadsTest&;
  return {
      // The area's save reaches the server, its reply is lost: it may have been saved, and no read
      // can tell; the participant does not send it again, the gallery copy goes, and the
      // photograph kept again, its area asked about and left again, sends nothing.
      {"BodyMapKeptAgainAfterTheAreasReplyLost", Start::enrolled,
       {Fault::replyLost, "POST", "images/save-affected-image", 1},
       keptTwice(joined({alertAnswered("Don't Send"), {"wait-for was not sent again 30", "alert OK"}}),
                 {"wait-for [Don't Send] 30", "alert Don't Send"}, "was not sent again"),
       {},
       [](const LostReplyRoadsTest& test) {
         oneAreaRecordAndOneGalleryImageTold(test, "Your gallery copy of the photograph of 'Front right thigh' is saved");
         EXPECT_EQ(callsMade(test, "POST", "images/save-affected-image"), 1u);
       },
       galleryCopyAfterTheLostReply},
      // The area's save is accepted; the gallery copy reaches the server, its reply is lost: its
      // Retry reads the gallery, finds the copy with its very bytes and sends nothing; kept again,
      // the photograph sends nothing.
      {"BodyMapKeptAgainAfterTheGalleryReplyLost", Start::enrolled,
       {Fault::replyLost, "POST", "affectedAreaImage/saveAffectedAreaImage", 1},
       keptTwice(joined({retryAlert, {"wait-for Image saved successfully 30", "alert OK"}})), {},
       oneAreaRecordAndOneGalleryImage},
      // The area's save is accepted; the gallery copy never reaches the server: its Retry reads the
      // gallery, finds no copy, and sends it as first sent.
      {"BodyMapKeptAgainAfterTheGalleryCopyDropped", Start::enrolled,
       {Fault::dropped, "POST", "affectedAreaImage/saveAffectedAreaImage", 1},
       keptTwice(joined({retryAlert, {"wait-for Image saved successfully 30", "alert OK"}})), {},
       oneAreaRecordAndOneGalleryImage},
      // I1's reply lost while I2 is answered in the same session: the read after it finds the survey
      // on I3, so nothing of I1 goes again, I3 is shown with no word of a lost connection, and its
      // answer goes under a key of its own.
      {"SurveyStepLostWhileALaterStepIsGiven", Start::enrolled, {Fault::replyLost, "POST", "qir/survey/answer-save", 2},
       {"tap Itch Survey", "wait-for Demo item I1", "tap #nextBtn", "wait-for Demo item I3 30",
        "type #blankTextField Wool jumpers", "tap #nextBtn", "wait-for Demo item I4", "wait-for-gone Loading",
        "snapshot-end"},
       {},
       [](T test) {
         EXPECT_THAT(test.output, Not(HasSubstr("Alert \"Please check network connection")));
         EXPECT_THAT(test.shownAtEnd(), HasSubstr("Question 4 of 5"));
         const auto stored = test.answers("survey");
         ASSERT_TRUE(stored.contains(0) && stored.contains(1) && stored.contains(2));
         EXPECT_EQ(stored.at(0).answer, "0");
         EXPECT_EQ(stored.at(1).description, "Morning") << "the later step stays";
         EXPECT_EQ(stored.at(2).answer, "Wool jumpers") << "the next act, under a new key";
       },
       nullptr, nullptr, {}, laterStepElsewhere},
  };
}

INSTANTIATE_TEST_SUITE_P(KeptKeys, LostReplyRoadsTest, testing::ValuesIn(onBothBackEnds(keptKeyRoads())), roadName);

}  // namespace
}  // namespace e2e
