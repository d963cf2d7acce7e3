// The screening photographs and the special-area photograph, driven as a participant would:
// the body-part list, the library and its upload, the limit of three, the special area and the
// hand-over to the approval wait.
#include <gmock/gmock.h>

#include <algorithm>

#include "platform/media/image_picker_controller.h"
#include "platform/security/base64.h"
#include "platform/ui/packages/progress_hud.h"
#include "src/enrolment/photo_submission1_view_controller.h"
#include "src/enrolment/photo_submission2_view_controller.h"
#include "src/enrolment/photo_submit_table_view_cell.h"
#include "src/enrolment/screening_special_area_photo_view_controller.h"
#include "src/enrolment/waiting_view_controller.h"
#include "tests/src/enrolment/enrolment_screen_test.h"

namespace app {
namespace {

using testing_support::ScriptedReply;

constexpr const char* partsPath = "images/get-body-parts/1";
constexpr const char* partImageSavePath = "images/save-part-image";
// The screening review, read to look for a photograph whose save got no answer; one that holds
// no photographs.
constexpr const char* reviewPath = "study/reviewStudy";
constexpr const char* nothingReviewed = R"({"data": [{"question": "Q", "answer": "A"}, {"studyImages": []}]})";
constexpr const char* saved = R"({"data":{"isSuccess":true,"responseMessage":"Photo saved"}})";

std::string parts(const char* totalCount) {
  return std::string(R"({"data":{)") + totalCount + R"("list":[
      {"id":11,"name":"Head and neck","type":"FRONT"},
      {"id":12,"name":"Arms","type":"FRONT"},
      {"id":13,"name":"Legs","type":"front"},
      {"id":14,"name":"Feet"},
      {"id":15,"name":"Back","type":"BACK"},
      {"id":16,"name":"Special Areas of Interest","type":"BACK"}]}})";
}

class PhotographTest : public EnrolmentScreenTest {
 protected:
  void SetUp() override {
    EnrolmentScreenTest::SetUp();
    platform::UIImagePickerController::resetSources();
  }
  std::shared_ptr<PhotoSubmission2ViewController> openSelection(const std::string& reply) {
    backEnd.reply("GET", partsPath, ScriptedReply(200, reply));
    auto screen = pushScreen<PhotoSubmission2ViewController>("PhotoSubmission2ViewController");
    awaitRequests(1);
    awaitReply(*screen);
    return screen;
  }
  std::string rowName(PhotoSubmission2ViewController& screen, int row) {
    auto cell = std::dynamic_pointer_cast<PhotoSubmitTableViewCell>(screen.photoSubmitTableview->cellForRow({0, row}));
    return cell ? cell->photoPartLBl->text().value_or("") : "(no row)";
  }
  // Taps the row, picks "Gallery" and the library's picture.
  void photographRow(platform::UIViewController& screen, const std::function<void()>& tapRow) {
    tapRow();
    settle();
    ASSERT_TRUE(driver.tapAlertButton("Gallery"));
    settle();
    auto picker = std::dynamic_pointer_cast<platform::UIImagePickerController>(screen.presentedViewController());
    ASSERT_TRUE(picker);
    picker->simulatePickFromLibrary();
    settle();
  }
  void photographRow(PhotoSubmission2ViewController& screen, int row) {
    photographRow(screen, [&] { screen.photoSubmitTableview->simulateTapRow({0, row}); });
  }
  // The photograph saves sent so far (a save whose reply was lost is followed by reads, one a POST).
  std::size_t posts() const { return requestsTo(partImageSavePath).size(); }
  // The special area opened from the back's list, the side where the fixture's list holds it.
  std::shared_ptr<SpecialAreaPhotoViewController> openSpecialArea(PhotoSubmission2ViewController& screen) {
    screen.backBodyBtn->simulateTap();
    settle();
    screen.photoSubmitTableview->simulateTapRow({0, 1});
    settle();
    return std::dynamic_pointer_cast<SpecialAreaPhotoViewController>(navigation->topViewController());
  }
  // A plain library picture of one shade: two shades are two photographs.
  static std::shared_ptr<platform::UIImage> picture(std::uint8_t shade) {
    return platform::UIImage::withCGImage(platform::CGImage::create(8, 6, platform::Data(8 * 6 * 4, shade), 8 * 4));
  }
  nlohmann::json lastSave() const {
    const auto saves = requestsTo(partImageSavePath);
    return saves.empty() ? nlohmann::json() : saves.back().json.value_or(nlohmann::json());
  }
};

TEST_F(PhotographTest, TheInstructionsLeadToTheSelection) {
  auto instructions = pushScreen<PhotoSubmission1ViewController>("PhotoSubmission1ViewController");
  EXPECT_EQ(std::string(PhotoSubmission1ViewController::instructions).size(), 631u);
  EXPECT_EQ(instructions->titleLbl->text(), "Photo Submission");
  backEnd.reply("GET", partsPath, ScriptedReply(200, R"({"data":{}})"));
  instructions->continueBtn->simulateTap();
  settle();
  EXPECT_EQ(topScreen(), "PhotoSubmission2ViewController");
}

TEST_F(PhotographTest, TheListSplitsBySideAndAPhotographIsSentAtOnce) {
  auto screen = openSelection(parts(""));
  ASSERT_EQ(screen->photoSubmitTableview->numberOfRows(0), 2) << "only exact \"FRONT\" entries on the front";
  EXPECT_EQ(rowName(*screen, 1), "Arms");
  EXPECT_EQ(screen->doneBtn->currentTitle(), "NEXT");
  EXPECT_FALSE(screen->reviewBtn->isEnabled());
  screen->backBodyBtn->simulateTap();
  settle();
  ASSERT_EQ(screen->photoSubmitTableview->numberOfRows(0), 2);
  EXPECT_EQ(rowName(*screen, 0), "Back");
  screen->backBodyBtn->simulateTap();
  settle();
  EXPECT_EQ(rowName(*screen, 0), "Head and neck") << "a selected side button switches to the other side";

  backEnd.reply("POST", partImageSavePath, ScriptedReply(200, saved));
  backEnd.reply("GET", partsPath, ScriptedReply(200, parts(R"("totalCount":1,)")));
  photographRow(*screen, 1);
  awaitRequests(3);
  awaitReply(*screen);
  EXPECT_EQ(backEnd.requests().back().method, "GET") << "the count is read back after the save";
  const auto body = lastSave();
  EXPECT_EQ(body["description"], "Arms");
  EXPECT_EQ(body["id"], "12");
  EXPECT_EQ(body["partImage"].get<std::string>().substr(0, 4), "/9j/");
  EXPECT_FALSE(body.contains("prevFileName"));
  EXPECT_EQ(screen->totalCount, 1);
  EXPECT_EQ(screen->takePhotsLbl->text(), "Please choose your second photo from the following choices:");
  EXPECT_EQ(screen->doneBtn->currentTitle(), "DONE");
  EXPECT_TRUE(screen->reviewBtn->isEnabled());

  screen->reviewBtn->simulateTap();
  settle();
  ASSERT_TRUE(review);
  EXPECT_EQ(review->isFromScreening, true);
  navigation->popViewController(false);
  settle();
  screen->doneBtn->simulateTap();
  settle();
  auto waiting = std::dynamic_pointer_cast<WaitingViewController>(navigation->topViewController());
  ASSERT_TRUE(waiting);
  EXPECT_TRUE(waiting->isNotRefresh);
  EXPECT_EQ(waiting->messageStr, screen->thankuMsg);
}

// After a lost reply, the same photograph of the same part sent again is a repeat; another part or
// another photograph of the first is a photograph of its own.
TEST_F(PhotographTest, AfterALostReplyOnlyTheSamePhotographOfTheSamePartTakesItsKey) {
  auto screen = openSelection(parts(""));
  backEnd.reply("POST", partImageSavePath, ScriptedReply().closedWithoutReply());
  // The review read before the same photograph goes again holds none of the parts.
  backEnd.reply("POST", reviewPath, ScriptedReply(200, nothingReviewed));
  struct Row {
    const char* why;
    int row;
    std::uint8_t shade;
    bool sameAsFirst;
  };
  const Row rows[] = {{"the first", 1, 40, true},
                      {"the same photograph of the same part again", 1, 40, true},
                      {"another part", 0, 40, false},
                      {"another photograph of the first part", 1, 200, false}};
  // Each save is followed by the count read back.
  const auto saves = [this] {
    std::vector<testing_support::ReceivedRequest> sent;
    for (const auto& request : backEnd.requests()) {
      if (request.path.ends_with(partImageSavePath)) sent.push_back(request);
    }
    return sent;
  };
  std::string first;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    platform::UIImagePickerController::setLibraryImage(picture(row.shade));
    const std::size_t before = saves().size();
    photographRow(*screen, row.row);
    ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return saves().size() == before + 1; }));
    awaitReply(*screen);
    dismissAlert();
    const std::string key = saves().back().headers.value("Idempotency-Key").value_or("");
    EXPECT_FALSE(key.empty());
    if (first.empty()) first = key;
    EXPECT_EQ(key == first, row.sameAsFirst);
  }
  EXPECT_EQ(screen->totalCount, 0) << "nothing confirmed";
}

// A part's photograph whose save got no answer is looked for in the screening review before it
// goes again: the review failing, nothing is sent and it may have been saved; the review holding
// its very bytes, it is saved, and nothing is sent.
TEST_F(PhotographTest, APartPhotographInDoubtIsLookedForBeforeItGoesAgain) {
  auto screen = openSelection(parts(""));
  backEnd.reply("POST", partImageSavePath, ScriptedReply().closedWithoutReply());
  backEnd.reply("POST", reviewPath, ScriptedReply(500, ""));
  photographRow(*screen, 1);
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Your photograph of 'Arms' may have been saved");
  dismissAlert();
  ASSERT_EQ(posts(), 1u);
  const auto sent = platform::base64Decode(lastSave().at("partImage").get<std::string>());
  ASSERT_TRUE(sent);

  struct Case {
    const char* why;
    ScriptedReply review;
    std::optional<std::string> told;
  };
  const Case cases[] = {
      {"the review failing", ScriptedReply(500, ""), "Your photograph of 'Arms' may have been saved"},
      {"the review holding its very bytes", ScriptedReply(200, R"({"data": [{"question": "Q", "answer": "A"},
          {"studyImages": [{"fileDescription": ["Arms"], "lastModifiedDate": "", "lastModifiedBy": "", "count": 1,
           "description": "", "userId": 1, "filename": ["arms.jpg"], "imageUrl": "studyImages", "studyId": 1,
           "id": 5, "imageType": "image/jpeg"}]}]})"),
       std::nullopt},
  };
  backEnd.reply("GET", "study/getImage", ScriptedReply(200, std::string(sent->begin(), sent->end())));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    backEnd.reply("POST", reviewPath, c.review);
    photographRow(*screen, 1);
    awaitReply(*screen);
    EXPECT_EQ(alertTitle(c.told ? testing_support::patience : testing_support::quietMoment),
              c.told.value_or("(no alert)"));
    EXPECT_EQ(posts(), 1u) << "nothing sent again";
    dismissAlert();
  }
  EXPECT_FALSE(screen->viewModel.photographInDoubt()) << "settled by the read";
}

// Lost or refused, a save is counted by what the server holds after it: three parts stored behind
// a lost reply hand over as a stored third does, and a lost save the count shows stored goes on as
// a stored one does, with nothing said of the failure; a count that shows nothing stored keeps the
// screen, and the failure is told. A fourth refused is told first, by its name in the server's
// words, and the hand-over waits for its OK.
TEST_F(PhotographTest, ALostOrRefusedSaveReadsTheCountBack) {
  struct Case {
    const char* why;
    const char* countBefore;
    ScriptedReply reply;
    const char* countAfter;
    bool handsOver;
    bool told;
    bool handsOverAfterTheAlert = false;
  };
  const Case cases[] = {
      {"lost, the third stored", R"("totalCount":2,)", ScriptedReply().closedWithoutReply(), R"("totalCount":3,)", true,
       false},
      {"refused, three stored", R"("totalCount":2,)",
       ScriptedReply(400, R"({"error":{"code":400,"message":"Cannot upload more than 3 photos"}})"),
       R"("totalCount":3,)", false, true, true},
      {"lost, nothing stored", R"("totalCount":2,)", ScriptedReply().closedWithoutReply(), R"("totalCount":2,)", false,
       true},
      {"lost, the second stored", R"("totalCount":1,)", ScriptedReply().closedWithoutReply(), R"("totalCount":2,)",
       false, false},
  };
  std::uint8_t shade = 10;
  for (const Case& c : cases) {
    // Each case a photograph of its own: the same one still in doubt would be looked for first.
    platform::UIImagePickerController::setLibraryImage(picture(shade += 20));
    auto screen = openSelection(parts(c.countBefore));
    backEnd.reply("GET", partsPath, ScriptedReply(200, parts(c.countAfter)));
    backEnd.reply("POST", partImageSavePath, c.reply);
    photographRow(*screen, 0);
    awaitReply(*screen);
    const bool handedOver =
        testing_support::waitOnMainLoop(
            [&] { return std::dynamic_pointer_cast<WaitingViewController>(navigation->topViewController()) != nullptr; },
            c.handsOver ? testing_support::patience : testing_support::quietMoment);
    EXPECT_EQ(handedOver, c.handsOver) << c.why;
    EXPECT_EQ(alertTitle(c.told ? testing_support::patience : testing_support::quietMoment) != "(no alert)", c.told)
        << c.why;
    if (c.handsOverAfterTheAlert) {
      EXPECT_THAT(alertTitle(), testing::MatchesRegex("Your photograph of '.*' was not saved\\.")) << c.why;
      EXPECT_EQ(alertMessage(), "Cannot upload more than 3 photos") << c.why;
    }
    if (!c.handsOver) {
      EXPECT_EQ(screen->takePhotsLbl->text(), "Please choose your third photo from the following choices:") << c.why;
    }
    dismissAlert();
    if (c.handsOverAfterTheAlert) awaitTopScreen("WaitingViewController");
  }
}

// The special area's front and back are two places: the back's photograph never lets the front's
// key go, so the front's photograph sent again after a lost reply is a repeat; only a retake of a
// side is a photograph of its own.
TEST_F(PhotographTest, EachSideOfTheSpecialAreaKeepsItsPhotographsKey) {
  auto screen = openSelection(parts(""));
  auto special = openSpecialArea(*screen);
  ASSERT_TRUE(special);
  backEnd.reply("POST", partImageSavePath, ScriptedReply().closedWithoutReply());
  backEnd.reply("POST", reviewPath, ScriptedReply(200, nothingReviewed));
  struct Row {
    const char* why;
    bool front;
    std::uint8_t shade;
  };
  const Row rows[] = {{"the front", true, 40},
                      {"the back, the same picture", false, 40},
                      {"the front's photograph again", true, 40},
                      {"the back's again", false, 40},
                      {"a retake of the front", true, 200}};
  std::vector<std::string> keys;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.why);
    platform::UIImagePickerController::setLibraryImage(picture(row.shade));
    (row.front ? special->frontBodyBtn : special->backBodyBtn)->simulateTap();
    const std::size_t before = posts();
    photographRow(*special, [&] { special->upperFrontBodySectionBtn->simulateTap(); });
    ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return posts() == before + 1; }));
    awaitReply(*special);
    dismissAlert();
    EXPECT_EQ(lastSave()["description"], row.front ? "special_front_body" : "special_back_body");
    keys.push_back(requestsTo(partImageSavePath).back().headers.value("Idempotency-Key").value_or(""));
  }
  EXPECT_NE(keys[1], keys[0]) << "the sides are two places";
  EXPECT_EQ(keys[2], keys[0]) << "the front's photograph again after the back's";
  EXPECT_EQ(keys[3], keys[1]);
  EXPECT_NE(keys[4], keys[0]) << "a retake of the front";
}

TEST_F(PhotographTest, UploadsInFlightCountTowardTheLimitOfThree) {
  auto screen = openSelection(parts(R"("totalCount":2,)"));
  backEnd.reply("GET", partsPath, ScriptedReply(200, parts(R"("totalCount":3,)")));
  backEnd.reply("POST", partImageSavePath, ScriptedReply(200, saved).delayedBy(0.5));
  photographRow(*screen, 0);
  awaitRequests(2);
  screen->photoSubmitTableview->simulateTapRow({0, 1});
  EXPECT_EQ(alertTitle(), "Cannot upload more than 3 photos");
  dismissAlert();
  // The third confirmed photograph hands over by itself.
  awaitTopScreen("WaitingViewController");
  EXPECT_EQ(posts(), 1u);
}

TEST_F(PhotographTest, ASpecialAreaSaveStillOnItsWayCountsAfterItsScreenIsLeft) {
  auto screen = openSelection(parts(R"("totalCount":2,)"));
  auto special = openSpecialArea(*screen);
  ASSERT_TRUE(special);
  backEnd.reply("POST", partImageSavePath, ScriptedReply(200, saved).delayedBy(0.5));
  backEnd.reply("GET", partsPath, ScriptedReply(200, parts(R"("totalCount":3,)")));
  photographRow(*special, [&] { special->upperFrontBodySectionBtn->simulateTap(); });
  navigation->popViewController(false);
  settle();
  screen->photoSubmitTableview->simulateTapRow({0, 0});
  EXPECT_EQ(alertTitle(), "Cannot upload more than 3 photos");
  dismissAlert();
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return screen->totalCount == 3; }));
  settle();
  EXPECT_EQ(posts(), 1u) << "no fourth photograph was sent";
}

// A part saved twice is one part: the screen counts what the server holds, not the saves.
TEST_F(PhotographTest, APartSavedTwiceCountsOnce) {
  auto screen = openSelection(parts(""));
  backEnd.reply("POST", partImageSavePath, ScriptedReply(200, saved));
  backEnd.reply("GET", partsPath, ScriptedReply(200, parts(R"("totalCount":1,)")));
  for (const std::size_t sent : {3u, 5u}) {
    photographRow(*screen, 0);
    awaitRequests(sent);
    awaitReply(*screen);
  }
  EXPECT_EQ(screen->totalCount, 1);
  EXPECT_EQ(screen->takePhotsLbl->text(), "Please choose your second photo from the following choices:");
  EXPECT_EQ(topScreen(), "PhotoSubmission2ViewController");
}

// A confirmed save whose count cannot be read back says nothing untrue of the photograph, frees
// its place toward the limit, and the next step reads the count first: three held, nothing goes.
TEST_F(PhotographTest, ACountThatCannotBeReadBackIsReadBeforeTheNextStep) {
  auto screen = openSelection(parts(R"("totalCount":2,)"));
  backEnd.reply("POST", partImageSavePath, ScriptedReply(200, saved));
  backEnd.reply("GET", partsPath, ScriptedReply(500, R"({"error":{"code":500,"message":"Parts unavailable"}})"));
  photographRow(*screen, 0);
  awaitRequests(3);
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(testing_support::quietMoment), "(no alert)");
  EXPECT_EQ(screen->totalCount, 2);
  EXPECT_EQ(topScreen(), "PhotoSubmission2ViewController");
  backEnd.reply("GET", partsPath, ScriptedReply(200, parts(R"("totalCount":3,)")));
  screen->photoSubmitTableview->simulateTapRow({0, 1});
  EXPECT_EQ(alertTitle(), "Cannot upload more than 3 photos");
  dismissAlert();
  EXPECT_EQ(screen->totalCount, 3);
  EXPECT_EQ(posts(), 1u) << "no fourth photograph went";
  tap("#doneBtn");
  awaitTopScreen("WaitingViewController");
}

// A save the back end did not make, unconfirmed or refused with its reason, is told by its name in
// the back end's words on either screen, and leaves the count.
TEST_F(PhotographTest, AnUnconfirmedOrRefusedSaveIsToldInTheServersWordsAndLeavesTheCount) {
  const std::string refusal = "A screening photograph can only replace a photograph of the same body part.";
  struct Case {
    const char* why;
    ScriptedReply reply;
    std::string told;
  };
  const Case cases[] = {
      {"unconfirmed", ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":"Image too dark"}})"),
       "Image too dark"},
      {"refused", ScriptedReply(400, R"({"error":{"code":400,"message":")" + refusal + R"("}})"), refusal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto screen = openSelection(parts(""));
    backEnd.reply("POST", partImageSavePath, c.reply);
    photographRow(*screen, 0);
    EXPECT_EQ(alertTitle(), "Your photograph of 'Head and neck' was not saved.");
    EXPECT_EQ(alertMessage(), c.told);
    dismissAlert();
    EXPECT_EQ(screen->totalCount, 0);
    EXPECT_EQ(screen->doneBtn->currentTitle(), "NEXT");
    screen->doneBtn->simulateTap();
    EXPECT_EQ(alertTitle(), "Please select a body part to upload its image");
    dismissAlert();

    auto special = openSpecialArea(*screen);
    ASSERT_TRUE(special);
    photographRow(*special, [&] { special->upperFrontBodySectionBtn->simulateTap(); });
    EXPECT_THAT(alertTitle(), testing::HasSubstr("was not saved."));
    EXPECT_EQ(alertMessage(), c.told);
    dismissAlert();
    EXPECT_EQ(topScreen(), "SpecialAreaPhotoViewController") << "the participant may try again";
  }
}

TEST_F(PhotographTest, ThreeSavedEarlierHandOverAtOnceAndAFailedListIsTold) {
  openSelection(parts(R"("totalCount":3,)"));
  awaitTopScreen("WaitingViewController");

  auto screen = openSelection(R"({"error":{"code":500,"message":"Parts unavailable"}})");
  EXPECT_EQ(alertTitle(), "Parts unavailable");
  EXPECT_EQ(screen->photoSubmitTableview->numberOfRows(0), 0);
}

TEST_F(PhotographTest, ASpecialAreaIsSavedForTheSideShownAndReportedBeforeItsAlertCloses) {
  auto screen = openSelection(parts(R"("totalCount":1,)"));
  auto special = openSpecialArea(*screen);
  ASSERT_TRUE(special);
  EXPECT_FALSE(special->isFront);
  EXPECT_EQ(special->speacialAreaId, "16");
  EXPECT_TRUE(special->groinBodySectionBtn->isHidden());
  EXPECT_TRUE(special->upperBackBodySectionBtn->isHidden());

  backEnd.reply("POST", partImageSavePath, ScriptedReply(200, R"({"data":{"isSuccess":false,"responseMessage":""}})"));
  photographRow(*special, [&] { special->upperFrontBodySectionBtn->simulateTap(); });
  awaitRequests(2);
  EXPECT_NE(alertTitle(), "(no alert)") << "an unconfirmed save is told";
  dismissAlert();
  EXPECT_EQ(screen->totalCount, 1);

  special->frontBodyBtn->simulateTap();
  EXPECT_FALSE(special->groinBodySectionBtn->isHidden());
  backEnd.reply("POST", partImageSavePath, ScriptedReply(200, saved));
  backEnd.reply("GET", partsPath, ScriptedReply(200, parts(R"("totalCount":2,)")));
  photographRow(*special, [&] { special->groinBodySectionBtn->simulateTap(); });
  awaitRequests(4);
  EXPECT_EQ(alertTitle(), "Photo saved");
  EXPECT_EQ(lastSave()["description"], "special_front_body");
  EXPECT_EQ(lastSave()["id"], "16");
  EXPECT_TRUE(testing_support::waitOnMainLoop([&] { return screen->totalCount == 2; }))
      << "counted before the alert closes";
  EXPECT_TRUE(screen->isFront) << "the side shown at the save";
  EXPECT_EQ(screen->takePhotsLbl->text(), "Please choose your third photo from the following choices:");
  dismissAlert();
  EXPECT_EQ(topScreen(), "PhotoSubmission2ViewController");
}

}  // namespace
}  // namespace app
