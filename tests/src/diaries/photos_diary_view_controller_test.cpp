// Keeping a photograph in the diary: the title check, the body sent, each reply, and the hub it
// opens on its photo list.
#include "src/diaries/photos_diary_view_controller.h"

#include <gmock/gmock.h>

#include "src/diaries/my_diary_view_controller.h"
#include "tests/src/diaries/diaries_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

constexpr const char* photoDiarySavePath = "userPhotoDiary/saveUserPhotoDiaryForQirStudy";

class PhotosDiaryViewControllerTest : public DiariesScreenTest {
 protected:
  // The photograph and its base64 text are handed over separately, and the text is not made from
  // the image here, so the tests follow it through to the body as given. The cast to a
  // PhotoDiaryTarget reference throws std::bad_cast if the screen stops implementing that
  // interface.
  std::shared_ptr<PhotosDiaryViewController> openEntry(const std::string& base64 = "AAEC") {
    auto photo = platform::UIImage::named("childDP");
    return pushScreen<PhotosDiaryViewController>("PhotosDiaryViewController", [&](PhotosDiaryViewController& screen) {
      dynamic_cast<PhotoDiaryTarget&>(screen).prepareWithPhoto(photo, base64);
    });
  }
  // The tap sends at once and settle() runs what follows, so a test has to script its replies
  // before calling this. The title is set directly on the field, replacing what an earlier save
  // left there.
  void save(PhotosDiaryViewController& screen, const std::string& title) {
    screen.titleField->setText(title);
    screen.saveBtn->sendActions(platform::UIControlEventTouchUpInside);
    settle();
  }
};

TEST_F(PhotosDiaryViewControllerTest, ASavedPhotoOpensTheHubOnItsPhotoList) {
  // Both replies are scripted up front: the first answers the save, the second the photo list that
  // the hub asks for once the alert is accepted.
  backEnd.reply("POST", photoDiarySavePath, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
  backEnd.reply("GET", "userPhotoDiary/getUserPhotoDiaries", ScriptedReply(200, R"({"data":[]})"));
  auto screen = openEntry("");
  EXPECT_TRUE(screen->photoImgView->image());
  save(*screen, " Left elbow");
  EXPECT_EQ(alertTitle(), "Image saved to your diary");
  const auto saves = requestsTo(photoDiarySavePath);
  ASSERT_EQ(saves.size(), 1u);
  // The whole body is compared, so an added or missing field fails as well. The title's leading
  // space is kept: it goes out untrimmed.
  EXPECT_EQ(*saves[0].json, (nlohmann::json{{"title", " Left elbow"}, {"description", ""}, {"photo", ""}}));

  tapAlertButton("OK");
  auto hub = std::dynamic_pointer_cast<MyDiaryViewController>(navigation->topViewController());
  ASSERT_TRUE(hub);
  // The hub has to have its list reply before its segment and buttons are checked.
  awaitReply(*hub);
  EXPECT_EQ(hub->selectedSegment, "1");
  EXPECT_EQ(hub->notesSegmentControl->selectedSegmentIndex(), 1);
  EXPECT_TRUE(hub->addVoiceNoteBtn->isHidden());
  EXPECT_TRUE(isFromSideMenu);

  navigation->popViewController(false);
  settle();
  EXPECT_EQ(topScreen(), "Root") << "the entry closes itself when the hub is left";
}

TEST_F(PhotosDiaryViewControllerTest, AnEntryBackFromTheAlertsKeepsItsTitleAndPhotograph) {
  auto screen = openEntry();
  ASSERT_TRUE(driver.type("#titleField", "Right knee"));
  screen->notificationBtn->sendActions(platform::UIControlEventTouchUpInside);
  settle();
  EXPECT_EQ(topScreen(), "NotificationsViewController");
  navigation->popViewController(false);
  settle();
  // This compares pointers: the same screen object has to come back, not a new one filled with the
  // same values.
  EXPECT_EQ(navigation->topViewController(), screen);
  EXPECT_EQ(screen->titleField->text(), "Right knee");
  EXPECT_TRUE(screen->photoImgView->image());
}

TEST_F(PhotosDiaryViewControllerTest, NoTitleSendsNothingAndFailedSavesStayOnScreen) {
  auto screen = openEntry();
  save(*screen, "");
  EXPECT_EQ(alertTitle(), "");
  EXPECT_EQ(alertMessage(), "Please enter title");
  dismissAlert();
  EXPECT_TRUE(requestsTo(photoDiarySavePath).empty());

  // Both replies carry status 200, so failure is read from the body. A false isSuccess gives the
  // title "Failed" with responseMessage below it; an error object puts its own message in the
  // title and leaves the message empty.
  const struct {
    ScriptedReply reply;
    const char* title;
    const char* message;
    const char* button;
  } failures[] = {
      {ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":"Too many photos"}})"), "Failed",
       "Too many photos", "OK"},
      {ScriptedReply(200, R"({"error":{"code":400,"message":"Photo too large"}})"), "Photo too large", "", "OK"},
  };
  // Both rounds use the one screen, so the second also shows that a failed save leaves the button
  // able to send again.
  for (const auto& failure : failures) {
    backEnd.reply("POST", photoDiarySavePath, failure.reply);
    save(*screen, "Elbow");
    EXPECT_EQ(alertTitle(), failure.title);
    EXPECT_EQ(alertMessage(), failure.message);
    EXPECT_EQ(alertButton(), failure.button);
    dismissAlert();
    awaitReply(*screen);
  }
  // The last request still carries the photograph's text, so the earlier failure did not clear it.
  EXPECT_EQ(requestsTo(photoDiarySavePath).back().json->at("photo"), "AAEC");
  EXPECT_EQ(topScreen(), "PhotosDiaryViewController");
}

}  // namespace
}  // namespace app
