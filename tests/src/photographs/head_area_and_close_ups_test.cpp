// The optional scalp close-ups and the head-area self-estimation that follows them.
#include <gmock/gmock.h>

#include "src/photographs/close_up_photographs_view_controller.h"
#include "platform/ui/storyboard.h"
#include "src/network/told_headers.h"
#include "src/photographs/head_area_est_view_controller.h"
#include "src/photographs/photograph_view_controller.h"
#include "tests/src/photographs/photographs_screen_test.h"

namespace app {
namespace photographs_test {
namespace {

using testing_support::ScriptedReply;

// Checks the two optional scalp questions and the handprint estimate that follows, through taps,
// alerts, stored session values and the requests the scripted back end received. A test scripts
// its replies, opens a screen, taps through it, waits for the reply and then reads the alert and
// the sent JSON. Answering both sides leads to the estimation screen. Several tests lose a reply
// on purpose and then script what the task holds, because that read decides whether a save is told
// as done, not done or in doubt, and whether it is sent again.
constexpr const char* kEstimationPath = "patientSelfEstimation/savePatientSelfEstimation";

class HeadAreaAndCloseUpsTest : public PhotographsScreenTest {
 protected:
  // Opens the estimation screen with the task's photographs already read, so an earlier estimate
  // reaches it through the given JSON. The default "{}" stands for a task with no estimate.
  std::shared_ptr<HeadAreaEstViewController> openEstimation(const std::string& stored = "{}") {
    return pushScreen<HeadAreaEstViewController>("Photograph", "HeadAreaEstViewController",
                                                 [&](HeadAreaEstViewController& screen) {
                                                   screen.res = photographModel(stored);
                                                   screen.selectedPhotoGraph = "section1";
                                                 });
  }
  std::shared_ptr<CloseUpPhotographsViewController> openCloseUps() {
    return pushScreen<CloseUpPhotographsViewController>(
        "Photograph", "CloseUpPhotographsViewController",
        [](CloseUpPhotographsViewController& screen) { screen.isOptPhotoScreen = true; });
  }
  // Returns "(none)" for a key that was never written, so a test can tell an absent value from a
  // recorded "NA" or "true".
  std::string stored(const char* key) {
    return platform::UserDefaults::standard().stringForKey(key).value_or("(none)");
  }
};

// The estimate ends the task's road at the hub it started from, without growing the stack.
TEST_F(HeadAreaAndCloseUpsTest, TheEarlierAnswerIsPreselectedAndSavingReturnsToTheHub) {
  backEnd.reply("POST", kEstimationPath,
                ScriptedReply(200, R"({"data": {"selfEstimationId": 215, "rangeMaxVal": "3"}})"));
  answerPhotographs("{}");
  platform::UserDefaults::standard().set(std::string("41"), SessionKey::photogrpahTaskId);
  auto screen = openEstimation(R"({"estimation": {"rangeMaxVal": "3", "selfEstimationId": "215"}})");
  auto hub = platform::UIStoryboard::named("Photograph")->instantiateViewController("PhotographViewController");
  // Places this very hub under the estimation screen. After OK the same object must be on top of a
  // stack of two; a newly pushed hub would fail both checks.
  navigation->setViewControllers({navigation->viewControllers().front(), hub, screen}, false);
  EXPECT_TRUE(screen->selection().showsMark(3));
  EXPECT_TRUE(screen->prevBtn->isHidden());
  // Each caption sits beside its circle, the short "None" as close as the longest.
  for (const auto& answer : screen->answerBtns) {
    answer->layoutIfNeeded();
    // The title's frame is measured inside its button, so the caption may start at most 4 points
    // from the button's left edge.
    EXPECT_LE(answer->titleLabel()->frame().minX(), 4) << answer->accessibilityIdentifier().value_or("");
  }
  // No answer is tapped first: the preselected 3 is enough for Next to send.
  tap("#nextBtn");
  awaitReply(*screen);
  const auto sent = *requestsTo(kEstimationPath).front().json;
  // The id 215 from the stored estimate goes back with the answer, so the request names the
  // estimate already held.
  EXPECT_EQ(sent, (nlohmann::json{{"estimationId", "215"}, {"rangeMaxVal", "3"}, {"studyId", "3"}}));
  EXPECT_EQ(alertTitle(), "Data saved successfully");
  // The stored value joins the task id set above to the outcome: task 41 gives "41_true".
  EXPECT_EQ(stored(SessionKey::selfEstimation), "41_true");
  EXPECT_EQ(stored(SessionKey::esiScore), "true");
  tapAlertButton("OK");
  EXPECT_EQ(navigation->topViewController(), hub);
  EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

// The estimate names the task its hub was opened for, handed on through the scalp questions.
TEST_F(HeadAreaAndCloseUpsTest, TheEstimateNamesTheTaskOfTheHubItWasGivenOn) {
  backEnd.reply("POST", kEstimationPath,
                ScriptedReply(200, R"({"data": {"selfEstimationId": 7, "rangeMaxVal": "4"}})"));
  // Builds one JSON object in which each of the five sections holds its four views, so that Submit
  // can lead on to the scalp questions.
  std::string everySection = "{";
  for (const auto& [section, views] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"fullBody", {"frontOfYourBody", "leftSideOfYourBody", "rightSideOfYourBody", "backOfYourBody"}},
           {"upperBody",
            {"frontOfYourUpperBody", "leftSideofYourUpperBody", "rightSideofYourUpperBody", "backOfUpperBody"}},
           {"lowerBody",
            {"frontOfYourLowerBody", "leftSideOfYourLowerBody", "rightSideOfYourLowerBody", "backOfYourLowerBody"}},
           {"headAndNeck",
            {"frontOfHeadAndNeck", "leftSideOfHeadAndNeck", "rightSideOfHeadAndNeck", "backOfHeadAndNeck"}},
           {"standardizedCloseUp", {"part1", "part2", "part3", "part4"}}}) {
    // The text starts as "{", of length 1, so the first section gets only an opening quote and
    // later ones get a comma before it. The closing brace is added after the loop.
    everySection += (everySection.size() > 1 ? ", \"" : "\"") + section + "\": " + storedSection(views);
  }
  answerPhotographs(everySection + "}");
  auto hub = pushScreen<PhotographViewController>("Photograph", "PhotographViewController",
                                                  [](PhotographViewController& screen) {
                                                    TaskLaunchValues values;
                                                    // Task 103 is given to the hub alone. The test never
                                                    // sets it on the later screens, so finding it in the
                                                    // estimate's header proves it was handed on.
                                                    values.taskID = "103";
                                                    screen.prepareForTask(values);
                                                  });
  awaitReply(*hub);
  tap("Submit");
  // One round for each side of the scalp; No on both leads to the estimation without any
  // photograph.
  for (int side = 0; side < 2; ++side) {
    tap("#noBtn");
    tap("#nextBtn");
  }
  auto estimation = std::dynamic_pointer_cast<HeadAreaEstViewController>(navigation->topViewController());
  // Stops the test here if another screen is on top, since the pointer is dereferenced below.
  ASSERT_TRUE(estimation);
  tap("#fourBtn");
  tap("#nextBtn");
  awaitReply(*estimation);
  const auto sent = requestsTo(kEstimationPath).front();
  // The task holds no estimate, so the id goes out empty.
  EXPECT_EQ(*sent.json, (nlohmann::json{{"estimationId", ""}, {"rangeMaxVal", "4"}, {"studyId", "3"}}));
  EXPECT_EQ(sent.headers.value(taskIdHeader), "103") << "the task, beside the body";
}

TEST_F(HeadAreaAndCloseUpsTest, AnAnswerIsNeededAndFailuresKeepIt) {
  // The connection drops after zero bytes of the reply, and the read scripted next fails too, so
  // the screen can't learn whether the estimate was saved.
  backEnd.reply("POST", kEstimationPath, ScriptedReply(200, R"({"status": "ok"})").droppedAfter(0));
  backEnd.reply("POST", "qir/surveyImage/getAllImages", ScriptedReply(500, ""));
  // The stored "10" gives no usable selection: Next at once still asks for one.
  auto screen = openEstimation(R"({"estimation": {"rangeMaxVal": "10"}})");
  tap("#nextBtn");
  EXPECT_EQ(alertTitle(), "Please select number of handprints.");
  dismissAlert();
  tap("#fiveBtn");
  tap("#fiveBtn");
  tap("#nextBtn");
  EXPECT_EQ(alertTitle(), "Please select number of handprints.") << "the second tap on 5 cleared it";
  dismissAlert();
  // 2, 5, then 2 again: 2 is marked alone, and 2 is what is sent.
  tap("#twoBtn");
  tap("#fiveBtn");
  tap("#twoBtn");
  EXPECT_TRUE(screen->selection().showsMark(2));
  EXPECT_FALSE(screen->selection().showsMark(5));
  // The buttons are indexed by count, so index 2 is the button for 2 handprints.
  EXPECT_TRUE(screen->answerBtns[2]->isSelected());
  EXPECT_FALSE(screen->answerBtns[5]->isSelected());
  tap("#nextBtn");
  awaitReply(*screen);
  // No reply, and no read of the task after it: the estimate may have been saved, never failed.
  EXPECT_EQ(alertTitle(), "Your estimate of the head and neck '2 handprints' may have been saved");
  EXPECT_EQ(requestsTo(kEstimationPath).front().json->at("rangeMaxVal"), "2");
  EXPECT_EQ(requestsTo(kEstimationPath).front().json->at("estimationId"), "");
  dismissAlert();
  // The next Next reads first; the read failing again, nothing is sent.
  tap("#nextBtn");
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Your estimate of the head and neck '2 handprints' may have been saved");
  // Still one request: while the read fails, Next must not risk saving the estimate twice.
  EXPECT_EQ(requestsTo(kEstimationPath).size(), 1u);
  dismissAlert();
  // The task holding no estimate, the very request goes again; a refusal with a reason is told in
  // the back end's words, not as a network fault.
  answerPhotographs("{}");
  backEnd.reply("POST", kEstimationPath,
                ScriptedReply(409, R"({"error": {"code": 409, "message": "That estimate belongs to another photograph task"}})"));
  tap("#nextBtn");
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "That estimate belongs to another photograph task");
  EXPECT_EQ(driver.alert()->buttons, std::vector<std::string>{"OK"});
  ASSERT_EQ(requestsTo(kEstimationPath).size(), 2u);
  // The resend must repeat the first body exactly, with the same count and the same empty id.
  EXPECT_EQ(*requestsTo(kEstimationPath)[1].json, *requestsTo(kEstimationPath)[0].json);
  dismissAlert();
  // A reply with neither a record nor an error still ends the wait, and what the task holds tells.
  backEnd.reply("POST", kEstimationPath, ScriptedReply(200, R"({"status": "ok"})"));
  tap("#nextBtn");
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Your estimate of the head and neck '2 handprints' was not saved.");
}

// An estimate whose reply never came is looked for in what its task holds, after the loss and
// before it goes again: held as sent it is saved, and nothing is sent again; a count chosen since
// corrects the estimate held; not held, the very request goes again under its key.
TEST_F(HeadAreaAndCloseUpsTest, AnEstimateInDoubtIsReadBeforeItGoesAgain) {
  // One way a lost estimate can turn out. Each case runs on a new screen, picks 4, loses the reply
  // to the first send and then follows what the reads find.
  struct Case {
    const char* why;
    // What the read straight after the loss finds; null means the task holds no estimate.
    const char* heldAfterTheLoss;
    // What the read at the second Next finds. Null means the first read settled the matter, so
    // there is no second Next.
    const char* heldAtNext;
    // The button wanted at the second Next, read only when heldAtNext is set.
    const char* chosenAtNext;
    // Estimates posted within this case: 1 when a read shows the 4 was saved, 2 when it must be
    // resent or corrected.
    std::size_t sends;
    const char* title;
  };
  // In the last case the task holds a 1 with id 30. That isn't the 4 that was sent, so it counts
  // as not held, and the 4 goes again with an empty id.
  const Case cases[] = {
      {"held, read after the loss", R"({"rangeMaxVal": "4", "selfEstimationId": "31"})", nullptr, nullptr, 1,
       "Data saved successfully"},
      {"held, read at the next Next", nullptr, R"({"rangeMaxVal": "4", "selfEstimationId": "31"})", "#fourBtn", 1,
       "Data saved successfully"},
      {"held, another count chosen since", nullptr, R"({"rangeMaxVal": "4", "selfEstimationId": "31"})", "#sevenBtn",
       2, "Data saved successfully"},
      {"not held", nullptr, R"({"rangeMaxVal": "1", "selfEstimationId": "30"})", "#fourBtn", 2,
       "Data saved successfully"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The first post of each case gets no reply at all, and a second one, if made, is answered
    // with a record.
    backEnd.replyInTurn("POST", kEstimationPath,
                        {ScriptedReply().closedWithoutReply(),
                         ScriptedReply(200, R"({"data": {"selfEstimationId": 31, "rangeMaxVal": "7"}})")});
    const auto held = [](const char* estimate) {
      return estimate ? std::string(R"({"estimation": )") + estimate + "}" : std::string("{}");
    };
    answerPhotographs(held(c.heldAfterTheLoss));
    // The request log runs on across the cases, so its length is noted here and only later entries
    // are counted for this case.
    const std::size_t before = requestsTo(kEstimationPath).size();
    auto screen = openEstimation();
    tap("#fourBtn");
    tap("#nextBtn");
    awaitReply(*screen);
    if (c.heldAtNext) {
      EXPECT_EQ(alertTitle(), "Your estimate of the head and neck '4 handprints' was not saved.");
      dismissAlert();
      answerPhotographs(held(c.heldAtNext));
      // The 4 is still selected from before, and tapping a selected answer clears it, so the
      // button is tapped only for a different count.
      if (std::string(c.chosenAtNext) != "#fourBtn") tap(c.chosenAtNext);
      tap("#nextBtn");
      awaitReply(*screen);
    }
    EXPECT_EQ(alertTitle(), c.title);
    const auto all = requestsTo(kEstimationPath);
    const std::vector<testing_support::ReceivedRequest> sent(all.begin() + static_cast<std::ptrdiff_t>(before),
                                                             all.end());
    // Must stop the test on a mismatch, because the second entry is read by index below.
    ASSERT_EQ(sent.size(), c.sends);
    if (c.sends == 2) {
      const bool corrected = std::string(c.chosenAtNext) != "#fourBtn";
      EXPECT_EQ(sent[1].json->at("rangeMaxVal"), corrected ? "7" : "4");
      EXPECT_EQ(sent[1].json->at("estimationId"), corrected ? "31" : "") << "the estimate the read found corrected";
      // An unchanged resend keeps its key, marking it as the same request. Correcting 4 to 7 is a
      // new request: it carries id 31 from the read and needs a different key.
      EXPECT_EQ(sent[1].headers.value("Idempotency-Key") == sent[0].headers.value("Idempotency-Key"), !corrected);
    }
    dismissAlert();
  }
}

TEST_F(HeadAreaAndCloseUpsTest, NoOnBothSidesRecordsNAAndOpensTheEstimation) {
  auto screen = openCloseUps();
  EXPECT_TRUE(showsText("Do you have eczema on the right side of your scalp?"));
  // Each answer's title sits just after its circle.
  screen->view()->layoutIfNeeded();
  for (const auto& [button, circle] : {std::pair{screen->yesBtn, screen->yesImg}, std::pair{screen->noBtn, screen->noImg}}) {
    button->layoutSubviews();
    // Title and circle are converted to the same null target, which puts their edges in one
    // coordinate space. The title must then start 0 to 16 points after the circle ends.
    const auto title = button->titleLabel()->convert(button->titleLabel()->bounds(), nullptr);
    const auto mark = circle->convert(circle->bounds(), nullptr);
    EXPECT_GE(title.minX(), mark.maxX()) << *button->currentTitle();
    EXPECT_LE(title.minX() - mark.maxX(), 16) << *button->currentTitle();
  }
  // With no option touched yet, Next is refused. That differs from a Yes tapped and then cleared,
  // which passes as No below.
  tap("#nextBtn");
  EXPECT_EQ(alertTitle(), "Please select an option to proceed");
  dismissAlert();
  tap("#yesBtn");
  tap("#yesBtn");  // cleared: the answer is now no
  tap("#nextBtn");
  EXPECT_EQ(stored(SessionKey::optionalRightSide), "NA");
  EXPECT_TRUE(showsText("Do you have eczema on the left side of your scalp?"));
  tap("#noBtn");
  tap("#nextBtn");
  EXPECT_EQ(stored(SessionKey::optionalLeftSide), "NA");
  EXPECT_EQ(topScreen(), "HeadAreaEstViewController");
  // Answering No must not post any photograph.
  EXPECT_TRUE(requestsTo("qir/surveyImage/save-survey-image").empty());
}

TEST_F(HeadAreaAndCloseUpsTest, YesOnBothSidesUploadsEachPhotograph) {
  answerSave(true);
  auto screen = openCloseUps();
  // Answers Yes and uploads one camera photograph for whichever side is being asked. The second
  // call works on the left side only because the first success moved the question on.
  auto takeScalpPhoto = [&] {
    tap("#yesBtn");
    tap("#nextBtn");
    tapAlertButton("Camera");
    useCameraPhoto(*screen);
    waitFor(0.5);
    awaitReply(*screen);
  };
  takeScalpPhoto();
  EXPECT_EQ(alertTitle(), "Optional Right side part photograph saved successfully");
  dismissAlert();
  EXPECT_EQ(stored(SessionKey::optionalRightSide), "true");
  takeScalpPhoto();
  EXPECT_EQ(alertTitle(), "Section 1 optional photographs saved successfully");
  EXPECT_EQ(stored(SessionKey::optionalLeftSide), "true");
  EXPECT_EQ(topScreen(), "CloseUpPhotographsViewController") << "the estimation opens only after OK";
  tapAlertButton("OK");
  EXPECT_EQ(topScreen(), "HeadAreaEstViewController");
  const auto saves = requestsTo("qir/surveyImage/save-survey-image");
  ASSERT_EQ(saves.size(), 2u);
  // The saves arrive in the order of the questions, the right side first and then the left.
  EXPECT_EQ(saves[0].json->at("description"), "optionalRightSideOfHead");
  EXPECT_EQ(saves[1].json->at("title"), "Optional Left side part");
  EXPECT_EQ(saves[1].json->at("id"), "");
}

TEST_F(HeadAreaAndCloseUpsTest, AFailedScalpUploadKeepsTheQuestion) {
  // The refusal comes with status 200, so the failure must be taken from isSuccess in the body,
  // and the message shown is the back end's own.
  backEnd.reply("POST", "qir/surveyImage/save-survey-image",
                ScriptedReply(200, R"({"data": {"isSuccess": false, "responseMessage": "Storage is full"}})"));
  auto screen = openCloseUps();
  tap("#yesBtn");
  tap("#nextBtn");
  tapAlertButton("Camera");
  useCameraPhoto(*screen);
  waitFor(0.5);
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Storage is full");
  dismissAlert();
  EXPECT_EQ(screen->rules().currentQues(), 1);
  // The question and its Yes both survive the failure, and nothing is recorded for the side.
  EXPECT_EQ(screen->rules().isProceed(), true);
  EXPECT_EQ(stored(SessionKey::optionalRightSide), "(none)");
}

// A scalp photograph whose reply was lost is read back: the side holding another picture than
// the one sent, or nothing, tells it not saved, and Retry reads again and sends it; a read that
// fails sends nothing and tells it may have been saved. The question stays either way.
TEST_F(HeadAreaAndCloseUpsTest, ALostScalpUploadIsToldSavedOnlyWithThePictureSent) {
  // These bytes differ from the photograph the test takes, so a stored record alone can't pass for
  // the picture sent.
  backEnd.reply("GET", "kestrin/surveyImages/getImage", ScriptedReply(200, "an earlier picture"));
  struct Case {
    const char* why;
    // The reply to the read of the task's images, which follows the lost upload.
    ScriptedReply stored;
    const char* title;
    // True when the alert is answered with Retry and one more upload must follow; false when OK
    // must send nothing.
    bool retrySends;
  };
  // Builds a task whose optional list holds one record, with the description naming the side it
  // belongs to.
  const auto optional = [](const std::string& side) {
    return ScriptedReply(200, R"({"data": {"optional": [{"description": ")" + side +
                                  R"(", "filename": ["s.jpg"], "imageUrl": "surveyImages"}]}})");
  };
  // The second case holds only a left side record, which must not count for the right side being
  // asked about.
  const Case cases[] = {
      {"the right side held by an earlier picture", optional("optionalRightSideOfHead"),
       "The photograph was not saved.", true},
      {"only the left side held", optional("optionalLeftSideOfHead"), "The photograph was not saved.", true},
      {"the read failing", ScriptedReply(500, ""),
       "Your photograph for 'Do you have eczema on the right side of your scalp?' may have been saved", false},
  };
  for (const Case& c : cases) {
    // This script stays in place for Retry as well, so the resent photograph loses its reply too
    // and the question remains open.
    backEnd.reply("POST", "qir/surveyImage/save-survey-image", ScriptedReply().closedWithoutReply());
    backEnd.reply("POST", "qir/surveyImage/getAllImages", c.stored);
    auto screen = openCloseUps();
    tap("#yesBtn");
    tap("#nextBtn");
    tapAlertButton("Camera");
    useCameraPhoto(*screen);
    waitFor(0.5);
    awaitReply(*screen);
    EXPECT_EQ(alertTitle(), c.title) << c.why;
    // Counted after the first upload, so the comparison below sees only what the tapped button
    // causes.
    const auto saves = requestsTo("qir/surveyImage/save-survey-image").size();
    tapAlertButton(c.retrySends ? "Retry" : "OK");
    awaitReply(*screen);
    EXPECT_EQ(requestsTo("qir/surveyImage/save-survey-image").size(), saves + (c.retrySends ? 1 : 0)) << c.why;
    // After Retry the second loss raises another alert, which has to be closed before the next
    // case opens its screen.
    if (c.retrySends) dismissAlert();
    EXPECT_EQ(screen->rules().currentQues(), 1) << c.why;
    EXPECT_EQ(stored(SessionKey::optionalRightSide), "(none)") << c.why;
  }
}

}  // namespace
}  // namespace photographs_test
}  // namespace app
