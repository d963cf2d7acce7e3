// The affected-area body map: choosing an area, the camera and library roads, the uploads and
// the hand-overs, and the optional-photograph mode.
#include <gmock/gmock.h>

#include <set>

#include "platform/cloud/auth.h"
#include "platform/cloud/firestore.h"
#include "platform/cloud/storage.h"
#include "platform/media/image_picker_controller.h"
#include "platform/net/http_client.h"
#include "platform/net/reachability.h"
#include "platform/security/base64.h"
#include "src/base/palette.h"
#include "src/base/jpeg_base64.h"
#include "src/base/chat_badge.h"
#include "src/components/no_read_can_tell.h"
#include "src/components/submit_in_doubt.h"
#include "src/gallery/camera_view_controller.h"
#include "src/gallery/held_photographs.h"
#include "src/gallery/select_affected_area_view_controller.h"
#include "platform/ui/controllers/tab_bar_controller.h"
#include "platform/ui/driver/screen_outline.h"
#include "tests/src/gallery/gallery_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

constexpr const char* affectedSavePath = "images/save-affected-image";
constexpr const char* gallerySavePath = "affectedAreaImage/saveAffectedAreaImage";
constexpr const char* surveySavePath = "qir/surveyImage/save-survey-image";
constexpr const char* weeksPath = "affectedAreaImage/getImageMonthsAndStatusForQir";
constexpr const char* monthPath = "affectedAreaImage/getImagesByMonthForQirStudy";
constexpr const char* picturePath = "kestrin/surveyImages/getImage";

class BodyMapTest : public GalleryScreenTest {
 protected:
  void SetUp() override {
    GalleryScreenTest::SetUp();
    platform::UIImagePickerController::resetSources();
  }
  std::shared_ptr<SelectAffectedAreaViewController> openBodyMap(std::optional<bool> optionalMode = std::nullopt) {
    return pushScreen<SelectAffectedAreaViewController>(
        "Main", "SelectAffectedAreaViewController",
        std::function<void(SelectAffectedAreaViewController&)>(
            [optionalMode](SelectAffectedAreaViewController& map) { map.isOptPhotoScreen = optionalMode; }));
  }
  std::string drawing(const SelectAffectedAreaViewController& map) const {
    auto image = map.bodyImageView->image();
    return image ? image->name().value_or("?") : "(none)";
  }
  // The camera hands a photograph back with a destination; the hand-over follows after the
  // camera has closed.
  void cameraHandsOver(SelectAffectedAreaViewController& map, const std::shared_ptr<platform::UIImage>& picture,
                       const std::string& word) {
    map.didFinishPickingImageCamera(picture, word);
    awaitHandOver(map);
  }
  // The body map's loader stays from the camera's closing through the hand-over and the upload it
  // sends; once it has gone and nothing is in flight, the photograph has been handed on.
  static void awaitHandOver(platform::UIViewController& map) {
    EXPECT_TRUE(testing_support::waitOnMainLoop([&] {
      return platform::ProgressHUD::allHUDs(*map.view()).empty() && platform::HTTPClient::requestsInFlight().empty();
    })) << "the hand-over did not end";
    settle();
  }
  // Leaves the photo source sheet without a photograph.
  void cancelSheet() {
    ASSERT_TRUE(driver.tapAlertButton("Cancel"));
    settle();
  }
  // The gallery as the back end lists it: one month, whose additional images are `copies`.
  void galleryHolds(const nlohmann::json& copies = nlohmann::json::array()) {
    backEnd.reply("GET", weeksPath, ScriptedReply(200, R"({"data":{"1":"Completed"}})"));
    backEnd.reply("GET", monthPath,
                  ScriptedReply(200, nlohmann::json{{"data", {{"additionalImages", {{"additionalImages", copies}}}}}}
                                         .dump()));
  }
  // A gallery copy of `area` whose picture the back end gives as `picture`'s upload form.
  nlohmann::json copyHeld(const char* area, const std::shared_ptr<platform::UIImage>& picture) {
    const auto bytes = platform::base64Decode(jpegBase64(*picture).value_or("")).value_or(platform::Data{});
    backEnd.reply("GET", picturePath, ScriptedReply(200, std::string(bytes.begin(), bytes.end())).typed("image/jpeg"));
    return nlohmann::json::array(
        {{{"imageUrl", "gallery"}, {"filename", {"copy.jpg"}}, {"description", area}}});
  }
  static ScriptedReply savedReply() {
    return ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Image saved successfully"}})");
  }
  void replySaves(const char* galleryMessage = "Image saved to your gallery") {
    backEnd.reply("POST", affectedSavePath,
                  ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"Saved"}})"));
    backEnd.reply("POST", gallerySavePath,
                  ScriptedReply(200, std::string(R"({"data":{"isSuccess":true,"responseMessage":")") + galleryMessage +
                                         R"("}})"));
  }
};

TEST_F(BodyMapTest, FirstAppearanceShowsTheFrontAndTheStoredWeekAndThumbnail) {
  platform::UserDefaults::standard().set(std::int64_t{3}, SessionKey::currentWeek);
  auto map = openBodyMap();
  EXPECT_EQ(drawing(*map), "full_front");
  EXPECT_EQ(map->fronLblView->backgroundColor(), appNavy());
  EXPECT_EQ(map->wholeFrontBtn->title(platform::UIControlStateNormal), "WHOLE FRONT");
  EXPECT_EQ(map->weekSegmentControl->selectedSegmentIndex(), 2);
  for (const auto& button : map->areaButtons)
    EXPECT_TRUE(button->isEnabled()) << button->accessibilityIdentifier().value_or("");
  EXPECT_TRUE(map->thumbnailBtn->isHidden()) << "nothing stored yet";
  EXPECT_TRUE(map->btnSubmit->isHidden());

  platform::UserDefaults::standard().set(photo(5, 5)->pngData(), SessionKey::affectedImg);
  for (std::int64_t week : {0, 13}) {
    platform::UserDefaults::standard().set(week, SessionKey::currentWeek);
    map = openBodyMap();
    EXPECT_EQ(map->weekSegmentControl->selectedSegmentIndex(), platform::UISegmentedControl::noSegment) << week;
    EXPECT_FALSE(map->thumbnailBtn->isHidden());
    EXPECT_TRUE(map->thumbnailImgView->image());
  }
}

TEST_F(BodyMapTest, AnAreaIsHighlightedAndOffersThePhotoSources) {
  auto map = openBodyMap();
  ASSERT_TRUE(driver.tap("#rightthighBtn"));
  settle();
  EXPECT_EQ(drawing(*map), "body-front-right-thigh");
  EXPECT_EQ(map->rules.photoDes, "front_right_thigh");
  auto sheet = driver.alert();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->title, "Select Option");
  EXPECT_EQ(sheet->buttons, (std::vector<std::string>{"Camera", "Gallery", "Cancel"}));
  ASSERT_TRUE(driver.tapAlertButton("Cancel"));
  settle();
  EXPECT_EQ(drawing(*map), "full_front") << "cancel returns the drawing to its default";
  EXPECT_EQ(map->rules.photoDes, "front_right_thigh");

  ASSERT_TRUE(driver.tap("#lowerButtocksBtn"));
  settle();
  cancelSheet();
  ASSERT_TRUE(driver.tap("BACK"));
  settle();
  EXPECT_EQ(drawing(*map), "body-back");
  EXPECT_EQ(map->wholeFrontBtn->title(platform::UIControlStateNormal), "WHOLE BACK");
  ASSERT_TRUE(driver.tap("#lowerButtocksBtn"));
  settle();
  EXPECT_EQ(map->rules.photoDes, "back_buttocks");
  cancelSheet();
  ASSERT_TRUE(driver.tap("WHOLE BACK"));
  settle();
  EXPECT_EQ(map->rules.photoDes, "full_back");
  EXPECT_EQ(drawing(*map), "body-back");
  cancelSheet();
  ASSERT_TRUE(driver.tap("FRONT"));
  settle();
  EXPECT_EQ(drawing(*map), "body-front-groin") << "the front keeps its highlighted area";
}

TEST_F(BodyMapTest, TheBackViewOffersNoGenitaliaArea) {
  auto map = openBodyMap();
  ASSERT_TRUE(driver.tap("#headBodySectionBtn"));
  settle();
  cancelSheet();
  ASSERT_TRUE(driver.tap("BACK"));
  settle();
  EXPECT_FALSE(driver.tap("#genitaliaSectionBtn")) << "hidden on the back";
  map->chooseArea(BodyArea::genitalia);
  settle();
  EXPECT_FALSE(driver.alert()) << "no photograph can be taken under the head's code";
  EXPECT_EQ(map->rules.photoDes, "front_head");
}

TEST_F(BodyMapTest, ACameraPhotoForTheGalleryIsUploadedThenCopiedAndConfirmed) {
  replySaves();
  auto map = openBodyMap();
  ASSERT_TRUE(driver.tap("#headBodySectionBtn"));
  settle();
  cancelSheet();
  const auto picture = photo(12, 8);
  cameraHandsOver(*map, picture, "Gallery");
  EXPECT_EQ(alertTitle(), "Image saved to your gallery");
  const auto all = backEnd.requests();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].path, std::string("/api/") + affectedSavePath) << "the area first, then its copy";
  const auto affected = requestsTo(affectedSavePath);
  const auto gallery = requestsTo(gallerySavePath);
  ASSERT_EQ(affected.size(), 1u);
  ASSERT_EQ(gallery.size(), 1u);
  const std::string partImage = jpegBase64(*picture).value_or("");
  EXPECT_EQ(affected[0].json,
            (nlohmann::json{{"description", "front_head"}, {"imageType", "AFFECTEDAREAS"}, {"partImage", partImage}}));
  EXPECT_EQ(gallery[0].json,
            (nlohmann::json{{"description", "front_head"}, {"studyId", "3"}, {"partImage", partImage}}));
  EXPECT_EQ(partImage.find('\n'), std::string::npos);
  EXPECT_EQ(platform::UserDefaults::standard().dataForKey(SessionKey::affectedImg), picture->pngData());
  EXPECT_FALSE(map->thumbnailBtn->isHidden());
  EXPECT_EQ(map->rules.photoDes, "");
  dismissAlert();
  EXPECT_EQ(topScreen(), "SelectAffectedAreaViewController") << "the body map's OK stays";
}

TEST_F(BodyMapTest, CameraDestinationsHandThePhotographOn) {
  replySaves();
  auto map = openBodyMap();
  const auto picture = photo(6, 6);
  isFromSideMenu = true;
  cameraHandsOver(*map, picture, "Adverse");
  ASSERT_TRUE(sideEffect && sideEffect->values);
  EXPECT_TRUE(sideEffect->values->isSkip);
  EXPECT_EQ(sideEffect->values->photoFromPhotgraphModule, picture);
  EXPECT_EQ(sideEffect->values->selectedImageFromPhotographModule, jpegBase64(*picture).value_or(""));
  EXPECT_EQ(topScreen(), "AddSideEffectViewController");
  EXPECT_FALSE(isFromSideMenu);
  EXPECT_EQ(requestsTo(affectedSavePath).size(), 1u);

  // Another photograph: the server holds the first, which kept again would send nothing.
  const auto another = photo(6, 7);
  map = openBodyMap();
  cameraHandsOver(*map, another, "Diary");
  ASSERT_TRUE(diary);
  EXPECT_EQ(diary->photoImg, another);
  EXPECT_EQ(diary->selPhotoStr, jpegBase64(*another).value_or(""));
  EXPECT_EQ(requestsTo(affectedSavePath).size(), 2u);

  map = openBodyMap();
  cameraHandsOver(*map, photo(6, 8), "gallery");
  EXPECT_EQ(requestsTo(affectedSavePath).size(), 2u) << "not a destination: the photograph stays as thumbnail";
  EXPECT_FALSE(map->thumbnailBtn->isHidden());
}

// The camera has closed and the hand-over waits for its closing: the loader covers the body map
// until the photograph has been handed on, so a participant's Back then touches nothing, and the
// photograph reaches the server and its destination.
TEST_F(BodyMapTest, BackDuringTheHandOverLosesNoPhotograph) {
  replySaves();
  struct Case {
    const char* word;
    const char* destination;  // the screen on top once the photograph has been handed on
    const char* alert;  // the gallery's confirmation, on the body map
  };
  const Case cases[] = {{"Gallery", "SelectAffectedAreaViewController", "Image saved to your gallery"},
                        {"Diary", "PhotosDiaryViewController", nullptr},
                        {"Adverse", "AddSideEffectViewController", nullptr}};
  std::size_t kept = 0;
  for (const Case& c : cases) {
    std::weak_ptr<SelectAffectedAreaViewController> map = openBodyMap();
    ASSERT_TRUE(driver.tap("#leftthighBtn")) << c.word;
    settle();
    cancelSheet();
    // A photograph of its own each time: one the server holds is not sent again.
    map.lock()->didFinishPickingImageCamera(photo(6, static_cast<int>(6 + kept)), c.word);
    settle();
    EXPECT_FALSE(driver.tap("#backBtn")) << c.word << ": the loader takes the touch";
    settle();
    ASSERT_TRUE(map.lock()) << c.word << ": the body map was left before its photograph was handed on";
    awaitHandOver(*map.lock());
    ++kept;
    EXPECT_EQ(requestsTo(affectedSavePath).size(), kept) << c.word;
    EXPECT_EQ(requestsTo(affectedSavePath).back().json->at("description"), "front_left_thigh") << c.word;
    EXPECT_EQ(topScreen(), c.destination) << c.word;
    if (c.alert) {
      EXPECT_EQ(alertTitle(), c.alert);
      dismissAlert();
    } else {
      EXPECT_FALSE(driver.alert()) << c.word;
    }
  }
  EXPECT_EQ(requestsTo(gallerySavePath).size(), 1u);
}

TEST_F(BodyMapTest, AChatPhotographGoesIntoTheSignedInParticipantsChat) {
  replySaves();
  const auto picture = photo(6, 6);
  auto map = openBodyMap();
  cameraHandsOver(*map, picture, "Chat");
  EXPECT_TRUE(platform::Storage::objectPaths().empty()) << "no chat user: nothing is stored";
  EXPECT_EQ(alertTitle(testing_support::quietMoment), "(no alert)");
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*map->view()).empty());

  platform::Auth::auth().registerCustomToken("gallery-chat", {"u7", std::string("Ana Lima")});
  bool signedIn = false;
  platform::Auth::auth().signIn("gallery-chat", [&](const auto& user, const auto&) { signedIn = user.has_value(); });
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return signedIn; }));
  cameraHandsOver(*map, picture, "Chat");
  EXPECT_EQ(alertTitle(), "User affected area image sent to chat successfully");
  const auto objects = platform::Storage::objectPaths();
  ASSERT_EQ(objects.size(), 1u);
  EXPECT_EQ(platform::Storage::metadata(objects[0])->contentType, "image/png");
  const auto messages = platform::Firestore::documents(chatMessagesPath("u7"));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].data["firstName"], "Ana");
  EXPECT_EQ(messages[0].data["text"], "");
  EXPECT_EQ(requestsTo(affectedSavePath).size(), 1u) << "the server holds this photograph's area already";
}

TEST_F(BodyMapTest, WithoutNetworkTheCameraPhotoIsNeitherKeptNorSent) {
  auto map = openBodyMap();
  platform::Reachability::shared().setReachable(false);
  map->didFinishPickingImageCamera(photo(6, 6), "Gallery");
  EXPECT_EQ(alertTitle(), "Please check network connection.");
  EXPECT_EQ(alertButton(), "Retry");
  EXPECT_TRUE(backEnd.requests().empty());
  EXPECT_FALSE(platform::UserDefaults::standard().dataForKey(SessionKey::affectedImg));
}

TEST_F(BodyMapTest, APhotographWithoutAJpegIsNeverUploaded) {
  auto map = openBodyMap();
  // Wider than a JPEG can be.
  cameraHandsOver(*map, photo(65536, 1), "Gallery");
  EXPECT_EQ(alertTitle(), unreadablePhotoTitle);
  EXPECT_TRUE(backEnd.requests().empty());

  map = openBodyMap(true);
  map->didFinishPickingImage(photo(65536, 1));
  settle();
  EXPECT_TRUE(platform::HTTPClient::requestsInFlight().empty()) << "nor as an optional photograph";
  EXPECT_TRUE(backEnd.requests().empty());
}

TEST_F(BodyMapTest, ALibraryPhotoAsksWhereToKeepIt) {
  auto map = openBodyMap();
  ASSERT_TRUE(driver.tap("#leftHandFrontSectionBtn"));
  settle();
  ASSERT_TRUE(driver.tapAlertButton("Gallery"));
  settle();
  auto picker = std::dynamic_pointer_cast<platform::UIImagePickerController>(map->presentedViewController());
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->allowsEditing);
  picker->simulatePickFromLibrary();
  // The sheet follows once the picker has closed.
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return driver.currentAlert() != nullptr; }));
  auto sheet = driver.alert();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->buttons, (std::vector<std::string>{"Keep (Save to Gallery)", "Keep and attach to My Diary",
                                                      "Keep and start Side Effect", "Cancel"}));
  ASSERT_TRUE(driver.tapAlertButton("Cancel"));
  settle();
  EXPECT_TRUE(backEnd.requests().empty());
  EXPECT_TRUE(platform::UserDefaults::standard().dataForKey(SessionKey::affectedImg));
  EXPECT_FALSE(map->thumbnailBtn->isHidden());

  ASSERT_TRUE(driver.tap("#leftHandFrontSectionBtn"));
  settle();
  ASSERT_TRUE(driver.tapAlertButton("Gallery"));
  settle();
  std::dynamic_pointer_cast<platform::UIImagePickerController>(map->presentedViewController())
      ->simulatePickFromLibrary();
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return driver.currentAlert() != nullptr; }));
  isFromSideMenu = true;
  ASSERT_TRUE(driver.tapAlertButton("Keep and start Side Effect"));
  settle();
  EXPECT_TRUE(isFromSideMenu) << "the library's road leaves it as it was";
  ASSERT_TRUE(sideEffect && sideEffect->values);
  EXPECT_EQ(sideEffect->values->photoFromPhotgraphModule, map->thumbnailImgView->image());
  EXPECT_TRUE(backEnd.requests().empty()) << "the report itself sends the photograph";
}

// An upload with no reply: no read can tell whether the study holds the area, so the participant
// is asked; left unsent, it is said so, and its code stays.
TEST_F(BodyMapTest, AFailedUploadAsksWhetherToSendItAgainAndKeepsTheCode) {
  backEnd.reply("POST", affectedSavePath, ScriptedReply(200, std::string(4000, ' ')).droppedAfter(10));
  auto map = openBodyMap();
  ASSERT_TRUE(driver.tap("#rightFootSectionBtn"));
  settle();
  cancelSheet();
  map->selBodyImg = "abc";
  map->keepPhotograph(false);
  EXPECT_EQ(alertTitle(), "Your photograph of 'Front right foot' may have been saved");
  EXPECT_EQ(alertMessage(), noReadCanTellMessage);
  EXPECT_EQ(driver.alert()->buttons, (std::vector<std::string>{doNotSendButton, sendAgainButton}));
  ASSERT_TRUE(driver.tapAlertButton(doNotSendButton));
  EXPECT_EQ(alertTitle(), "Your photograph of 'Front right foot' was not sent again");
  EXPECT_THAT(alertMessage(), testing::HasSubstr("No reply came"));
  dismissAlert();
  EXPECT_EQ(requestsTo(affectedSavePath).size(), 1u) << "nothing sent without the participant's word";
  EXPECT_EQ(map->rules.photoDes, "front_right_foot");
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*map->view()).empty());
}

// A lost gallery copy's Retry reads the gallery first and, not finding it, sends it again as
// first sent, under its key; another area or a new photograph of the first is a thing of its own,
// both halves under keys of their own, so the back end never replaces the first with it.
TEST_F(BodyMapTest, AfterALostReplyOnlyTheSamePhotographOfTheSameAreaTakesItsKeys) {
  backEnd.reply("POST", affectedSavePath, savedReply());
  backEnd.replyInTurn("POST", gallerySavePath, {ScriptedReply().closedWithoutReply(), savedReply()});
  galleryHolds();
  auto map = openBodyMap();
  const auto first = photo(12, 8);
  struct Row {
    const char* why;
    const char* area;
    std::shared_ptr<platform::UIImage> picture;
  };
  const Row rows[] = {{"the first", "#headBodySectionBtn", first},
                      {"another area", "#rightthighBtn", first},
                      {"a new photograph of the first area", "#headBodySectionBtn", photo(12, 9)}};
  std::set<std::string> keys;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.why);
    const std::size_t copiesBefore = requestsTo(gallerySavePath).size();
    ASSERT_TRUE(driver.tap(row.area));
    settle();
    cancelSheet();
    cameraHandsOver(*map, row.picture, "Gallery");
    if (keys.empty()) {
      EXPECT_EQ(alertTitle(), "Your gallery copy of the photograph of 'Front head' may have been saved");
      EXPECT_EQ(alertMessage(), inDoubtMessage);
      EXPECT_EQ(driver.alert()->buttons, (std::vector<std::string>{"OK", "Retry"})) << "OK lets the participant go";
      tapAlertButton("Retry");
    }
    EXPECT_EQ(alertTitle(), "Image saved successfully");
    EXPECT_EQ(requestsTo(monthPath).size(), 1u) << "the gallery read once, before the copy went again";
    dismissAlert();
    const auto affected = requestsTo(affectedSavePath);
    const auto copies = requestsTo(gallerySavePath);
    ASSERT_FALSE(affected.empty());
    ASSERT_EQ(copies.size(), copiesBefore + (keys.empty() ? 2 : 1));
    const std::string area = affected.back().headers.value("Idempotency-Key").value_or("");
    const std::string copy = copies.back().headers.value("Idempotency-Key").value_or("");
    EXPECT_EQ(copies[copiesBefore].headers.value("Idempotency-Key"), copy) << "the Retry went under the copy's key";
    EXPECT_EQ(copies[copiesBefore].json, copies.back().json);
    EXPECT_TRUE(keys.insert(area).second) << "an area's key of its own";
    EXPECT_TRUE(keys.insert(copy).second) << "a copy's key of its own";
  }
  EXPECT_EQ(requestsTo(affectedSavePath).size(), 3u) << "an area the server holds is not sent again";
}

// The area's save got no reply: no list of the back end's shows an area, so the participant
// decides, never told it saved meanwhile. Sent again, it goes as first sent under its key, then
// the copy, and the Keep is told in the server's words. Left, the copy goes alone and the
// confirmation names both halves; the same photograph kept again asks again, never silently.
TEST_F(BodyMapTest, AnAreaWhoseReplyWasLostGoesAgainOnlyOnTheParticipantsWord) {
  struct Row {
    const char* answer;
    const char* told;
    std::size_t areasSent;
  };
  const Row rows[] = {{sendAgainButton, "Image saved successfully", 2},
                      {doNotSendButton, "Your gallery copy of the photograph of 'Front head' is saved", 1}};
  int shade = 8;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    backEnd.replyInTurn("POST", affectedSavePath, {ScriptedReply().closedWithoutReply(), savedReply()});
    backEnd.reply("POST", gallerySavePath, savedReply());
    const std::size_t areasBefore = requestsTo(affectedSavePath).size();
    const std::size_t copiesBefore = requestsTo(gallerySavePath).size();
    auto map = openBodyMap();
    const auto picture = photo(12, ++shade);
    const auto keepOfTheHead = [&] {
      ASSERT_TRUE(driver.tap("#headBodySectionBtn"));
      settle();
      cancelSheet();
      cameraHandsOver(*map, picture, "Gallery");
    };
    keepOfTheHead();
    EXPECT_EQ(alertTitle(), "Your photograph of 'Front head' may have been saved");
    EXPECT_EQ(alertMessage(), noReadCanTellMessage);
    EXPECT_EQ(requestsTo(gallerySavePath).size(), copiesBefore) << "the copy waits for the participant's word";
    ASSERT_TRUE(driver.tapAlertButton(row.answer));
    EXPECT_EQ(alertTitle(), row.told);
    if (std::string(row.answer) == doNotSendButton) {
      EXPECT_THAT(alertMessage(), testing::HasSubstr("Your photograph of 'Front head' was not sent again"));
    }
    dismissAlert();
    const auto areas = requestsTo(affectedSavePath);
    ASSERT_EQ(areas.size(), areasBefore + row.areasSent);
    EXPECT_EQ(areas.back().json, areas[areasBefore].json) << "as first sent";
    EXPECT_EQ(areas.back().headers.value("Idempotency-Key"), areas[areasBefore].headers.value("Idempotency-Key"));
    ASSERT_EQ(requestsTo(gallerySavePath).size(), copiesBefore + 1);
    EXPECT_EQ(requestsTo(gallerySavePath).back().json->at("description"), "front_head") << "the act's area, kept";

    keepOfTheHead();
    if (std::string(row.answer) == doNotSendButton) {
      EXPECT_EQ(alertTitle(), "Your photograph of 'Front head' may have been saved") << "asked again";
      ASSERT_TRUE(driver.tapAlertButton(doNotSendButton));
    }
    EXPECT_EQ(alertTitle(), row.told) << "kept again: the copy is held";
    dismissAlert();
    EXPECT_EQ(requestsTo(affectedSavePath).size(), areasBefore + row.areasSent);
    EXPECT_EQ(requestsTo(gallerySavePath).size(), copiesBefore + 1);
  }
  EXPECT_TRUE(requestsTo(weeksPath).empty()) << "no gallery copy was in doubt";
}

// A camera photograph's bytes stay on the phone while its Keep has not ended, and go once it is
// told whole. A body map opened later (after a restart) shows a photograph held so and offers it to
// be kept again: its area in doubt goes again on the participant's word, as first sent.
TEST_F(BodyMapTest, ACameraPhotographIsHeldUntilItsKeepEndsAndCanBeKeptAgain) {
  Stored::loggedIn.set(true);
  backEnd.replyInTurn("POST", affectedSavePath, {ScriptedReply().closedWithoutReply(), savedReply(), savedReply()});
  backEnd.reply("POST", gallerySavePath, savedReply());
  const auto first = photo(12, 9);
  const std::string firstBytes = jpegBase64(*first).value_or("");
  {
    auto map = openBodyMap();
    ASSERT_TRUE(driver.tap("#headBodySectionBtn"));
    settle();
    cancelSheet();
    cameraHandsOver(*map, first, "Gallery");
  }
  EXPECT_EQ(alertTitle(), "Your photograph of 'Front head' may have been saved");
  EXPECT_TRUE(isPhotographHeld("front_head", firstBytes)) << "held while its area is in doubt";
  ASSERT_TRUE(driver.tapAlertButton(sendAgainButton));
  EXPECT_EQ(alertTitle(), "Image saved successfully");
  EXPECT_FALSE(isPhotographHeld("front_head", firstBytes)) << "the Keep told whole";
  dismissAlert();

  // Another photograph held as a kill leaves it, its area in doubt and named at the start.
  const std::string secondBytes = jpegBase64(*photo(12, 10)).value_or("");
  ASSERT_TRUE(holdPhotograph({"front_head", secondBytes, true}));
  const auto keys = BodyMapKeep::keysOf("front_head", secondBytes);
  keys.area->key();
  keys.area->sending();
  keys.area->unanswered();
  keys.area->leave(ThingEvent::leftBehind);
  auto map = openBodyMap();
  settle();
  EXPECT_EQ(map->selBodyImg, secondBytes) << "the held photograph is shown";
  EXPECT_EQ(map->rules.photoDes, "front_head");
  EXPECT_FALSE(map->thumbnailBtn->isHidden());
  // Its sheet names and highlights its area and offers what the camera offered.
  EXPECT_EQ(map->rules.drawing(), "body-front-head") << "its area highlighted";
  const auto sheet = driver.alert();
  ASSERT_TRUE(sheet);
  EXPECT_THAT(sheet->message.value_or(""), testing::HasSubstr("Your photograph of 'Front head' from the camera"));
  EXPECT_EQ(sheet->buttons, (std::vector<std::string>{"Keep (Save to Gallery)", "Keep and attach to My Diary",
                                                       "Keep and start adverse event.", "Cancel"}));
  ASSERT_TRUE(driver.tapAlertButton("Keep (Save to Gallery)"));
  EXPECT_EQ(alertTitle(), "Your photograph of 'Front head' may have been saved") << "asked, as no read can tell";
  ASSERT_TRUE(driver.tapAlertButton(sendAgainButton));
  EXPECT_EQ(alertTitle(), "Image saved successfully");
  dismissAlert();
  const auto areas = requestsTo(affectedSavePath);
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_EQ(areas[2].json, (nlohmann::json{{"description", "front_head"}, {"imageType", "AFFECTEDAREAS"},
                                          {"partImage", secondBytes}}))
      << "as first sent";
  EXPECT_EQ(requestsTo(gallerySavePath).size(), 2u);
  EXPECT_TRUE(heldPhotographs().empty()) << "the Keep told whole";
}

// At a start, a held photograph goes where no kept state names its Keep (what a kill left between
// holding it and its area leaving, or between the Keep told whole and its letting go); one whose
// Keep may be partly held stays to be kept again.
TEST_F(BodyMapTest, AHeldPhotographNoKeepNamesGoesAtTheStart) {
  Stored::loggedIn.set(true);
  const auto answered = [](const std::shared_ptr<SubmissionKey>& key, void (SubmissionKey::*reply)()) {
    key->key();
    key->sending();
    ((*key).*reply)();
  };
  struct Row {
    const char* area;
    std::function<void(const BodyMapKeep::Keys&)> stands;
    bool stays;
  };
  const Row rows[] = {
      {"front_head", [](const BodyMapKeep::Keys&) {}, false},
      {"front_trunk",
       [&](const BodyMapKeep::Keys& keys) {
         answered(keys.area, &SubmissionKey::succeeded);
         answered(keys.galleryCopy, &SubmissionKey::succeeded);
       },
       false},
      {"front_right_thigh", [&](const BodyMapKeep::Keys& keys) { answered(keys.area, &SubmissionKey::unanswered); },
       true},
      {"back_head",
       [&](const BodyMapKeep::Keys& keys) {
         answered(keys.area, &SubmissionKey::unanswered);
         keys.area->leave(ThingEvent::leftBehind);
       },
       true},
      {"front_left_thigh", [&](const BodyMapKeep::Keys& keys) { answered(keys.area, &SubmissionKey::succeeded); },
       true},
      {"back_trunk",
       [&](const BodyMapKeep::Keys& keys) {
         answered(keys.area, &SubmissionKey::succeeded);
         answered(keys.galleryCopy, &SubmissionKey::unanswered);
       },
       true},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(holdPhotograph({row.area, std::string("P-") + row.area, true})) << row.area;
    row.stands(BodyMapKeep::keysOf(row.area, std::string("P-") + row.area));
  }
  letHeldPhotographsOfNoKeepGo();
  for (const Row& row : rows) {
    EXPECT_EQ(isPhotographHeld(row.area, std::string("P-") + row.area), row.stays) << row.area;
  }
}

// A gallery copy whose reply was lost goes again only where the gallery's read shows it missing:
// found with its very bytes it is told saved and nothing is sent; a read that fails, or that the
// back end refuses (the list or a picture's download), or whose reply the app cannot read (no
// `data`, a month that is no text), sends nothing and says it may have been saved; a copy of the
// area with other bytes is another photograph.
TEST_F(BodyMapTest, ALostGalleryCopyGoesAgainOnlyWhereTheGalleryLacksIt) {
  enum class Gallery { holdsIt, unread, refused, pictureRefused, noMonthList, monthNoText, monthUnreadable, holdsAnother };
  struct Row {
    const char* why;
    Gallery gallery;
    const char* told;
    std::size_t copiesSent;
  };
  const Row rows[] = {
      {"held with its bytes", Gallery::holdsIt, "Image saved successfully", 1},
      {"the read failed", Gallery::unread, "Your gallery copy of the photograph of 'Front head' may have been saved",
       1},
      {"the read refused", Gallery::refused,
       "Your gallery copy of the photograph of 'Front head' may have been saved", 1},
      {"its picture's download refused", Gallery::pictureRefused,
       "Your gallery copy of the photograph of 'Front head' may have been saved", 1},
      {"a month list without its data", Gallery::noMonthList,
       "Your gallery copy of the photograph of 'Front head' may have been saved", 1},
      {"a month list whose month is no text", Gallery::monthNoText,
       "Your gallery copy of the photograph of 'Front head' may have been saved", 1},
      {"a month's photographs it cannot read", Gallery::monthUnreadable,
       "Your gallery copy of the photograph of 'Front head' may have been saved", 1},
      {"another photograph of the area held", Gallery::holdsAnother, "Image saved successfully", 2},
  };
  int shade = 20;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    backEnd.reply("POST", affectedSavePath, savedReply());
    backEnd.replyInTurn("POST", gallerySavePath, {ScriptedReply().closedWithoutReply(), savedReply()});
    const std::size_t before = requestsTo(gallerySavePath).size();
    auto map = openBodyMap();
    const auto picture = photo(12, ++shade);
    ASSERT_TRUE(driver.tap("#headBodySectionBtn"));
    settle();
    cancelSheet();
    cameraHandsOver(*map, picture, "Gallery");
    EXPECT_EQ(alertTitle(), "Your gallery copy of the photograph of 'Front head' may have been saved");
    switch (row.gallery) {
      case Gallery::holdsIt:
        galleryHolds(copyHeld("front_head", picture));
        break;
      case Gallery::unread:
        backEnd.reply("GET", weeksPath, ScriptedReply().closedWithoutReply());
        break;
      case Gallery::refused:
        backEnd.reply("GET", weeksPath, ScriptedReply(500, R"({"error":{"code":500,"message":"Down"}})"));
        break;
      case Gallery::pictureRefused:
        galleryHolds(copyHeld("front_head", picture));
        backEnd.reply("GET", picturePath, ScriptedReply(404, "Not Found").typed("text/plain"));
        break;
      case Gallery::noMonthList:
        backEnd.reply("GET", weeksPath, ScriptedReply(200, R"({"months":{"1":"Completed"}})"));
        break;
      case Gallery::monthNoText:
        backEnd.reply("GET", weeksPath, ScriptedReply(200, R"({"data":{"1":1}})"));
        break;
      case Gallery::monthUnreadable:
        galleryHolds();
        backEnd.reply("GET", monthPath, ScriptedReply(200, R"({"data":[]})"));
        break;
      case Gallery::holdsAnother:
        galleryHolds(copyHeld("front_head", photo(3, 3)));
        break;
    }
    tapAlertButton("Retry");
    EXPECT_EQ(alertTitle(), row.told);
    EXPECT_EQ(requestsTo(gallerySavePath).size(), before + row.copiesSent);
    const auto copies = requestsTo(gallerySavePath);
    EXPECT_EQ(copies.back().json, copies[before].json) << "as first sent";
    // From here the gallery reads and holds nothing: a Retry still due sends the copy.
    galleryHolds();
    if (const auto shown = driver.alert();
        shown && std::find(shown->buttons.begin(), shown->buttons.end(), "Retry") != shown->buttons.end()) {
      tapAlertButton("Retry");
      EXPECT_EQ(alertTitle(), "Image saved successfully");
    }
    dismissAlert();
  }
}

// A refused area save is told once, in the server's words, and no gallery copy goes: Retry is
// offered only where sending again may pass, and sends the whole act again.
TEST_F(BodyMapTest, ARefusedAreaIsToldInItsWordsAndLeavesNoGalleryCopy) {
  const std::string storageBound =
      "You have stored as much as the study keeps for one participant. Please contact the study team.";
  struct Row {
    const char* why;
    ScriptedReply refusal;
    std::string title;
    const char* button;
  };
  const Row rows[] = {
      {"at the storage bound", ScriptedReply(400, R"({"error":{"code":400,"message":")" + storageBound + R"("}})"),
       storageBound, "OK"},
      {"saved nothing", ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":"Not kept"}})"),
       "Not kept", "OK"},
      {"the server busy", ScriptedReply(503, R"({"error":{"code":503,"message":"The server is busy."}})"),
       "The server is busy.", "Retry"},
  };
  backEnd.reply("POST", gallerySavePath, savedReply());
  int shade = 10;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    backEnd.replyInTurn("POST", affectedSavePath, {row.refusal, savedReply()});
    const std::size_t sent = requestsTo(affectedSavePath).size();
    auto map = openBodyMap();
    ASSERT_TRUE(driver.tap("#headBodySectionBtn"));
    settle();
    cancelSheet();
    cameraHandsOver(*map, photo(12, ++shade), "Gallery");
    EXPECT_EQ(alertTitle(), row.title);
    EXPECT_EQ(alertButton(), row.button);
    dismissAlert();
    if (std::string(row.button) == "OK") {
      EXPECT_EQ(alertTitle(testing_support::quietMoment), "(no alert)") << "told once";
      EXPECT_EQ(requestsTo(affectedSavePath).size(), sent + 1) << "OK sends nothing";
      EXPECT_TRUE(requestsTo(gallerySavePath).empty());
    } else {
      EXPECT_EQ(alertTitle(), "Image saved successfully");
      dismissAlert();
      EXPECT_EQ(requestsTo(affectedSavePath).size(), sent + 2);
      EXPECT_EQ(requestsTo(gallerySavePath).size(), 1u);
    }
  }
}

TEST_F(BodyMapTest, OptionalModeTakesThreePhotographsThenOpensTheHub) {
  platform::UserDefaults::standard().set(std::string("457"), SessionKey::photogrpahTaskId);
  backEnd.reply("POST", surveySavePath, ScriptedReply(200, R"({"data":{"isSuccess":true,"responseMessage":"ok"}})"));
  auto map = openBodyMap(true);
  EXPECT_TRUE(map->wholeFrontBtn->isHidden());
  EXPECT_FALSE(map->btnSubmit->isHidden());
  EXPECT_TRUE(map->thumbnailBtn->isHidden());

  struct Shot {
    const char* side;
    const char* area;
    const char* code;
  };
  const Shot shots[] = {{"FRONT", "#headBodySectionBtn", "front_head"},
                        {"BACK", "#upperFrontBodySectionBtn", "back_trunk"},
                        {"FRONT", "#leftHandFrontSectionBtn", "front_left_hand"}};
  for (std::size_t k = 0; k < 3; ++k) {
    ASSERT_TRUE(driver.tap(shots[k].side));
    ASSERT_TRUE(driver.tap(shots[k].area));
    settle();
    cancelSheet();
    map->didFinishPickingImage(photo(4, 4));
    EXPECT_EQ(alertTitle(), "Data saved successfully") << k;
    const auto sent = requestsTo(surveySavePath).back();
    EXPECT_EQ(sent.json->at("description"), shots[k].code);
    EXPECT_EQ(sent.json->at("title"), "Optional");
    EXPECT_EQ(sent.json->at("id"), "");
    if (k < 2) dismissAlert();
  }
  EXPECT_EQ(map->imgCount, 3);
  EXPECT_EQ(platform::UserDefaults::standard().stringForKey(SessionKey::optionalStatus), "457_true");
  EXPECT_FALSE(map->areaButtons[static_cast<std::size_t>(BodyArea::leftHand)]->isEnabled());
  ASSERT_TRUE(driver.tapAlertButton("OK"));
  settle();
  EXPECT_EQ(topScreen(), "PhotographViewController");

  map->didFinishPickingImage(photo(4, 4));
  settle();
  EXPECT_TRUE(platform::HTTPClient::requestsInFlight().empty()) << "a fourth photograph is not sent";
  EXPECT_EQ(requestsTo(surveySavePath).size(), 3u);
}

// An optional photograph the server did not save is told in its words, and only a reply with
// nothing in it as a lost connection; a reply that saved nothing leads to the hub.
TEST_F(BodyMapTest, AnOptionalPhotoTheServerRefusesIsToldInItsWords) {
  struct Row {
    ScriptedReply reply;
    std::string title;
    const char* button;
    bool toTheHub;
  };
  const Row rows[] = {
      {ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":"Photo too dark"}})"), "Photo too dark",
       "OK", true},
      {ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":""}})"), "The network connection was lost.",
       "OK", true},
      {ScriptedReply(400, R"({"error":{"code":400,"message":"The picture could not be read."}})"),
       "The picture could not be read.", "OK", false},
      {ScriptedReply(200, "{}"), "Please check network connection", "OK", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    backEnd.reply("POST", surveySavePath, row.reply);
    auto map = openBodyMap(true);
    map->didFinishPickingImage(photo(4, 4));
    EXPECT_EQ(alertTitle(), row.title);
    EXPECT_EQ(alertButton(), row.button);
    EXPECT_EQ(map->imgCount, 0);
    dismissAlert();
    EXPECT_EQ(topScreen(), row.toTheHub ? "PhotographViewController" : "SelectAffectedAreaViewController");
  }
}

// In the Body Map tab, Continue returns to the tab's first screen with the tab bar shown: no
// second tab bar grows inside the tab. Outside the tabs it opens them.
TEST_F(BodyMapTest, ContinueGoesBackToTheTabsFirstScreenAndOpensTheTabsOnlyOutsideThem) {
  openBodyMap();
  auto tabs = std::make_shared<platform::UITabBarController>();
  show(tabs);
  settle();
  tabs->setViewControllers({navigation}, false);
  tabs->setSelectedIndex(0);
  settle();
  // The bar comes back with the tab's first screen: the app's tab bar decides that (its own test).
  ASSERT_TRUE(driver.tap("CONTINUE")) << platform::screenOutline(driver);
  settle();
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
  EXPECT_EQ(topScreen(), "Root");

  openBodyMap();
  ASSERT_TRUE(driver.tap("CONTINUE"));
  settle();
  EXPECT_EQ(topScreen(), "TabBarController");
}

// Without a stored name the intro still shows the avatar and colours its card, so no text stands
// black on the navy header.
TEST_F(BodyMapTest, TheIntroWithoutAStoredNameShowsTheAvatarAndLegibleText) {
  platform::UserDefaults::standard().removeObject(SessionKey::userName);
  auto intro = pushScreen<CameraViewController>("Main", "CameraViewController");
  ASSERT_TRUE(intro->userImageView->image());
  EXPECT_EQ(intro->userImageView->image()->name(), "childDP");
  EXPECT_EQ(intro->welcomeLbl->textColor(), platform::UIColor::white());
  EXPECT_EQ(intro->subHeadingLbl->textColor(), appNavy());
  EXPECT_EQ(intro->bgView->backgroundColor(), appOffWhite());
}

}  // namespace
}  // namespace app
