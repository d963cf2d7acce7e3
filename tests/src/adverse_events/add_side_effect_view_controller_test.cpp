// The adverse-event questionnaire screen over the real request road: steps served by the test
// back end, answers given as a participant gives them, and what each request carries.
#include "src/adverse_events/add_side_effect_view_controller.h"

#include <gmock/gmock.h>

#include "platform/media/camera_feed.h"
#include "platform/ui/controls/progress_view.h"
#include "src/adverse_events/photo_text.h"
#include "src/base/side_effect_handover.h"
#include "src/base/task_launch.h"
#include "src/components/submit_in_doubt.h"
#include "tests/src/adverse_events/adverse_events_screen_test.h"

namespace app {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::ScriptedReply;

// Builds the reply that shows one question. `choices` is pasted in as raw JSON, while the type,
// question and stored answer go between quotes unescaped, so a quote inside them would break the
// body. The total is fixed at 5 questions and the report id at 1207. An empty `stored` leaves out
// adverseEventAnswers, as for a question not answered yet.
std::string step(const std::string& type, int index, const std::string& question, const std::string& choices,
                 const std::string& stored = "") {
  std::string data = R"({"data":{"adverseEventQuestions":{"questionType":")" + type + R"(","indexValue":)" +
                     std::to_string(index) + R"(,"description":")" + question + R"("},"totalQuestions":5,)" +
                     R"("adverseEventId":1207,"choices":)" + choices;
  if (!stored.empty()) data += R"(,"adverseEventAnswers":{"answerChoice":")" + stored + R"("})";
  // Closes data and the outer object, left open until here so that the stored answer lands inside
  // data.
  return data + "}}";
}

// Keeps the screen under test where next() and nextEnabled() can reach it. A test has to call
// open() first, or push the screen itself and assign it, as the tests of a failed opening do.
class AddSideEffectViewControllerTest : public AdverseEventsScreenTest {
 protected:
  // The opening read, the steps and the reads of a step in doubt all post to this one path. Where
  // a single tap causes two requests with different replies, the tests use replyInTurn instead.
  void serve(const std::string& body) { backEnd.reply("POST", kReportPath, ScriptedReply(200, body)); }

  // Pushes the screen and returns once its opening read is answered. `prepare` hands the screen
  // what it must know before that request goes out, such as a task id or a photograph.
  std::shared_ptr<AddSideEffectViewController> open(
      const std::string& firstStep, const std::function<void(AddSideEffectViewController&)>& prepare = {}) {
    serve(firstStep);
    screen = pushScreen<AddSideEffectViewController>("AddSideEffectViewController", prepare);
    awaitReply(*screen);
    return screen;
  }
  // Serves `next`, taps Next and waits for the reply; answers the body that was sent.
  nlohmann::json next(const std::string& nextStep) {
    // Counted before the tap, so that the wait is for one request more than there were and an
    // earlier one cannot satisfy it.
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

// Follows one report through: the opening read, a stored answer that is changed, a typed answer,
// and the reply that ends it and leads back to the root.
TEST_F(AddSideEffectViewControllerTest, AReportFromTheFirstQuestionToTheEnd) {
  open(step("DICHOTOMOUS", 1, "Did you have a reaction?", R"([{"choice":"Yes"},{"choice":"No"}])", "No"),
       [](AddSideEffectViewController& questionnaire) {
         TaskLaunchValues values;
         values.taskID = "55";
         // A cast to a reference throws if the screen is no TaskLaunchTarget, so the test stops
         // here instead of going on without a task.
         dynamic_cast<TaskLaunchTarget&>(questionnaire).prepareForTask(values);
       });
  const nlohmann::json opening = bodiesSentTo(kReportPath).front();
  // The opening asks without answering: forward is NONE and the answer is empty. The report id is
  // "0" until a reply brings one; the step sent further down carries 1207, taken from the first
  // reply. Flags and ids are strings too.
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

  // The stored answer was No, so the Yes in the body below shows that the tap replaces it.
  tap("Yes");
  nlohmann::json sent = next(step("OPEN_ENDED", 2, "Describe it", R"([{"choice":"text"}])"));
  EXPECT_EQ(sent["forward"], "TRUE");
  EXPECT_EQ(sent["answer"], "Yes");
  EXPECT_EQ(sent["taskId"], "55");
  EXPECT_EQ(sent["adverseEventId"], "1207");
  // The keys in the order the requests went, with nullopt where the header is absent: index 0 is
  // the opening, index 1 the first step.
  std::vector<std::optional<std::string>> keys;
  for (const auto& request : backEnd.requests()) {
    if (request.path == "/api/" + std::string(kReportPath)) keys.push_back(request.headers.value("Idempotency-Key"));
  }
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], std::nullopt) << "the opening only reads where the report stands";
  EXPECT_TRUE(keys[1]) << "a step is keyed";
  EXPECT_TRUE(showsText("2. Describe it"));
  EXPECT_FALSE(screen->previousBtn->isHidden());
  // Question 2 came without a stored answer, and the Yes given to question 1 must not count for
  // it.
  EXPECT_FALSE(nextEnabled());

  ASSERT_TRUE(driver.type("#blankTextField", "Red patches"));
  EXPECT_TRUE(nextEnabled());
  // A reply with a message and no question ends the report, and its message becomes the text of
  // the alert.
  sent = next(R"({"data":{"message":"Thank you for reporting"}})");
  EXPECT_EQ(sent["answer"], "Red patches");
  EXPECT_EQ(alertTitle(), "Adverse Event");
  EXPECT_EQ(alertMessage(), "Thank you for reporting");
  tapAlertButton("OK");
  EXPECT_EQ(topScreen(), "Root");
  EXPECT_FALSE(loggedLineContaining("Red patches")) << "answers are never logged";
}

// Starts on question 2 because question 1 hides the Previous button. The stored answer that comes
// with the earlier question turns Next on without a tap.
TEST_F(AddSideEffectViewControllerTest, PreviousSendsBackwardAndShowsTheStoredAnswer) {
  open(step("MULTIPLE_CHOICE", 2, "How severe?", R"([{"choice":"Mild"},{"choice":"Severe"}])"));
  serve(step("RADIO", 1, "Where?", R"([{"choice":"Hands"},{"choice":"Face"}])", "Hands"));
  tap("#previousBtn");
  awaitReply(*screen);
  EXPECT_EQ(bodiesSentTo(kReportPath).back()["forward"], "FALSE");
  EXPECT_TRUE(showsText("Hands"));
  EXPECT_TRUE(nextEnabled());
  tap("Face");
  // The answer sent is the new choice, not the stored Hands.
  EXPECT_EQ(next(step("TEXT_SELECTION", 2, "Pick", R"([{"choice":"First"},{"choice":"Second"}])"))["answer"], "Face");
  tap("First");
  EXPECT_TRUE(nextEnabled()) << "the first choice of a text selection can be picked";
}

// Both question types go through rows that other types use as well: the fill-in is typed into the
// same #blankTextField as an OPEN_ENDED question.
TEST_F(AddSideEffectViewControllerTest, CheckBoxesAndFillInsAnswerThroughTheSharedRows) {
  open(step("CHECKBOX", 2, "Which symptoms?", R"([{"choice":"Itch"},{"choice":"Rash"},{"choice":"Pain"}])"));
  EXPECT_FALSE(nextEnabled());
  // Tapped in the opposite order to the list on purpose: the answer is joined with commas in the
  // order of the choices, so Pain and then Itch goes as "Itch,Pain".
  tap("Pain");
  tap("Itch");
  EXPECT_TRUE(nextEnabled());
  EXPECT_EQ(next(step("Fill in the blank(OPEN_ENDED)", 3, "Where?", R"([{"choice":"blank"}])"))["answer"], "Itch,Pain");
  ASSERT_TRUE(driver.type("#blankTextField", "Elbows"));
  EXPECT_TRUE(nextEnabled());
  EXPECT_EQ(next(R"({"data":{}})")["answer"], "Elbows");
}

TEST_F(AddSideEffectViewControllerTest, ARefusedAnswerKeepsTheStep) {
  const std::string stillItching =
      step("DICHOTOMOUS", 2, "Still itching?", R"([{"choice":"Yes"},{"choice":"No"}])", "Yes");
  open(stillItching);
  struct Refusal {
    const char* body;
    const char* title;
    // After a reply with nothing in it the step may have been kept: where the report stands is
    // read first, and shows the same question.
    bool readFirst;
  };
  // The order of the rows matters, as readFirst depends on what the row before left behind. A
  // refusal with an error leaves nothing in doubt, so the second row sends its step at once. The
  // null data of the second row does leave the step in doubt, so the third row's tap reads first.
  const Refusal refusals[] = {
      {R"({"error":{"code":400,"message":"Answer not accepted"}})", "Answer not accepted", false},
      {R"({"data":null})", "No Data found", false},
      {R"({})", "No Data found", true},
  };
  for (const auto& [body, title, readFirst] : refusals) {
    if (readFirst) {
      // One tap takes both replies: the first answers the read with the same question, the second
      // answers the step that then goes.
      backEnd.replyInTurn("POST", kReportPath, {ScriptedReply(200, stillItching), ScriptedReply(200, body)});
    } else {
      serve(body);
    }
    tap("#nextBtn");
    EXPECT_EQ(alertTitle(), title) << body;
    EXPECT_EQ(alertButton(), "Retry") << body;
    dismissAlert();
    EXPECT_EQ(topScreen(), "AddSideEffectViewController") << body;
    EXPECT_TRUE(showsText("2. Still itching?")) << body << ": the step stays for another try";
  }
}

// A step whose reply was lost, or could not be read, may have been kept: the questionnaire stays
// on its question and says so, and before the step goes again it reads where the report stands.
TEST_F(AddSideEffectViewControllerTest, AStepInDoubtStaysAndIsReadBeforeItGoesAgain) {
  const std::string stillItching =
      step("DICHOTOMOUS", 2, "Still itching?", R"([{"choice":"Yes"},{"choice":"No"}])", "Yes");
  const std::string describeIt = step("OPEN_ENDED", 3, "Describe it", R"([{"choice":"text"}])");
  open(stillItching);
  // Gathers the steps anew at each call, leaving out the reads, which go with forward NONE. Body i
  // and key i belong to the same request, so the indexes used below count steps alone.
  const auto steps = [&] {
    std::vector<nlohmann::json> sent;
    std::vector<std::string> keys;
    for (const auto& request : backEnd.requests()) {
      if (request.path != "/api/" + std::string(kReportPath) || !request.json) continue;
      if ((*request.json)["forward"] == "NONE") continue;
      sent.push_back(*request.json);
      keys.push_back(request.headers.value("Idempotency-Key").value_or(""));
    }
    return std::pair{sent, keys};
  };
  const std::string inDoubt = "Your answer to 'Still itching?' may have been saved";
  // The second goes after a read that shows the report on the question still.
  const std::pair<std::vector<ScriptedReply>, const char*> lost[] = {
      {{ScriptedReply(200, std::string(200, ' ')).droppedAfter(10)}, "no reply"},
      {{ScriptedReply(200, stillItching),
        ScriptedReply(200, R"({"data":{"adverseEventQuestions":{"questionType":"DICHOTOMOUS","id":"12"}}})")},
       "a reply that does not decode"},
  };
  // One tap per round. In the first round nothing is in doubt and the step goes by itself; in the
  // second it is in doubt, so that round's list starts with a reply for the read. Two rounds
  // therefore make two steps, whatever was read between them.
  for (const auto& [replies, what] : lost) {
    backEnd.replyInTurn("POST", kReportPath, replies);
    tap("#nextBtn");
    EXPECT_EQ(alertTitle(), inDoubt) << what;
    EXPECT_EQ(alertMessage(), inDoubtMessage) << what;
    dismissAlert();
    EXPECT_EQ(topScreen(), "AddSideEffectViewController") << what;
    EXPECT_TRUE(showsText("2. Still itching?")) << what;
  }
  ASSERT_EQ(steps().first.size(), 2u);

  // The read fails too: nothing goes, and the step stays in doubt.
  backEnd.reply("POST", kReportPath, ScriptedReply(502, ""));
  tap("#nextBtn");
  EXPECT_EQ(alertTitle(), inDoubt);
  dismissAlert();
  EXPECT_EQ(steps().first.size(), 2u);

  // The report still stands on the question: the step goes as it was first sent, under its key.
  backEnd.replyInTurn("POST", kReportPath, {ScriptedReply(200, stillItching), ScriptedReply(200, describeIt)});
  tap("#nextBtn");
  awaitReply(*screen);
  const auto [sent, keys] = steps();
  ASSERT_EQ(sent.size(), 3u);
  // Index 2 is the third time this step goes. The same body under the same key lets the back end
  // recognise a repeat rather than take it for another answer.
  EXPECT_EQ(sent[2], sent[0]);
  EXPECT_EQ(keys[2], keys[0]);
  EXPECT_TRUE(showsText("3. Describe it"));

  // A step lost again that the back end holds: the read shows the report past it, and nothing is
  // sent again.
  ASSERT_TRUE(driver.type("#blankTextField", "Red patches"));
  backEnd.reply("POST", kReportPath, ScriptedReply(200, std::string(200, ' ')).droppedAfter(10));
  tap("#nextBtn");
  EXPECT_EQ(alertTitle(), "Your answer to 'Describe it' may have been saved");
  dismissAlert();
  // The step in doubt belongs to question 3 and the read answers with question 4, which shows that
  // the answer was kept; the screen moves on with the question the read brought.
  backEnd.reply("POST", kReportPath, ScriptedReply(200, step("DATE", 4, "Since when?", R"([{"choice":"date"}])")));
  tap("#nextBtn");
  awaitReply(*screen);
  EXPECT_TRUE(showsText("4. Since when?"));
  // Three steps for the question before and one for 'Describe it' make 4; the read just made is
  // not among them.
  EXPECT_EQ(steps().first.size(), 4u) << "held, the step is not sent again";
}

// The last step lost and the report handed in: the read shows it past its last question, and the
// report ends as its reply would have ended it.
TEST_F(AddSideEffectViewControllerTest, ALastStepInDoubtThatTheReportHoldsEndsIt) {
  // Written out by hand because step() cannot set isLastQuestion.
  const std::string lastQuestion = R"({"data":{"adverseEventQuestions":{"questionType":"DICHOTOMOUS","indexValue":5,)"
                                   R"("description":"Seen a doctor?"},"totalQuestions":5,"isLastQuestion":true,)"
                                   R"("adverseEventId":1207,"choices":[{"choice":"Yes"},{"choice":"No"}]}})";
  open(lastQuestion);
  tap("No");
  backEnd.reply("POST", kReportPath, ScriptedReply(200, std::string(200, ' ')).droppedAfter(10));
  tap("#nextBtn");
  EXPECT_EQ(alertTitle(), "Your answer to 'Seen a doctor?' may have been saved");
  dismissAlert();
  // There is no question after the fifth to show, so the read comes back with question 1 and its
  // stored answer. With the last step in doubt, this has to count as the report handed in and not
  // as a move back to the start.
  backEnd.reply("POST", kReportPath,
                ScriptedReply(200, step("OPEN_ENDED", 1, "What happened?", R"([{"choice":"text"}])", "Rash")));
  tap("#nextBtn");
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Adverse Event");
  // The read brings no message, so the alert has the same text as after a final reply without one.
  EXPECT_EQ(alertMessage(), "Saved successfully");
  tapAlertButton("OK");
  EXPECT_EQ(topScreen(), "Root");
}

// A step in doubt whose read fails stays in doubt, told so with OK like a lost step; changed
// since and then found held, its first answer stands, and the change is told unsent, never sent.
TEST_F(AddSideEffectViewControllerTest, AChangeSinceAStepInDoubtIsToldUnsentWhereTheReadFindsItHeld) {
  open(step("OPEN_ENDED", 3, "Describe it", R"([{"choice":"text"}])"));
  // Counts the answers that went out; reads go with forward NONE and are left out.
  const auto stepsSent = [&] {
    const auto bodies = bodiesSentTo(kReportPath);
    return std::count_if(bodies.begin(), bodies.end(), [](const nlohmann::json& body) { return body["forward"] != "NONE"; });
  };
  ASSERT_TRUE(driver.type("#blankTextField", "Red patches"));
  backEnd.reply("POST", kReportPath, ScriptedReply(200, std::string(200, ' ')).droppedAfter(10));
  tap("#nextBtn");
  const std::string inDoubt = "Your answer to 'Describe it' may have been saved";
  EXPECT_EQ(alertTitle(), inDoubt);
  dismissAlert();

  backEnd.reply("POST", kReportPath, ScriptedReply(502, ""));
  tap("#nextBtn");
  EXPECT_EQ(alertTitle(), inDoubt) << "the read failed: nothing sent";
  EXPECT_EQ(alertMessage(), inDoubtMessage);
  EXPECT_EQ(alertButton(), "OK");
  dismissAlert();

  // The text is changed after the first answer went. The read below answers with question 4, so
  // the back end already has "Red patches", and sending the longer text now would answer a
  // question the report has left.
  ASSERT_TRUE(driver.type("#blankTextField", "Red patches on both wrists"));
  backEnd.reply("POST", kReportPath, ScriptedReply(200, step("DATE", 4, "Since when?", R"([{"choice":"date"}])")));
  tap("#nextBtn");
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Your answer to 'Describe it' was saved as first given");
  EXPECT_EQ(alertMessage(), kStepChangeNotSent);
  dismissAlert();
  EXPECT_TRUE(showsText("4. Since when?"));
  EXPECT_EQ(stepsSent(), 1) << "only the first answer went";
}

// The photo question's step lost, then the photograph taken again: as the screen appears the read
// finds the report moved on, so the step was stored with the first photograph; the new one is told
// unsent, as before any step goes again, and nothing more is sent.
TEST_F(AddSideEffectViewControllerTest, APhotographTakenAgainAfterALostStepIsToldUnsentWhereTheReportMovedOn) {
  open(step("PHOTO", 4, "Upload Photo (optional)", R"([{"choice":"photo"}])"));
  // Picks a photograph for the first slot as a participant would. The width differs from call to
  // call, 32 and then 40, so that the second pick is a different picture and counts as a change.
  const auto pickFromTheLibrary = [&](int width) {
    platform::UIImagePickerController::setLibraryImage(
        platform::UIImage::withCGImage(platform::generatedCameraFrame(width, 24)));
    tap("#selectPhotoBtn1");
    tapAlertButton("Gallery");
    auto picker = std::dynamic_pointer_cast<platform::UIImagePickerController>(screen->presentedViewController());
    // A failed ASSERT leaves just this lambda; the test itself goes on after the call.
    ASSERT_TRUE(picker);
    picker->simulatePickFromLibrary();
    settle();
  };
  pickFromTheLibrary(32);
  backEnd.reply("POST", kReportPath, ScriptedReply(200, std::string(200, ' ')).droppedAfter(10));
  tap("#nextBtn");
  // The first body is the opening read and the second is the step whose reply is cut off.
  awaitBodies(kReportPath, 2);
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Your answer to 'Upload Photo (optional)' may have been saved");
  dismissAlert();

  // Has to be in place before the second pick: closing the picker makes the screen appear again,
  // and that alone starts the read, with no tap on Next.
  serve(step("DATE", 5, "Since when?", R"([{"choice":"date"}])"));
  pickFromTheLibrary(40);
  // The third body is that read.
  awaitBodies(kReportPath, 3);
  awaitReply(*screen);
  EXPECT_EQ(alertTitle(), "Your answer to 'Upload Photo (optional)' was saved as first given");
  EXPECT_EQ(alertMessage(), kStepChangeNotSent);
  dismissAlert();
  EXPECT_TRUE(showsText("5. Since when?"));
  const auto bodies = bodiesSentTo(kReportPath);
  EXPECT_EQ(bodies.back()["forward"], "NONE") << "the read, and no step after it";
  EXPECT_EQ(std::count_if(bodies.begin(), bodies.end(), [](const nlohmann::json& b) { return b["forward"] != "NONE"; }),
            1);
}

// A step still out as the screen comes back from under another is left to its own reply: no read
// goes under it to settle it first.
TEST_F(AddSideEffectViewControllerTest, AStepStillOutIsLeftToItsReplyWhenTheScreenAppearsAgain) {
  open(step("OPEN_ENDED", 3, "Describe it", R"([{"choice":"text"}])"));
  ASSERT_TRUE(driver.type("#blankTextField", "Red patches"));
  // Held back so that the screen can be covered and uncovered while the step is certainly still
  // waiting.
  backEnd.reply("POST", kReportPath,
                ScriptedReply(200, step("DATE", 4, "Since when?", R"([{"choice":"date"}])")).heldUntilReleased());
  tap("#nextBtn");
  awaitBodies(kReportPath, 2);
  auto cover = std::make_shared<platform::UIViewController>();
  // A full-screen cover takes the screen beneath out of view, so dismissing the cover makes it
  // appear again, which is the moment a step in doubt would be read.
  cover->modalPresentationStyle = platform::UIModalPresentationStyle::fullScreen;
  navigation->present(cover, false);
  settle();
  navigation->dismiss(false);
  settle();
  // Released only after the uncovering, so that a read started by the appearance would show up as
  // a third body below.
  backEnd.server.releaseHeldReplies();
  awaitReply(*screen);
  EXPECT_TRUE(showsText("4. Since when?"));
  const auto bodies = bodiesSentTo(kReportPath);
  ASSERT_EQ(bodies.size(), 2u) << "the opening read and the step, no read under it";
  EXPECT_EQ(bodies[1]["answer"], "Red patches");
}

// Before any question has come a refusal has nothing to keep: Retry asks for the first question
// again, and Back stays the way out.
TEST_F(AddSideEffectViewControllerTest, ARefusedFirstStepIsAskedAgainOnRetry) {
  // Pushed by hand rather than through open(), which would assign the screen only after a first
  // question was served.
  serve(R"({"data":null})");
  screen = pushScreen<AddSideEffectViewController>("AddSideEffectViewController");
  awaitReply(*screen);
  EXPECT_EQ(alertButtons(), (std::vector<std::string>{"OK", "Retry"}));
  EXPECT_TRUE(screen->progressLabel->isHidden()) << "no \"Question 1 of 0\"";
  EXPECT_TRUE(screen->progressBar->isHidden());
  EXPECT_FALSE(screen->backBtn->isHidden());

  // Set before Retry is tapped, as the tap sends the request at once.
  serve(step("DICHOTOMOUS", 1, "Did you have a reaction?", R"([{"choice":"Yes"},{"choice":"No"}])"));
  tapAlertButton("Retry");
  awaitBodies(kReportPath, 2);
  awaitReply(*screen);
  EXPECT_TRUE(showsText("1. Did you have a reaction?"));
  EXPECT_EQ(screen->progressLabel->text(), "Question 1 of 5");
  EXPECT_FALSE(screen->progressLabel->isHidden());
  const auto bodies = bodiesSentTo(kReportPath);
  // Nothing from the refused reply may leak into the second try, so the two bodies must be equal
  // in every field.
  EXPECT_EQ(bodies[1], bodies[0]) << "the same opening step";
  tap("#backBtn");
  EXPECT_EQ(topScreen(), "Root");
}

// Before any question has come, the opening read lost asks again on Retry: the report stays.
TEST_F(AddSideEffectViewControllerTest, ALostOpeningIsReadAgainOnRetry) {
  backEnd.reply("POST", kReportPath, ScriptedReply(200, std::string(200, ' ')).droppedAfter(10));
  screen = pushScreen<AddSideEffectViewController>("AddSideEffectViewController");
  awaitReply(*screen);
  // The opening gives no answer that might have been saved, so its loss is told as a network
  // problem and not with the "may have been saved" title of a lost step.
  EXPECT_EQ(alertTitle(), "Please check network connection");
  serve(step("OPEN_ENDED", 1, "What happened?", R"([{"choice":"text"}])"));
  tapAlertButton("Retry");
  awaitBodies(kReportPath, 2);
  awaitReply(*screen);
  EXPECT_TRUE(showsText("1. What happened?"));
  const auto bodies = bodiesSentTo(kReportPath);
  EXPECT_EQ(bodies[1], bodies[0]) << "the same opening read";
}

TEST_F(AddSideEffectViewControllerTest, TwoPhotographsFromTheLibrary) {
  open(step("PHOTO", 14, "Upload Photo (optional)", R"([{"choice":"photo"}])"));
  EXPECT_EQ(screen->nextBtn->title(platform::UIControlStateNormal), "Submit");
  // The question calls the photograph optional, yet Next stays off until a slot is filled.
  EXPECT_FALSE(nextEnabled());
  const std::size_t sent = bodiesSentTo(kReportPath).size();
  // Called directly because the disabled button would not pass a tap on: the method has to hold
  // back the request by itself.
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
  // The buttons count from 1 and the slots from 0, so #selectPhotoBtn2 fills slot 1. The empty
  // slot 0 is sent as an empty image1, and the picture goes as image2.
  EXPECT_EQ(screen->rules.photo(1), library);
  EXPECT_FALSE(screen->rules.photo(0));

  const nlohmann::json body = next(R"({"data":{}})");
  // The answer to a photo question is a plain "yes"; the pictures travel in fields of their own.
  EXPECT_EQ(body["answer"], "yes");
  EXPECT_EQ(body["image1"], "");
  const std::string text = photoText(library);
  EXPECT_EQ(body["image2"], text);
  EXPECT_EQ(alertMessage(), "Saved successfully");
  // Searches for the first 24 characters, so that a log line holding just the beginning of the
  // text is found too.
  EXPECT_FALSE(loggedLineContaining(text.substr(0, 24))) << "photographs are never logged";
}

// A photograph taken before the questionnaire opens is enough to answer the photo question: Next
// is on without any pick.
TEST_F(AddSideEffectViewControllerTest, AHandedInPhotographIsSentFromSlotZero) {
  const auto photo = platform::UIImage::withCGImage(platform::generatedCameraFrame(32, 24));
  open(step("PHOTO", 14, "Upload Photo (optional)", R"([{"choice":"photo"}])"),
       [&photo](AddSideEffectViewController& questionnaire) {
         // Each value shows up again below: the flag as skip in the opening and in the step, the
         // text unchanged as image1, and the picture in slot 0.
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

// The picker shows names but the report wants ids: Hydrocortisone stands in the search field, and
// its medicineId 42 is sent, as a string.
TEST_F(AddSideEffectViewControllerTest, AMedicineFromThePicker) {
  backEnd.reply("GET", "medicine/getAllMedicineContent", ScriptedReply(200, R"({"data":[
                    {"medicineId":42,"lastModifiedBy":"a","drugName":"Hydrocortisone","description":"d"},
                    {"medicineId":7,"lastModifiedBy":"a","drugName":"Cetirizine","description":"d"}]})"));
  open(step("SEARCH", 3, "Which medicine?", R"([{"choice":"search"}])"));
  tap("#searchTapTarget");
  ASSERT_EQ(topScreen(), "SearchMedViewController");
  // Waits on the picker, now the top screen, whose list of medicines has to arrive before a row
  // can be tapped.
  awaitReply(*navigation->topViewController());
  tap("Hydrocortisone");
  ASSERT_EQ(topScreen(), "AddSideEffectViewController");
  EXPECT_EQ(bodiesSentTo(kReportPath).size(), 1u) << "coming back sends no opening request";
  // The search field is in the second row of the section. A row that is not there gives nullopt,
  // so the comparison fails and the test goes on.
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
  // The two numbers alone do not make an answer. Once both are typed, the choice of unit comes up
  // without a further tap.
  EXPECT_FALSE(nextEnabled()) << "no unit yet";
  EXPECT_EQ(alertTitle(), "Select frequency");
  tapAlertButton("week");
  EXPECT_TRUE(showsText("week"));
  EXPECT_TRUE(nextEnabled());
  // The numbers and the unit are put into a fixed sentence, and the unit stays as chosen: 3 does
  // not turn week into weeks.
  EXPECT_EQ(next(R"({"data":{}})")["answer"], "2 times every 3 week");
}

TEST_F(AddSideEffectViewControllerTest, ADateFromTheBottomSheet) {
  open(step("DATE", 5, "When did it start?", R"([{"choice":"date"}])"));
  EXPECT_FALSE(nextEnabled());
  // Done is tapped without moving the picker, so the date it opens with is the one taken.
  tap("#dateField");
  tap("Done");
  EXPECT_TRUE(nextEnabled());
  // The date goes as a string of milliseconds since 1970, read back as a number for the checks
  // below.
  const std::string answer = next(R"({"data":{}})")["answer"];
  const auto chosen = std::stoll(answer);
  // Today, the picker's first date, sent as the day: its noon in UTC.
  EXPECT_EQ(chosen % 86'400'000, 43'200'000) << answer;
  // Compared in seconds. Noon is at most 12 hours, or 43,200 s, from any moment of the same UTC
  // day, and 60 s more allow for the time the test takes.
  EXPECT_NEAR(static_cast<double>(chosen) / 1000, platform::Date::now().timeIntervalSince1970(), 43'200 + 60);
}

}  // namespace
}  // namespace app
