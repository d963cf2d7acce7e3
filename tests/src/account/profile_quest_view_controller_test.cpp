/*
 * Drives the screen with the screening answers against a scripted back end. Each test sets its
 * reply first, since opening the screen is what sends the request, then pushes the screen, waits
 * for the reply, and checks the request, the rows or the alert. Two of the tests go on to the
 * photographs, where a double keeps what it was handed, so the handover can be checked without the
 * real screen.
 */
#include "src/account/profile_quest_view_controller.h"

#include <gmock/gmock.h>

#include "platform/foundation/user_defaults.h"
#include "tests/src/account/account_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

constexpr const char* reviewRoute = "study/reviewStudy";
// Three entries for two rows: the null question still gets a row, while the entry holding nothing
// but studyImages gets none.
constexpr const char* threeEntries = R"({"data":[
    {"question":"How long have you had eczema?","answer":"Since childhood"},
    {"question":null,"answer":"Twice a week"},
    {"studyImages":[{"fileDescription":["Left arm"],"lastModifiedDate":"2024-01-02","lastModifiedBy":"7","count":1,
                     "description":"Screening","userId":7,"filename":["arm.jpg"],"studyId":3,"id":11,
                     "imageType":"SCREENING","imageUrl":"https://img.example.org/7/"}]}]})";

class ScreeningReviewTest : public AccountScreenTest {
 protected:
  // Nothing in the app opens the review yet: it is reached by its registered scene.
  std::shared_ptr<ProfileQuestViewController> openReview() {
    return pushScreen<ProfileQuestViewController>("Settings", "ProfileQuestViewController");
  }
};

TEST_F(ScreeningReviewTest, AnswersAreNumberedAndThePhotographsGoOnWhole) {
  backEnd.reply("POST", reviewRoute, ScriptedReply(200, threeEntries));
  auto screen = openReview();
  awaitReply(*screen);
  const auto sent = requestsTo("/api/study/reviewStudy");
  ASSERT_EQ(sent.size(), 1u);
  // The ids are expected as strings: a JSON number 3 would not compare equal to "3".
  EXPECT_EQ(*sent[0].json, (nlohmann::json{{"studyId", "3"}, {"type", "screening"}, {"userId", "7"}}));
  EXPECT_EQ(screen->quesTableView->numberOfRows(0), 2) << "the photographs entry is not listed";
  const auto texts = driver.visibleTexts();
  for (const char* shown : {"1.", "How long have you had eczema?", "Since childhood", "2.", "Twice a week"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
  }

  tap("#goToPhotosBtn");
  auto photos = std::dynamic_pointer_cast<ProfilePhotosDouble>(navigation->topViewController());
  ASSERT_TRUE(photos);
  EXPECT_EQ(photos->isFromScreening, false);
  // The whole reply is handed over, with the entry the table leaves out, so index 2 is the
  // photographs.
  ASSERT_EQ(photos->handed.size(), 3u);
  EXPECT_EQ(photos->handed[2].studyImages->at(0).filename->at(0), "arm.jpg");
}

TEST_F(ScreeningReviewTest, FailuresAreShownWordForWordAndNoStudyStillAsks) {
  platform::UserDefaults::standard().removeObject(SessionKey::studySelected);
  // The refusal comes under status 200, so it has to be recognised by the error in the body.
  backEnd.reply("POST", reviewRoute, ScriptedReply(200, R"({"error":{"code":404,"message":"Study not found"}})"));
  auto screen = openReview();
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Study not found");
  EXPECT_EQ(alertButton(), "Retry");
  dismissAlert();
  EXPECT_EQ(requestsTo("/api/study/reviewStudy").at(0).json->at("studyId"), "");

  tap("#goToPhotosBtn");
  auto photos = std::dynamic_pointer_cast<ProfilePhotosDouble>(navigation->topViewController());
  ASSERT_TRUE(photos);
  EXPECT_TRUE(photos->handed.empty()) << "before a reply there is nothing to hand over";
}

TEST_F(ScreeningReviewTest, AReplyOfNeitherKindStillEndsTheWait) {
  // Neither data nor error is present, yet the participant must still get an alert with a way to
  // try again.
  backEnd.reply("POST", reviewRoute, ScriptedReply(200, R"({"status":"ok"})"));
  auto screen = openReview();
  awaitReply(*screen);
  EXPECT_EQ(alertButton(), "Retry");
}

}  // namespace
}  // namespace app
