// The medical-history questionnaire driven as a participant would, against the test back end:
// the first step, answers of each kind, stored answers shown again, the end of the questionnaire
// and every way a step can fail.
#include "src/questionnaires/med_history_survey_view_controller.h"

#include <gmock/gmock.h>

#include "platform/net/reachability.h"
#include "platform/ui/packages/progress_hud.h"
#include "src/components/ques_table_view_cell.h"
#include "src/network/reply_texts.h"
#include "src/components/ques_image_table_view_cell.h"
#include "tests/src/questionnaires/questionnaire_screen_test.h"

namespace app {
namespace {

using HistoryScreen = MedHistorySurveyViewController;

// Expected as the alert title in two places: after a Submit whose reply came, and after a step
// that brings the message "MEDICAL HISTORY COMPLETE".
constexpr const char* kCompleted = "Participant Information Survey was successfully completed.";
constexpr const char* kCheckNetwork = "Please check network connection";
// Expected whenever a reply came but holds neither a step nor an error message: a null "data", a
// JSON array, or text that is not JSON.
constexpr const char* kTakingLonger =
    "Request is taking longer than expected. Please try restarting the app or check your internet connection";

// Tests script a reply, act on the screen through the driver, then compare the bodies that reached
// the back end. The order matters: a reply has to be in place before the tap that posts, because
// the post is answered with whatever is scripted at that moment.
class MedHistorySurveyTest : public QuestionnaireScreenTest {
 protected:
  // The reply is scripted before the screen opens, since opening already posts the first step.
  // Tests that press Next without scripting another reply count on this one answering again.
  std::shared_ptr<HistoryScreen> openOn(const ScriptedStep& step) {
    answer(kHistoryPath, step.json());
    return open<HistoryScreen>("MedicationHistory", "MedHistorySurveyViewController");
  }
  // The posted bodies in the order sent: front() is the step the opening posted and back() the
  // latest, so back() is read only after the tap under test has been awaited.
  std::vector<nlohmann::json> bodies() const { return stepBodies(kHistoryPath); }
  // A button without a current title gives an empty string, so a comparison fails plainly instead
  // of reading an empty optional.
  static std::string title(const platform::UIButton& button) { return button.currentTitle().value_or(""); }
};

TEST_F(MedHistorySurveyTest, TheFirstStepPostsNothingAndShowsTheQuestionItBrings) {
  ScriptedStep step;
  // The delay of one second holds the reply back while the assertions below read the screen as it
  // stands before any question has arrived.
  backEnd.reply("POST", kHistoryPath, testing_support::ScriptedReply(200, step.json()).delayedBy(1.0));
  auto screen = push<HistoryScreen>("MedicationHistory", "MedHistorySurveyViewController");
  EXPECT_EQ(screen->progressLbl->text(), "Question 1 of 0");
  EXPECT_FLOAT_EQ(screen->progressView->progress(), 0.1f);
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty()) << "the first step runs without the indicator";
  // The line counts by the question's position (2), not its id (12).
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return screen->progressLbl->text() == "Question 2 of 40"; }));
  settle();

  // "NONE" goes with a step that only asks for the current question; pressing Next sends "TRUE"
  // instead, as checked at the end of this test.
  EXPECT_EQ(bodies().front(),
            nlohmann::json(
                {{"answer", ""}, {"studyId", "3"}, {"answerDescription", ""}, {"forward", "NONE"}, {"quesID", ""}}));
  EXPECT_EQ(screen->titleLbl->text(), "Participant Information");
  // Position over total: question 2 of 40 fills 0.05 of the bar, less than the 0.1 it showed while
  // waiting.
  EXPECT_NEAR(screen->progressView->progress(), 2.0 / 40, 1e-6);
  EXPECT_FALSE(screen->previousBtn->isHidden());
  // Row 0 holds the question, which leaves two rows for the choices.
  EXPECT_EQ(screen->medSurveyTableView->numberOfRows(0), 3);
  EXPECT_FALSE(screen->nextBtn->isEnabled()) << "nothing chosen yet";

  // The same step is scripted again without the delay, so the reply to Next does not take another
  // second.
  backEnd.reply("POST", kHistoryPath, testing_support::ScriptedReply(200, step.json()));
  tap("Yes");
  EXPECT_TRUE(screen->nextBtn->isEnabled());
  tapAndAwait("Next");
  EXPECT_EQ(bodies().back()["answerDescription"], "Yes");
  // For this type the choice travels as its text alone; the check-box tests below expect ids in
  // "answer" as well.
  EXPECT_EQ(bodies().back()["answer"], "");
  EXPECT_EQ(bodies().back()["forward"], "TRUE");
}

// Each type shown again with its stored answer posts that answer when Next is pressed without
// a change; a frequency is posted as stored, not composed onto itself.
TEST_F(MedHistorySurveyTest, AStoredAnswerIsShownAndPostedAgainForEveryType) {
  // "shown" is a text that must be visible on the row. It differs from "description" where the row
  // splits or formats the stored answer, as with a unit or a date.
  struct Case {
    const char* type;
    std::vector<ScriptedChoice> choices;
    const char* answerChoice;
    const char* description;
    const char* shown;
  };
  // A stored date is in milliseconds: 1577664000000 is midnight UTC on 12/30/2019, the day the row
  // shows. The frequency has two blanks before "week", and they must come back unchanged. For the
  // check-box case the text to look for is the participant's own words for choice 7, not its label
  // "Other".
  const Case cases[] = {
      {"RADIO", {{1, "Yes"}, {2, "No"}}, "2", "No", "No"},
      {"CHECKBOX", {{3, "Asthma"}, {5, "None"}, {7, "Other", true}}, "3,7", "Asthma,Other", "Hay fever"},
      {"FREQUENCY", {{9, ""}}, "", "2 times every  week", "week"},
      {"WEIGHT_SELECTION", {{9, ""}}, "", "150 lbs", "lbs"},
      {"DURATION_SELECTION", {{9, ""}}, "", "3 months", "months"},
      {"HEIGHT_SELECTION", {{9, ""}}, "", "5 feet 7 inches", "inches"},
      {"DATE", {{9, ""}}, "", "1577664000000", "12/30/2019"},
      {"OPEN_ENDED", {{9, ""}}, "", "Main Street 1", "Main Street 1"},
  };
  for (const Case& c : cases) {
    ScriptedStep step;
    step.type = c.type;
    step.choices = c.choices;
    step.stored = {{"answerChoice", c.answerChoice}, {"answerDescription", c.description}};
    // Free text for an "other" choice is a JSON object packed in a string and keyed by choice id,
    // here 7. The reply names it "choiceDescription", while the post names it "choiceDescString".
    if (std::string(c.type) == "CHECKBOX") step.stored["choiceDescription"] = R"({"7":"Hay fever"})";
    auto screen = openOn(step);
    // A stored answer counts as an answer, so Next is open before anything is tapped.
    EXPECT_TRUE(screen->nextBtn->isEnabled()) << c.type;
    const auto texts = driver.visibleTexts();
    EXPECT_THAT(texts, testing::Contains(c.shown)) << c.type;

    tapAndAwait("Next");
    const nlohmann::json posted = bodies().back();
    EXPECT_EQ(posted["answer"], c.answerChoice) << c.type;
    EXPECT_EQ(posted["answerDescription"], c.description) << c.type;
    if (std::string(c.type) == "CHECKBOX") {
      EXPECT_EQ(posted["choiceDescString"], R"({"7":"Hay fever"})");
    }
  }
}

// A change to a check-box answer shown again keeps the stored "other" text of a choice still ticked.
TEST_F(MedHistorySurveyTest, AChangedCheckboxAnswerKeepsItsStoredOtherText) {
  ScriptedStep step;
  step.type = "CHECKBOX";
  step.choices = {{3, "Asthma"}, {5, "None"}, {7, "Other", true}};
  step.stored = {{"answerChoice", "3,7"}, {"answerDescription", "Asthma,Other"},
                 {"choiceDescription", R"({"7":"Hay fever"})"}};
  openOn(step);
  // Choice 3 comes back ticked, so this tap unticks it: "3,7" becomes "7" and "Asthma,Other"
  // becomes "Other". The text kept for 7 must survive the change.
  tap("Asthma");
  EXPECT_THAT(driver.visibleTexts(), testing::Contains("Hay fever"));
  tapAndAwait("Next");
  const nlohmann::json posted = bodies().back();
  EXPECT_EQ(posted["answer"], "7");
  EXPECT_EQ(posted["answerDescription"], "Other");
  EXPECT_EQ(posted["choiceDescString"], R"({"7":"Hay fever"})");
}

TEST_F(MedHistorySurveyTest, NextKeepsItsStateAndItsLookAcrossAVisitToTheBell) {
  // A question with a stored answer opens with Next enabled and one without opens with it
  // disabled, so both states are carried through the visit.
  for (const bool answered : {true, false}) {
    ScriptedStep step;
    step.type = "RADIO";
    step.choices = {{1, "Yes"}, {2, "No"}};
    if (answered) step.stored = {{"answerChoice", "2"}, {"answerDescription", "No"}};
    // The pointer openOn returns is a temporary that lives until the end of this full expression,
    // so the button reference is good for the length of the call and must not be kept beyond it.
    expectNextKeptAcrossTheBell(*openOn(step)->nextBtn, answered);
  }
}

TEST_F(MedHistorySurveyTest, TypedValuesKeepTheirFirstWordAndTheUnitPickerOffersItsFirstValue) {
  ScriptedStep step;
  step.type = "WEIGHT_SELECTION";
  step.choices = {{9, ""}};
  auto screen = openOn(step);
  EXPECT_THAT(driver.visibleTexts(), testing::Contains("Select Unit"));

  // Only "10" is kept from this text: the typed unit is dropped and the one from the picker takes
  // its place.
  type("#freeField", "10 mg");
  tap("#dropdownBtn");
  EXPECT_FALSE(screen->pickerView->isHidden());
  EXPECT_EQ(screen->unitPicker->numberOfRows(0), 2);
  // Done is tapped without turning the wheel, so the first of the two units, "lbs", is taken.
  // Value and unit are then joined by a single blank to "10 lbs".
  tap("#pickerDoneBtn");
  EXPECT_TRUE(screen->pickerView->isHidden());
  EXPECT_TRUE(screen->nextBtn->isEnabled());
  tapAndAwait("Next");
  EXPECT_EQ(bodies().back()["answerDescription"], "10 lbs") << "not \"10\" with two blanks";
}

TEST_F(MedHistorySurveyTest, AnOtherTextTicksItsChoiceAndTravelsWithTheAnswer) {
  ScriptedStep step;
  step.type = "CHECKBOX";
  step.choices = {{3, "Asthma"}, {5, "None"}, {7, "Other", true}};
  auto screen = openOn(step);
  // The ticks run as follows: 3 is ticked, then 5, then typing into the field of 7 adds 7 and
  // drops 5. Choice 3 stays ticked throughout, which leaves "3,7".
  tap("Asthma");
  tap("None");
  type("#blankTextField", "pollen");
  tapAndAwait("Next");
  const nlohmann::json posted = bodies().back();
  EXPECT_EQ(posted["answer"], "3,7") << "typing into Other ticked it and unticked None";
  EXPECT_EQ(posted["answerDescription"], "Asthma,Other");
  // The string is parsed before comparing, so the check depends on the id and its text and not on
  // how the JSON is spaced.
  EXPECT_EQ(nlohmann::json::parse(posted["choiceDescString"].get<std::string>()), nlohmann::json({{"7", "pollen"}}));
  EXPECT_FALSE(loggedLineContaining("pollen")) << "answers stay out of the log";
  EXPECT_FALSE(loggedLineContaining("Asthma"));
}

// The next question's row reuses the cell a count was typed into; the count stays with its own
// question and is not posted for the next one.
TEST_F(MedHistorySurveyTest, ATypedCountIsNotPostedForTheNextQuestion) {
  ScriptedStep cigarettes;
  cigarettes.type = "CIGAR_FREQUENCY";
  cigarettes.choices = {{9, ""}};
  auto screen = openOn(cigarettes);
  type("#numTimesField", "10");
  screen->view()->endEditing(true);
  // A copy of the first question with only its id and type changed; the choice stays the same.
  ScriptedStep drinks = cigarettes;
  drinks.id = 13;
  drinks.type = "DRINK_FREQUENCY";
  // Scripted once the first question is open, so it answers the coming Next and brings the drinks
  // question.
  answer(kHistoryPath, drinks.json());
  tapAndAwait("Next");
  // The latest post is still the one for the cigarettes, the question that was left; its count
  // goes out as typed, without a unit.
  EXPECT_EQ(bodies().back()["answerDescription"], "10");
  EXPECT_THAT(driver.visibleTexts(), testing::Contains("drinks/day"));

  answer(kHistoryPath, cigarettes.json());
  // Previous posts too, and it carries the answer of the question being left. A count left over in
  // the reused cell would show up here as "10".
  tapAndAwait("Previous");
  EXPECT_EQ(bodies().back()["answerDescription"], "") << "the drinks were not answered";
}

TEST_F(MedHistorySurveyTest, ATypedAnswerStaysInItsFieldWhenTheStepFails) {
  ScriptedStep address;
  address.type = "OPEN_ENDED";
  address.choices = {{9, ""}};
  auto screen = openOn(address);
  type("#blankTextField", "Main Street 1");
  screen->view()->endEditing(true);
  // Readable JSON that carries no step, so the screen has to treat the reply as a failure and stay
  // on the question.
  answer(kHistoryPath, R"({"data": null})");
  tapAndAwait("Next");
  EXPECT_EQ(alertTitle(), kTakingLonger);
  dismissAlert();
  auto field = driver.find<platform::UITextField>("#blankTextField");
  ASSERT_TRUE(field);
  EXPECT_EQ((*field)->text(), "Main Street 1") << "the participant still sees what will be posted";
  EXPECT_EQ(bodies().back()["answerDescription"], "Main Street 1");
}

// A value typed over a stored answer is what goes out; after a failed step the row shows it, not
// the stored answer it replaced.
TEST_F(MedHistorySurveyTest, AValueTypedOverAStoredAnswerIsShownAfterAFailedStep) {
  struct Case {
    const char* type;
    const char* stored;
    const char* field;
    const char* typed;
    const char* shown;
    const char* posted;
  };
  // Typing adds to the text already in the field. "150" followed by "160" reads "150160", "3" and
  // "0" give "30", and "5" and "1" give "51". The parts that were not touched, such as the unit or
  // "7 inches", are posted as stored.
  const Case cases[] = {
      {"WEIGHT_SELECTION", "150 lbs", "#freeField", "160", "150160", "150160 lbs"},
      {"DURATION_SELECTION", "3 months", "#freeField", "0", "30", "30 months"},
      {"FREQUENCY", "2 times every  week", "#numTimesField", "3", "23", "23 times every  week"},
      {"HEIGHT_SELECTION", "5 feet 7 inches", "#numTimesField", "1", "51", "51 feet 7 inches"},
  };
  for (const Case& c : cases) {
    // The cases run as participants 1 to 4. The number is the distance of c from the start of the
    // array, which works only because the loop takes c by reference; a copy would not lie inside
    // the array.
    asParticipant(&c - cases + 1);
    ScriptedStep step;
    step.type = c.type;
    step.choices = {{9, ""}};
    step.stored = {{"answerChoice", ""}, {"answerDescription", c.stored}};
    auto screen = openOn(step);
    type(c.field, c.typed);
    screen->view()->endEditing(true);
    answer(kHistoryPath, R"({"data": null})");
    // The post goes out with the typed value, then its reply fails, so the row checked below is
    // the one shown after the failure.
    tapAndAwait("Next");
    EXPECT_EQ(alertTitle(), kTakingLonger) << c.type;
    dismissAlert();
    EXPECT_EQ(bodies().back()["answerDescription"], c.posted) << c.type;
    auto field = driver.find<platform::UITextField>(c.field);
    ASSERT_TRUE(field) << c.type;
    EXPECT_EQ((*field)->text(), c.shown) << c.type;
  }
}

// The condition chosen at question 38 is named in question 39; question 33 carries a picture.
TEST_F(MedHistorySurveyTest, QuestionRowsOfParticularQuestions) {
  ScriptedStep disease;
  disease.id = 38;
  disease.type = "MULTIPLE_CHOICE";
  disease.question = "Which skin condition troubles you most?";
  disease.choices = {{81, "Eczema"}, {82, "Psoriasis"}, {83, "None"}, {84, "Other", true}};
  auto screen = openOn(disease);
  tap("Psoriasis");
  ScriptedStep followUp;
  followUp.id = 39;
  followUp.question = "Since when have you had it?";
  answer(kHistoryPath, followUp.json());
  tapAndAwait("Next");
  EXPECT_EQ(bodies().back()["answerDescription"], "Psoriasis");
  // Row 0 is the question row. The cast gives null for another kind of cell, and the assertion
  // after it stops the test before the label is read.
  auto row = std::dynamic_pointer_cast<QuesTableViewCell>(screen->medSurveyTableView->cellForRow({0, 0}));
  ASSERT_TRUE(row);
  // The answer to question 38 is added after two blanks and a line break, with one blank behind
  // it. The blanks are part of the expected text.
  EXPECT_EQ(row->questLbl.lock()->text(), "Since when have you had it?  \nPsoriasis ");

  ScriptedStep palm;
  palm.id = 33;
  palm.type = "CHECKBOX";
  palm.question = "How much of your skin is affected, in palms?";
  answer(kHistoryPath, palm.json());
  // Question 39 is answered first, because Next is what fetches question 33.
  tap("Yes");
  tapAndAwait("Next");
  // The kind of cell is the whole check here: a plain question cell would make the cast null.
  EXPECT_TRUE(std::dynamic_pointer_cast<QuesImageTableViewCell>(screen->medSurveyTableView->cellForRow({0, 0})));
}

TEST_F(MedHistorySurveyTest, AStoredOtherTextOfAMultipleChoiceQuestionIsShownAgain) {
  ScriptedStep step;
  step.type = "MULTIPLE_CHOICE";
  step.choices = {{81, "Eczema"}, {83, "None"}, {84, "Other", true}};
  // The stored id 84 selects the choice and the map gives its text under the same id. Both have to
  // go out again for the answer to be complete.
  step.stored = {{"answerChoice", "84"}, {"answerDescription", "Other"}, {"choiceDescription", R"({"84":"Rosacea"})"}};
  auto screen = openOn(step);
  auto field = driver.find<platform::UITextField>("#blankTextField");
  ASSERT_TRUE(field);
  EXPECT_EQ((*field)->text(), "Rosacea");
  EXPECT_EQ((*field)->textColor, platform::UIColor::white());
  EXPECT_TRUE(screen->nextBtn->isEnabled());
  tapAndAwait("Next");
  EXPECT_EQ(bodies().back()["answer"], "84");
  EXPECT_EQ(bodies().back()["choiceDescString"], R"({"84":"Rosacea"})");
}

TEST_F(MedHistorySurveyTest, TheScrollStripFollowsAQuestionTallerThanTheTable) {
  ScriptedStep step;
  step.type = "CHECKBOX";
  // A scripted step comes with choices of its own, so they are removed before the fourteen are
  // added.
  step.choices.clear();
  for (int id = 1; id <= 14; ++id) step.choices.push_back({id, "Condition " + std::to_string(id)});
  auto screen = openOn(step);
  const platform::CGFloat content = screen->medSurveyTableView->contentSize().height;
  // Guards the figures below: the strip's range is the content height less 800, which means
  // something only when the content is taller than that.
  ASSERT_GT(content, 800);
  screen->medSurveyTableView->setContentOffset({0, 120});
  settle();
  EXPECT_FALSE(screen->scrollSlider->isHidden());
  // The strip runs from the top to the furthest scroll offset; a content height of 1000, for
  // example, would give a range of 200. Its value is the offset itself, here 120.
  EXPECT_FLOAT_EQ(screen->scrollSlider->maximumValue(), static_cast<float>(content - 800));
  EXPECT_FLOAT_EQ(screen->scrollSlider->value(), 120);
}

TEST_F(MedHistorySurveyTest, TheProfileAnswersNameEmailPhoneAndDateOfBirth) {
  // Written as month, day, year, the form the screen can read; the next test stores another form
  // and gets no answer from it.
  platform::UserDefaults::standard().set(std::string("04/15/1990"), SessionKey::dateOfBirth);
  struct Case {
    const char* type;
    const char* question;
    const char* posted;
  };
  // Nothing is typed in these cases, so each posted value comes from the profile. The date goes
  // out as milliseconds: midnight UTC on 04/15/1990 is 640137600 seconds, posted with three more
  // zeros.
  const Case cases[] = {
      {"NAME", "Name", "Ada Lovelace"},
      {"EMAIL", "Email", "ada@example.org"},
      {"NUMBER_PAD", "Cell phone", "5551234"},
      {"DATE", "Date of Birth", "640137600000"},
  };
  for (const Case& c : cases) {
    ScriptedStep step;
    step.type = c.type;
    step.question = c.question;
    step.choices = {{9, ""}};
    auto screen = openOn(step);
    EXPECT_TRUE(screen->nextBtn->isEnabled()) << c.type;
    tapAndAwait("Next");
    EXPECT_EQ(bodies().back()["answerDescription"], c.posted) << c.type;
  }
  // The date is looked for in both of its forms, as stored and as posted.
  EXPECT_FALSE(loggedLineContaining("04/15/1990"));
  EXPECT_FALSE(loggedLineContaining("640137600000"));
}

TEST_F(MedHistorySurveyTest, ADateOfBirthThatDoesNotReadLeavesTheQuestionOpen) {
  // Year first and with dashes, so it does not match the month/day/year form and the question
  // opens unanswered.
  platform::UserDefaults::standard().set(std::string("1990-04-15"), SessionKey::dateOfBirth);
  ScriptedStep step;
  step.type = "DATE";
  step.question = "Date of Birth";
  step.choices = {{9, ""}};
  auto screen = openOn(step);
  EXPECT_FALSE(screen->nextBtn->isEnabled());
  // Row 1 is the answer row, directly below the question.
  auto cell = screen->medSurveyTableView->cellForRow({0, 1});
  ASSERT_TRUE(cell);
  EXPECT_TRUE(cell->isUserInteractionEnabled()) << "the participant picks the date";
  tap("#dateField");
  EXPECT_FALSE(screen->datePickerView->isHidden());
  EXPECT_EQ(screen->medicineDatePicker->maximumDate().has_value(), true);
  // The picker works in seconds and the post in milliseconds, so 640137600 picked here is expected
  // as 640137600000 below.
  screen->medicineDatePicker->simulatePick(platform::Date(640137600));
  tap("#dateDoneBtn");
  EXPECT_THAT(driver.visibleTexts(), testing::Contains("04/15/1990"));
  tapAndAwait("Next");
  EXPECT_EQ(bodies().back()["answerDescription"], "640137600000");
}

TEST_F(MedHistorySurveyTest, OnlyASubmitWhoseReplyCameEndsTheQuestionnaire) {
  ScriptedStep last;
  last.id = 40;
  last.last = true;
  auto screen = openOn(last);
  EXPECT_EQ(title(*screen->nextBtn), "Submit");
  tap("Yes");

  // From here the Submit fails with a reply that carries its own message, which is shown in place
  // of the general text.
  answer(kHistoryPath, R"({"error": {"code": 500, "message": "Server down"}})", 500);
  tapAndAwait("Submit");
  EXPECT_EQ(alertTitle(), "Server down") << "the back end's reason, not a network fault";
  EXPECT_EQ(alertButton(), "Retry");
  dismissAlert();
  EXPECT_EQ(topScreen(), "MedHistorySurveyViewController");

  ScriptedStep earlier;
  earlier.id = 39;
  answer(kHistoryPath, earlier.json());
  // Going back is an ordinary step after the failed Submit. Its reply must not be taken for the
  // Submit's and end the questionnaire.
  tapAndAwait("Previous");
  tap("Yes");
  EXPECT_EQ(topScreen(), "MedHistorySurveyViewController") << "a failed Submit announces nothing later";
  EXPECT_EQ(driver.currentAlert(), nullptr);
  EXPECT_EQ(bodies().back()["quesID"], "40") << "the post after a failure names the question";

  // Brings question 40 back so that Submit can be pressed a second time.
  answer(kHistoryPath, last.json());
  tapAndAwait("Next");
  tap("Yes");
  // The reply to Submit is an ordinary question, and the screen still leaves for home: a reply
  // having come is enough.
  answer(kHistoryPath, earlier.json());
  tapAndAwait("Submit");
  EXPECT_EQ(topScreen(), "HomeViewController");
  EXPECT_EQ(alertTitle(), kCompleted);
}

// A step whose reply was lost goes again only once a read (naming no question) shows the question
// it left: then it names its question as "quesID", under its key; the next question's step takes a
// new key. The read right after the lost reply is lost too: the answer may have been saved, and
// nothing is sent again until the participant sends it.
TEST_F(MedHistorySurveyTest, AStepInDoubtGoesAgainAfterAReadNamingItsQuestionUnderItsKey) {
  ScriptedStep first;
  first.id = 12;
  auto screen = openOn(first);
  tap("Yes");
  // This reply stands until another is scripted, so it also closes the read that follows the lost
  // step.
  backEnd.reply("POST", kHistoryPath, testing_support::ScriptedReply().closedWithoutReply());
  tapAndAwait("Next");
  EXPECT_THAT(alertTitle(), testing::HasSubstr("may have been saved"));
  dismissAlert();
  tap("No");

  ScriptedStep second;
  second.id = 13;
  second.index = 3;
  // Two replies for one tap: the read gets question 12 again, which shows that the step was not
  // taken, and the step that then goes out gets question 13.
  backEnd.replyInTurn("POST", kHistoryPath,
                      {testing_support::ScriptedReply(200, first.json()),
                       testing_support::ScriptedReply(200, second.json())});
  tapAndAwait("Next");
  // One tap leads to two requests here, so the test waits for the fifth before it touches question
  // 13.
  awaitRequests(5);
  tap("Yes");
  tapAndAwait("Next");

  const auto sent = backEnd.requests();
  // In order: 0 the opening, 1 the step whose reply was lost, 2 the read after it, 3 the read on
  // the second tap, 4 the step again, 5 the step for question 13.
  ASSERT_EQ(sent.size(), 6u) << "nothing sent twice by itself";
  // A missing header reads as an empty string, which is how the reads are shown to carry no key.
  const auto key = [&](std::size_t n) { return sent[n].headers.value("Idempotency-Key").value_or(""); };
  EXPECT_EQ(sent[1].json->at("quesID"), "");
  for (const std::size_t read : {2u, 3u}) {
    EXPECT_EQ(sent[read].json->at("forward"), "NONE") << "the read before the step goes again";
    EXPECT_EQ(sent[read].json->at("quesID"), "");
    EXPECT_EQ(key(read), "");
  }
  EXPECT_EQ(sent[4].json->at("quesID"), "12") << "the post after a failure names the question";
  // The answer changed from Yes to No in between, so the key belongs to the step on a question and
  // not to the content of the answer.
  EXPECT_EQ(key(4), key(1)) << "the same step, its answer changed";
  EXPECT_EQ(sent[5].json->at("quesID"), "");
  EXPECT_NE(key(5), key(1)) << "the next question's step";
  EXPECT_NE(key(0), key(1));
}

// A step refused as too late is told in the back end's words; the question the server holds is
// read (a step naming no question), and the next step goes under a new key.
TEST_F(MedHistorySurveyTest, AStepRefusedAsTooLateIsToldThenTheServersQuestionIsReadUnderANewKey) {
  ScriptedStep first;
  first.id = 12;
  auto screen = openOn(first);
  tap("Yes");
  ScriptedStep held;
  held.id = 14;
  // The first reply refuses the step, and the second answers the read that the screen sends by
  // itself afterwards.
  backEnd.replyInTurn("POST", kHistoryPath,
                      {testing_support::ScriptedReply(409, R"({"error":{"code":409,"message":"Changed since."}})"),
                       testing_support::ScriptedReply(200, held.json())});
  tapAndAwait("Next");
  // Waits for the opening, the refused step and the read, so that the question the server holds is
  // on screen before the next answer.
  awaitRequests(3);
  EXPECT_EQ(alertTitle(), "Changed since.");
  dismissAlert();
  tap("Yes");
  tapAndAwait("Next");

  const auto sent = backEnd.requests();
  ASSERT_EQ(sent.size(), 4u);
  const auto key = [&](std::size_t n) { return sent[n].headers.value("Idempotency-Key").value_or(""); };
  EXPECT_EQ(sent[2].json->at("forward"), "NONE") << "the state read after the refusal";
  EXPECT_EQ(sent[2].json->at("quesID"), "");
  EXPECT_NE(key(2), key(1));
  EXPECT_NE(key(3), key(1)) << "the next step is a new act";
}

TEST_F(MedHistorySurveyTest, AClosingMessageLeavesForTheHomeScreen) {
  struct Case {
    const char* message;
    bool confirmed;
  };
  // Both messages end the visit, but only the first also confirms completion with an alert.
  const Case cases[] = {{"MEDICAL HISTORY COMPLETE", true}, {"Come back tomorrow", false}};
  for (const Case& c : cases) {
    ScriptedStep step;
    openOn(step);
    tap("No");
    // Set after the screen has opened, so that the message arrives with the reply to Next and not
    // with the first question.
    step.message = c.message;
    answer(kHistoryPath, step.json());
    tapAndAwait("Next");
    EXPECT_EQ(topScreen(), "HomeViewController") << c.message;
    EXPECT_EQ(driver.currentAlert() != nullptr, c.confirmed) << c.message;
    if (c.confirmed) {
      EXPECT_EQ(alertTitle(), kCompleted);
    }
    // Also runs after the case without an alert, so it has to be harmless when there is nothing to
    // dismiss.
    dismissAlert();
  }
}

TEST_F(MedHistorySurveyTest, InformationIsShownAndTheQuestionnaireGoesOn) {
  ScriptedStep step;
  step.information = "Please answer for the last 12 months.";
  auto screen = openOn(step);
  EXPECT_EQ(alertTitle(), "Please answer for the last 12 months.");
  EXPECT_EQ(alertButton(), "OK");
  EXPECT_EQ(topScreen(), "MedHistorySurveyViewController");
}

TEST_F(MedHistorySurveyTest, WithoutATotalTheProgressBarStandsAtZero) {
  ScriptedStep step;
  // A total of 0 would make the bar's share 2 divided by 0; it is expected to stand at 0 while the
  // label still counts the position.
  step.total = 0;
  auto screen = openOn(step);
  EXPECT_EQ(screen->progressLbl->text(), "Question 2 of 0");
  EXPECT_EQ(screen->progressView->progress(), 0.0f);
}

// Every failure ends with the indicator gone and an alert, also a reply the decoder cannot read
// as a step at all; half a second later Next is disabled except on questions 1 and 7.
TEST_F(MedHistorySurveyTest, FailedStepsAreReportedAndNextWaitsForAChange) {
  struct Case {
    std::int64_t question;
    const char* reply;
    const char* title;
    bool nextStaysEnabled;
  };
  // The replies fail at different depths: an error with a message, an object without a step, an
  // array where an object is expected, and text that does not parse. Only the first has words of
  // its own to show.
  const Case cases[] = {
      {12, R"({"error": {"code": 1, "message": "x"}})", "x", false},
      {12, R"({"data": null})", kTakingLonger, false},
      {7, R"([1, 2])", kTakingLonger, true},
      {1, "not json", kTakingLonger, true},
  };
  for (const Case& c : cases) {
    asParticipant(&c - cases + 1);
    ScriptedStep step;
    step.id = c.question;
    auto screen = openOn(step);
    tap("Yes");
    answer(kHistoryPath, c.reply);
    tapAndAwait("Next");
    EXPECT_EQ(alertTitle(), c.title) << c.reply;
    EXPECT_EQ(alertButton(), "Retry");
    EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty()) << c.reply;
    dismissAlert();
    // The condition is never met, so the loop runs for its full 0.6 seconds, just past the half
    // second after which Next is disabled. A shorter wait would see the button too early.
    testing_support::waitOnMainLoop([] { return false; }, 0.6);
    EXPECT_EQ(screen->nextBtn->isEnabled(), c.nextStaysEnabled) << c.reply;
    EXPECT_EQ(screen->progressLbl->text(), "Question 2 of 40") << "the question's position, whatever its id";
  }
}

// The first step failed: nothing to count, Back offered; Retry asks for the first question as
// the opening did, and Back leaves while that is awaited.
TEST_F(MedHistorySurveyTest, AFailedFirstStepIsAskedAgainOnRetryAndBackLeaves) {
  registerDouble("Main", "HomeViewController");
  // This test scripts the reply itself instead of using openOn, which takes a readable step.
  answer(kHistoryPath, "not json");
  auto screen = open<HistoryScreen>("MedicationHistory", "MedHistorySurveyViewController");
  EXPECT_EQ(alertTitle(), kTakingLonger);
  EXPECT_EQ(alertButtons(), (std::vector<std::string>{"OK", "Retry"}));
  EXPECT_TRUE(screen->progressLbl->isHidden()) << "no \"Question 1 of 0\"";
  EXPECT_TRUE(screen->previousBtn->isHidden()) << "nothing to step back to";
  EXPECT_FALSE(screen->backBtnOutlt->isHidden());

  // Two seconds leave time to tap Back while the retried step is still unanswered.
  backEnd.reply("POST", kHistoryPath, testing_support::ScriptedReply(200, ScriptedStep().json()).delayedBy(2.0));
  tapAlertButton("Retry");
  tap("#backBtn");
  EXPECT_EQ(topScreen(), "HomeViewController");
  // The late reply has to be handled before the screen is checked again; otherwise the check would
  // pass without having seen its effect.
  EXPECT_TRUE(testing_support::awaitRepliesHandled());
  EXPECT_EQ(topScreen(), "HomeViewController") << "the late reply brings nothing back";
  ASSERT_EQ(bodies().size(), 2u);
  // The bodies are compared as a whole, so a retry that differed from the opening in one field
  // would fail here.
  EXPECT_EQ(bodies()[1], bodies()[0]) << "the same first step, naming no question";

  answer(kHistoryPath, ScriptedStep().json());
  auto again = open<HistoryScreen>("MedicationHistory", "MedHistorySurveyViewController");
  EXPECT_EQ(again->progressLbl->text(), "Question 2 of 40");
  EXPECT_FALSE(again->progressLbl->isHidden());
  EXPECT_FALSE(again->backBtnOutlt->isHidden()) << "a question is on screen, and Back still leaves";
}

TEST_F(MedHistorySurveyTest, WithoutStudyOrNetworkNothingIsPostedAndTheParticipantIsTold) {
  ScriptedStep step;
  auto screen = openOn(step);
  tap("Yes");
  // A plain tap is used from here on, because no request is expected and there would be no reply
  // to await.
  platform::Reachability::shared().setReachable(false);
  tap("Next");
  EXPECT_EQ(alertTitle(), "Please check network connection.");
  EXPECT_EQ(alertButton(), "OK");
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());
  dismissAlert();

  // The network is restored before the study is removed, so that the missing study is the only
  // reason left for holding the step back.
  platform::Reachability::shared().setReachable(true);
  platform::UserDefaults::standard().removeObject(SessionKey::studySelected);
  tap("Next");
  EXPECT_EQ(alertTitle(), reply_texts::noStudySelected);
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());
  dismissAlert();
  // Counted after both refusals, so a post sent by either tap would show.
  EXPECT_EQ(bodies().size(), 1u) << "only the first step was posted";
}

}  // namespace
}  // namespace app
