// The adverse-event questionnaire screen over the real request road: steps served by the test
// back end, answers given as a participant gives them, and what each request carries.
#include "src/adverse_events/add_side_effect_view_controller.h"

#include <gmock/gmock.h>

#include "platform/media/camera_feed.h"
#include "platform/ui/controls/progress_view.h"
#include "src/adverse_events/photo_text.h"
#include "src/base/side_effect_handover.h"
#include "src/base/task_launch.h"
#include "tests/src/adverse_events/adverse_events_screen_test.h"

namespace app {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::ScriptedReply;

std::string step(const std::string& type, int index, const std::string& question, const std::string& choices,
                 const std::string& stored = "") {
  std::string data = R"({"data":{"adverseEventQuestions":{"questionType":")" + type + R"(","indexValue":)" +
                     std::to_string(index) + R"(,"description":")" + question + R"("},"totalQuestions":5,)" +
                     R"("adverseEventId":1207,"choices":)" + choices;
  if (!stored.empty()) data += R"(,"adverseEventAnswers":{"answerChoice":")" + stored + R"("})";
  return data + "}}";
}

class AddSideEffectViewControllerTest : public AdverseEventsScreenTest {
 protected:
  void serve(const std::string& body) { backEnd.reply("POST", kReportPath, ScriptedReply(200, body)); }

  std::shared_ptr<AddSideEffectViewController> open(
      const std::string& firstStep, const std::function<void(AddSideEffectViewController&)>& prepare = {}) {
    serve(firstStep);
    screen = pushScreen<AddSideEffectViewController>("AddSideEffectViewController", prepare);
    awaitReply(*screen);
    return screen;
  }
  // Serves `next`, taps Next and waits for the reply; answers the body that was sent.
  nlohmann::json next(const std::string& nextStep) {
    const std::size_t sent = bodiesSentTo(kReportPath).size();
    serve(nextStep);
    tap("#nextBtn");
    awaitBodies(kReportPath, sent + 1);
    awaitReply(*screen);
    return bodiesSentTo(kReportPath).back();
  }
  bool nextEnabled() const { return screen->nextBtn->isEnabled(); }

  std::shared_ptr<AddSideEffectViewController> screen;
};

TEST_F(AddSideEffectViewControllerTest, AReportFromTheFirstQuestionToTheEnd) {
  open(step("DICHOTOMOUS", 1, "Did you have a reaction?", R"([{"choice":"Yes"},{"choice":"No"}])", "No"),
       [](AddSideEffectViewController& questionnaire) {
         TaskLaunchValues values;
         values.taskID = "55";
         dynamic_cast<TaskLaunchTarget&>(questionnaire).prepareForTask(values);
       });
  const nlohmann::json opening = bodiesSentTo(kReportPath).front();
  EXPECT_EQ(opening, (nlohmann::json{{"answer", ""},
                                     {"answerDescription", ""},
                                     {"forward", "NONE"},
                                     {"image1", ""},
                                     {"image2", ""},
                                     {"studyId", "3"},
                                     {"taskId", "55"},
                                     {"update", "false"},
                                     {"adverseEventId", "0"}}));
  EXPECT_TRUE(showsText("1. Did you have a reaction?"));
  EXPECT_TRUE(showsText("Question 1 of 5"));
  EXPECT_TRUE(screen->previousBtn->isHidden());
  EXPECT_TRUE(nextEnabled()) << "the stored answer counts";

  tap("Yes");
  nlohmann::json sent = next(step("OPEN_ENDED", 2, "Describe it", R"([{"choice":"text"}])"));
  EXPECT_EQ(sent["forward"], "TRUE");
  EXPECT_EQ(sent["answer"], "Yes");
  EXPECT_EQ(sent["taskId"], "55");
  EXPECT_EQ(sent["adverseEventId"], "1207");
  std::vector<std::optional<std::string>> keys;
  for (const auto& request : backEnd.requests()) {
    if (request.path == "/api/" + std::string(kReportPath)) keys.push_back(request.headers.value("Idempotency-Key"));
  }
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], std::nullopt) << "the opening only reads where the report stands";
  EXPECT_TRUE(keys[1]) << "a step is keyed";
  EXPECT_TRUE(showsText("2. Describe it"));
  EXPECT_FALSE(screen->previousBtn->isHidden());
  EXPECT_FALSE(nextEnabled());

  ASSERT_TRUE(driver.type("#blankTextField", "Red patches"));
  EXPECT_TRUE(nextEnabled());
  sent = next(R"({"data":{"message":"Thank you for reporting"}})");
  EXPECT_EQ(sent["answer"], "Red patches");
  EXPECT_EQ(alertTitle(), "Adverse Event");
  EXPECT_EQ(alertMessage(), "Thank you for reporting");
  tapAlertButton("OK");
  EXPECT_EQ(topScreen(), "Root");
  EXPECT_FALSE(loggedLineContaining("Red patches")) << "answers are never logged";
}

TEST_F(AddSideEffectViewControllerTest, PreviousSendsBackwardAndShowsTheStoredAnswer) {
  open(step("MULTIPLE_CHOICE", 2, "How severe?", R"([{"choice":"Mild"},{"choice":"Severe"}])"));
  serve(step("RADIO", 1, "Where?", R"([{"choice":"Hands"},{"choice":"Face"}])", "Hands"));
  tap("#previousBtn");
  awaitReply(*screen);
  EXPECT_EQ(bodiesSentTo(kReportPath).back()["forward"], "FALSE");
  EXPECT_TRUE(showsText("Hands"));
  EXPECT_TRUE(nextEnabled());
  tap("Face");
  EXPECT_EQ(next(step("TEXT_SELECTION", 2, "Pick", R"([{"choice":"First"},{"choice":"Second"}])"))["answer"], "Face");
  tap("First");
  EXPECT_TRUE(nextEnabled()) << "the first choice of a text selection can be picked";
}

TEST_F(AddSideEffectViewControllerTest, CheckBoxesAndFillInsAnswerThroughTheSharedRows) {
  open(step("CHECKBOX", 2, "Which symptoms?", R"([{"choice":"Itch"},{"choice":"Rash"},{"choice":"Pain"}])"));
  EXPECT_FALSE(nextEnabled());
  tap("Pain");
  tap("Itch");
  EXPECT_TRUE(nextEnabled());
  EXPECT_EQ(next(step("Fill in the blank(OPEN_ENDED)", 3, "Where?", R"([{"choice":"blank"}])"))["answer"], "Itch,Pain");
  ASSERT_TRUE(driver.type("#blankTextField", "Elbows"));
  EXPECT_TRUE(nextEnabled());
  EXPECT_EQ(next(R"({"data":{}})")["answer"], "Elbows");
}

TEST_F(AddSideEffectViewControllerTest, ARefusedAnswerKeepsTheStep) {
  open(step("DICHOTOMOUS", 2, "Still itching?", R"([{"choice":"Yes"},{"choice":"No"}])", "Yes"));
  const std::pair<const char*, const char*> refusals[] = {
      {R"({"error":{"code":400,"message":"Answer not accepted"}})", "Answer not accepted"},
      {R"({"data":null})", "No Data found"},
      {R"({})", "No Data found"},
  };
  for (const auto& [body, title] : refusals) {
    serve(body);
    tap("#nextBtn");
    EXPECT_EQ(alertTitle(), title) << body;
    EXPECT_EQ(alertButton(), "Retry") << body;
    dismissAlert();
    EXPECT_EQ(topScreen(), "AddSideEffectViewController") << body;
    EXPECT_TRUE(showsText("2. Still itching?")) << body << ": the step stays for another try";
  }

  // A reply that does not decode is a failed request: the questionnaire closes.
  serve(R"({"data":{"adverseEventQuestions":{"questionType":"DICHOTOMOUS","id":"12"}}})");
  tap("#nextBtn");
  EXPECT_EQ(alertTitle(),
            "Request is taking longer than expected. Please try restarting the app or check your internet connection");
  dismissAlert();
  EXPECT_EQ(topScreen(), "Root");
}

// Before any question has come a refusal has nothing to keep: Retry asks for the first question
// again, and Back stays the way out.
TEST_F(AddSideEffectViewControllerTest, ARefusedFirstStepIsAskedAgainOnRetry) {
  serve(R"({"data":null})");
  screen = pushScreen<AddSideEffectViewController>("AddSideEffectViewController");
  awaitReply(*screen);
  EXPECT_EQ(alertButton(), "Retry");
  EXPECT_TRUE(screen->progressLabel->isHidden()) << "no \"Question 1 of 0\"";
  EXPECT_TRUE(screen->progressBar->isHidden());
  EXPECT_FALSE(screen->backBtn->isHidden());

  serve(step("DICHOTOMOUS", 1, "Did you have a reaction?", R"([{"choice":"Yes"},{"choice":"No"}])"));
  tapAlertButton("Retry");
  awaitBodies(kReportPath, 2);
  awaitReply(*screen);
  EXPECT_TRUE(showsText("1. Did you have a reaction?"));
  EXPECT_EQ(screen->progressLabel->text(), "Question 1 of 5");
  EXPECT_FALSE(screen->progressLabel->isHidden());
  const auto bodies = bodiesSentTo(kReportPath);
  EXPECT_EQ(bodies[1], bodies[0]) << "the same opening step";
  tap("#backBtn");
  EXPECT_EQ(topScreen(), "Root");
}

TEST_F(AddSideEffectViewControllerTest, ALostConnectionClosesTheQuestionnaire) {
  open(step("DICHOTOMOUS", 2, "Still itching?", R"([{"choice":"Yes"}])", "Yes"));
  serve("");
  backEnd.reply("POST", kReportPath, ScriptedReply(200, std::string(200, ' ')).droppedAfter(10));
  tap("#nextBtn");
  EXPECT_EQ(alertTitle(), "Please check network connection");
  dismissAlert();
  EXPECT_EQ(topScreen(), "Root");
}

TEST_F(AddSideEffectViewControllerTest, TwoPhotographsFromTheLibrary) {
  open(step("PHOTO", 14, "Upload Photo (optional)", R"([{"choice":"photo"}])"));
  EXPECT_EQ(screen->nextBtn->title(platform::UIControlStateNormal), "Submit");
  EXPECT_FALSE(nextEnabled());
  const std::size_t sent = bodiesSentTo(kReportPath).size();
  screen->goToNextQuestion();
  settle();
  EXPECT_EQ(bodiesSentTo(kReportPath).size(), sent) << "no photograph, no request";

  const auto library = platform::UIImage::withCGImage(platform::generatedCameraFrame(32, 24));
  platform::UIImagePickerController::setLibraryImage(library);
  tap("#selectPhotoBtn2");
  EXPECT_EQ(alertTitle(), "Select Option");
  tapAlertButton("Gallery");
  auto picker = std::dynamic_pointer_cast<platform::UIImagePickerController>(screen->presentedViewController());
  ASSERT_TRUE(picker);
  picker->simulatePickFromLibrary();
  settle();
  EXPECT_FALSE(screen->presentedViewController());
  EXPECT_TRUE(nextEnabled());
  EXPECT_EQ(screen->rules.photo(1), library);
  EXPECT_FALSE(screen->rules.photo(0));

  const nlohmann::json body = next(R"({"data":{}})");
  EXPECT_EQ(body["answer"], "yes");
  EXPECT_EQ(body["image1"], "");
  const std::string text = photoText(library);
  EXPECT_EQ(body["image2"], text);
  EXPECT_EQ(alertMessage(), "Saved successfully");
  EXPECT_FALSE(loggedLineContaining(text.substr(0, 24))) << "photographs are never logged";
}

TEST_F(AddSideEffectViewControllerTest, AHandedInPhotographIsSentFromSlotZero) {
  const auto photo = platform::UIImage::withCGImage(platform::generatedCameraFrame(32, 24));
  open(step("PHOTO", 14, "Upload Photo (optional)", R"([{"choice":"photo"}])"),
       [&photo](AddSideEffectViewController& questionnaire) {
         dynamic_cast<SideEffectPhotoTarget&>(questionnaire).prepareWithPhoto({true, "SEVMTE8=", photo});
       });
  EXPECT_EQ(bodiesSentTo(kReportPath).front()["skip"], "true");
  EXPECT_EQ(screen->rules.photo(0), photo);
  EXPECT_TRUE(nextEnabled());
  const nlohmann::json body = next(R"({"data":{}})");
  EXPECT_EQ(body["image1"], "SEVMTE8=");
  EXPECT_EQ(body["skip"], "true");
  EXPECT_EQ(body["answer"], "yes");
}

TEST_F(AddSideEffectViewControllerTest, AMedicineFromThePicker) {
  backEnd.reply("GET", "medicine/getAllMedicineContent", ScriptedReply(200, R"({"data":[
                    {"medicineId":42,"lastModifiedBy":"a","drugName":"Hydrocortisone","description":"d"},
                    {"medicineId":7,"lastModifiedBy":"a","drugName":"Cetirizine","description":"d"}]})"));
  open(step("SEARCH", 3, "Which medicine?", R"([{"choice":"search"}])"));
  tap("#searchTapTarget");
  ASSERT_EQ(topScreen(), "SearchMedViewController");
  awaitReply(*navigation->topViewController());
  tap("Hydrocortisone");
  ASSERT_EQ(topScreen(), "AddSideEffectViewController");
  EXPECT_EQ(bodiesSentTo(kReportPath).size(), 1u) << "coming back sends no opening request";
  EXPECT_EQ(screen->questionTableView->cellForRow({0, 1})
                ? std::dynamic_pointer_cast<SearchTableViewCell>(screen->questionTableView->cellForRow({0, 1}))
                      ->searchTextfield->text()
                : std::nullopt,
            "Hydrocortisone");
  EXPECT_EQ(next(R"({"data":{}})")["answer"], "42");
}

TEST_F(AddSideEffectViewControllerTest, AFrequencyWithItsUnit) {
  open(step("FREQUENCY", 4, "How often?", R"([{"choice":"frequency"}])"));
  ASSERT_TRUE(driver.type("#numTimesField", "2"));
  ASSERT_TRUE(driver.type("#otherTimesField", "3"));
  EXPECT_FALSE(nextEnabled()) << "no unit yet";
  EXPECT_EQ(alertTitle(), "Select frequency");
  tapAlertButton("week");
  EXPECT_TRUE(showsText("week"));
  EXPECT_TRUE(nextEnabled());
  EXPECT_EQ(next(R"({"data":{}})")["answer"], "2 times every 3 week");
}

TEST_F(AddSideEffectViewControllerTest, ADateFromTheBottomSheet) {
  open(step("DATE", 5, "When did it start?", R"([{"choice":"date"}])"));
  EXPECT_FALSE(nextEnabled());
  tap("#dateField");
  tap("Done");
  EXPECT_TRUE(nextEnabled());
  const std::string answer = next(R"({"data":{}})")["answer"];
  const auto chosen = std::stoll(answer);
  // Today, the picker's first date, sent as the day: its noon in UTC.
  EXPECT_EQ(chosen % 86'400'000, 43'200'000) << answer;
  EXPECT_NEAR(static_cast<double>(chosen) / 1000, platform::Date::now().timeIntervalSince1970(), 43'200 + 60);
}

}  // namespace
}  // namespace app
