// The medication questionnaire driven as a participant would, against the test back end: the
// three roads it posts on, the medicine search, the value and unit row, stored answers, the end
// of the questionnaire and its failures.
#include "src/questionnaires/medication_survey_view_controller.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "platform/ui/packages/progress_hud.h"
#include "platform/ui/rendering/snapshot.h"
#include "src/network/reply_texts.h"
#include "tests/src/questionnaires/questionnaire_screen_test.h"
#include "tests/support/snapshot_folder.h"

namespace app {
namespace {

using MedicationScreen = MedicationSurveyViewController;
using testing::Contains;
using testing_support::ScriptedReply;

constexpr const char* kCataloguePath = "medicine/getAllMedicineContent";
constexpr const char* kCatalogue = R"({"data":[
    {"medicineId":42,"lastModifiedBy":"a","drugName":"Hydrocortisone","description":"d"},
    {"medicineId":7,"lastModifiedBy":"a","drugName":"Cetirizine","description":"d"}]})";

ScriptedStep medicationStep(const std::string& type, std::vector<ScriptedChoice> choices) {
  ScriptedStep step;
  step.id = 301;
  step.type = type;
  step.question = "Which medicine do you use?";
  step.choices = std::move(choices);
  step.index = 2;
  step.total = 6;
  return step;
}

TaskLaunchValues taskValues(const std::string& taskID, bool flare) {
  TaskLaunchValues values;
  values.taskID = taskID;
  values.isFlare = flare;
  return values;
}

std::string withIdentifiers(const ScriptedStep& step) {
  nlohmann::json reply = nlohmann::json::parse(step.json(true));
  reply["data"]["medicationId"] = 2210;
  reply["data"]["taskId"] = 66143;
  reply["data"]["supplementId"] = 0;
  return reply.dump();
}

class MedicationSurveyTest : public QuestionnaireScreenTest {
 protected:
  std::shared_ptr<MedicationScreen> openForTask(const ScriptedStep& step, bool flare = false) {
    answer(flare ? kFlareMedicationPath : kMedicationPath, step.json(true));
    return open<MedicationScreen>("Medications", "MedicationSurveyViewController",
                        [flare](MedicationScreen& screen) { screen.prepareForTask(taskValues("66143", flare)); });
  }
  std::vector<nlohmann::json> bodies() const { return stepBodies(kMedicationPath); }
};

TEST_F(MedicationSurveyTest, EachOpenerPostsOnItsRoadAndTheRepliesIdentifiersTravelOn) {
  const ScriptedStep step = medicationStep("DICHOTOMOUS", {{611, "Yes"}, {612, "No"}});
  answer(kMedicationPath, withIdentifiers(step));
  auto task = open<MedicationScreen>("Medications", "MedicationSurveyViewController",
                           [](MedicationScreen& screen) { screen.prepareForTask(taskValues("66143", false)); });
  EXPECT_EQ(bodies().front(), nlohmann::json({{"studyId", "3"},
                                              {"answer", ""},
                                              {"answerDescription", ""},
                                              {"medicationId", "0"},
                                              {"supplementId", ""},
                                              {"forward", "NONE"},
                                              {"taskId", "66143"}}));
  EXPECT_EQ(task->progressLbl->text(), "Question 2 of 6");
  tap("No");
  tapAndAwait("Next");
  EXPECT_EQ(bodies().back()["answer"], "612");
  EXPECT_EQ(bodies().back()["answerDescription"], "No");
  EXPECT_EQ(bodies().back()["medicationId"], "2210");
  EXPECT_EQ(bodies().back()["supplementId"], "0");

  answer(kFlareMedicationPath, step.json(true));
  open<MedicationScreen>("Medications", "MedicationSurveyViewController",
               [](MedicationScreen& screen) { screen.prepareForTask(taskValues("9", true)); });
  ASSERT_EQ(stepBodies(kFlareMedicationPath).size(), 1u);
  EXPECT_EQ(stepBodies(kFlareMedicationPath).front()["taskId"], "9");

  answer(kNewMedicationPath, step.json(true));
  open<MedicationScreen>("Medications", "MedicationSurveyViewController", [](MedicationScreen& screen) {
    screen.receiveMedicationSurveyInputs(MedicationSurveyInputs{"0", true, "Prescription", "4"});
  });
  ASSERT_EQ(stepBodies(kNewMedicationPath).size(), 1u);
  EXPECT_EQ(stepBodies(kNewMedicationPath).front()["questionCondition"], "Prescription");
  EXPECT_EQ(stepBodies(kNewMedicationPath).front()["taskId"], "0");
}

TEST_F(MedicationSurveyTest, AMedicineIsPickedFromTheSearchOrAddedByName) {
  backEnd.reply("GET", kCataloguePath, ScriptedReply(200, kCatalogue));
  const ScriptedStep step = medicationStep("SEARCH", {{1, ""}});
  auto screen = openForTask(step);
  EXPECT_FALSE(screen->nextBtn->isEnabled());

  tap("#searchTapTarget");
  EXPECT_EQ(topScreen(), "SearchMedViewController");
  awaitRequests(2);
  tap("Cetirizine");
  EXPECT_EQ(topScreen(), "MedicationSurveyViewController");
  EXPECT_THAT(driver.visibleTexts(), Contains("Cetirizine"));
  EXPECT_TRUE(screen->nextBtn->isEnabled());
  tapAndAwait("Next");
  EXPECT_EQ(bodies().back()["answer"], "7");
  EXPECT_EQ(bodies().back()["answerDescription"], "Cetirizine");

  tap("#searchTapTarget");
  awaitRequests(bodies().size() + 2);
  type("#searchTextfield", "Grandma's balm");
  tap("#nextBtnOutlt");
  tapAndAwait("Next");
  EXPECT_EQ(bodies().back()["answer"], "userAddedMedicine");
  EXPECT_EQ(bodies().back()["answerDescription"], "Grandma's balm");
}

// One tap on an option answers the question even while a value is still being typed: the value
// is taken before the tap, so the redraw cannot undo it.
TEST_F(MedicationSurveyTest, AnOptionTappedWhileAValueIsTypedAnswersAtOnce) {
  auto screen = openForTask(medicationStep("TEXT_SELECTION", {{1, "Amount"}, {2, "I am not sure"}}));
  type("#freeField", "10");
  tap("I am not sure");
  EXPECT_TRUE(screen->nextBtn->isEnabled());
  tapAndAwait("Next");
  EXPECT_EQ(bodies().back()["answer"], "2");
  EXPECT_EQ(bodies().back()["answerDescription"], "I am not sure");
}

// The choice made last is the answer: an option tapped after a value and its unit empties the
// value row and goes out alone; a value and unit given after an option take its place.
TEST_F(MedicationSurveyTest, TheLastOfAValueWithUnitAndAnOptionIsTheAnswer) {
  auto screen = openForTask(medicationStep("TEXT_SELECTION", {{1, "Amount"}, {2, "I am not sure"}}));
  type("#freeField", "10");
  tap("#dropdownBtn");
  tap("#pickerDoneBtn");
  EXPECT_THAT(driver.visibleTexts(), testing::Not(Contains("Select Unit")));
  tap("I am not sure");
  EXPECT_THAT(driver.visibleTexts(), Contains("Select Unit"));
  auto field = driver.find<platform::UITextField>("#freeField");
  ASSERT_TRUE(field);
  EXPECT_EQ((*field)->text(), "");
  tapAndAwait("Next");
  EXPECT_EQ(bodies().back()["answer"], "2");
  EXPECT_EQ(bodies().back()["answerDescription"], "I am not sure");

  screen = openForTask(medicationStep("TEXT_SELECTION", {{1, "Amount"}, {2, "I am not sure"}}));
  tap("I am not sure");
  type("#freeField", "25");
  tap("#dropdownBtn");
  screen->unitPicker->simulateSelectRow(1, 0);
  tap("#pickerDoneBtn");
  tapAndAwait("Next");
  EXPECT_EQ(bodies().back()["answer"], "25 milligram(mg)");
  EXPECT_EQ(bodies().back()["answerDescription"], "25 milligram(mg)");
}

// The value row stands for its choice, whose words name the empty field, before a value is typed
// and after an option emptied it.
TEST_F(MedicationSurveyTest, TheEmptyValueFieldIsNamedByItsChoice) {
  openForTask(medicationStep("TEXT_SELECTION", {{1, "Amount"}, {2, "I am not sure"}}));
  const auto placeholder = [&] {
    auto field = driver.find<platform::UITextField>("#freeField");
    return field ? (*field)->placeholder().value_or("") : "no field";
  };
  EXPECT_EQ(placeholder(), "Amount");
  type("#freeField", "10");
  tap("I am not sure");
  EXPECT_EQ(placeholder(), "Amount");
  EXPECT_TRUE(platform::renderSnapshot(*driver.visibleController()->view(),
                                       testing_support::snapshotPath(dataFolder(), "questionnaires-amount-not-sure")));
}

TEST_F(MedicationSurveyTest, AValueKeepsItsFirstWordAndAnOptionReplacesIt) {
  auto screen = openForTask(medicationStep("TEXT_SELECTION", {{1, "A"}, {2, "B"}, {3, "C"}}));
  EXPECT_EQ(screen->medSurveyTableView->numberOfRows(0), 4);
  EXPECT_THAT(driver.visibleTexts(), Contains("Select Unit"));
  // Option 0 gives way to the value row: its words only name the empty field.
  const auto texts = driver.visibleTexts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "A"), 1);

  type("#freeField", "10 mg");
  tap("#dropdownBtn");
  ASSERT_FALSE(screen->pickerView->isHidden());
  EXPECT_EQ(screen->unitPicker->numberOfRows(0), 5);
  screen->unitPicker->simulateSelectRow(1, 0);
  tap("#pickerDoneBtn");
  EXPECT_TRUE(screen->nextBtn->isEnabled());
  tapAndAwait("Next");
  EXPECT_EQ(bodies().back()["answer"], "10 milligram(mg)") << "not \"10\" with two blanks";

  tap("B");
  tapAndAwait("Next");
  EXPECT_EQ(bodies().back()["answer"], "2");
  EXPECT_EQ(bodies().back()["answerDescription"], "B");
}

TEST_F(MedicationSurveyTest, StoredAnswersAreShownAndPostedAgainUnchanged) {
  struct Case {
    const char* type;
    std::vector<ScriptedChoice> choices;
    const char* answerChoice;
    const char* description;
    const char* shown;
  };
  const Case cases[] = {
      {"DICHOTOMOUS", {{611, "Yes"}, {612, "No"}}, "611", "Yes", "Yes"},
      {"FREQUENCY", {{1, ""}}, "2 times every 1 day", "2 times every 1 day", "day"},
      {"DURATION_SELECTION", {{1, ""}}, "3 months", "3 months", "months"},
      {"DATE", {{1, ""}}, "1577664000000", "1577664000000", "12/30/2019"},
      {"OPEN_ENDED", {{1, ""}}, "Twice daily", "Twice daily", "Twice daily"},
      {"SEARCH", {{1, ""}}, "42", "Hydrocortisone", "Hydrocortisone"},
  };
  for (const Case& c : cases) {
    ScriptedStep step = medicationStep(c.type, c.choices);
    step.stored = {{"answerChoice", c.answerChoice}, {"answerDescription", c.description}};
    auto screen = openForTask(step);
    EXPECT_TRUE(screen->nextBtn->isEnabled()) << c.type;
    EXPECT_THAT(driver.visibleTexts(), Contains(c.shown)) << c.type;
    tapAndAwait("Next");
    EXPECT_EQ(bodies().back()["answer"], c.answerChoice) << c.type;
    EXPECT_EQ(bodies().back()["answerDescription"], c.description) << c.type;
  }
  EXPECT_FALSE(loggedLineContaining("Hydrocortisone")) << "answers stay out of the log";
}

TEST_F(MedicationSurveyTest, NextKeepsItsStateAndItsLookAcrossAVisitToTheBell) {
  for (const bool answered : {true, false}) {
    ScriptedStep step = medicationStep("DICHOTOMOUS", {{611, "Yes"}, {612, "No"}});
    if (answered) step.stored = {{"answerChoice", "611"}, {"answerDescription", "Yes"}};
    expectNextKeptAcrossTheBell(*openForTask(step)->nextBtn, answered);
  }
}

// The indicator goes as soon as Submit is tapped, so Next itself keeps the last answer from
// being posted twice while its reply is on the way.
TEST_F(MedicationSurveyTest, TheLastAnswerIsPostedOnceAndTheEndIsConfirmed) {
  ScriptedStep last = medicationStep("DICHOTOMOUS", {{611, "Yes"}, {612, "No"}});
  last.last = true;
  auto screen = openForTask(last);
  tap("Yes");
  EXPECT_EQ(screen->nextBtn->currentTitle(), "Submit");

  ScriptedStep closing = last;
  closing.message = "Saved";
  backEnd.reply("POST", kMedicationPath, ScriptedReply(200, closing.json(true)).delayedBy(0.5));
  tap("Submit");
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());
  EXPECT_FALSE(screen->nextBtn->isEnabled());
  screen->medSurveyTableView->reloadData();
  EXPECT_FALSE(screen->nextBtn->isEnabled()) << "a redraw does not free it";
  EXPECT_FALSE(driver.tap("Submit"));
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return topScreen() == "HomeViewController"; }));
  EXPECT_EQ(alertTitle(), "Medication added successfully.");
  EXPECT_EQ(bodies().size(), 2u);
}

TEST_F(MedicationSurveyTest, OpenedFromTheMedicationsScreenTheEndGoesBackThere) {
  ScriptedStep last = medicationStep("DICHOTOMOUS", {{611, "Yes"}});
  last.last = true;
  ScriptedStep closing = last;
  closing.message = "Saved";
  answerInTurn(kNewMedicationPath, {last.json(true), closing.json(true)});
  answer(kMedicinesPath, kNoMedicines);
  open<MedicationScreen>("Medications", "MedicationSurveyViewController", [](MedicationScreen& screen) {
    screen.receiveMedicationSurveyInputs(MedicationSurveyInputs{"0", true, "Supplement", "5"});
  });
  tap("Yes");
  tap("Submit");
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return topScreen() == "Root"; }));
  EXPECT_EQ(alertTitle(), "Medication added successfully.");
  EXPECT_EQ(listReads(), 1u) << "the list as it stood before the last step";
}

// The last step's reply lost and the read after it lost too: the answer may have been saved. Then
// Submit again: the read finds the questionnaire past its last question, so nothing is sent. A
// task's questionnaire resumes where it stands, so the step was stored: it ends as its reply would
// have.
TEST_F(MedicationSurveyTest, TheLastStepInDoubtEndsAsTheReadShowsWhatIsHeld) {
  ScriptedStep last = medicationStep("DICHOTOMOUS", {{611, "Yes"}, {612, "No"}});
  last.last = true;
  ScriptedStep first = medicationStep("DICHOTOMOUS", {{601, "Yes"}, {602, "No"}});
  first.id = 300;
  first.index = 1;
  answer(kMedicationPath, last.json(true));
  auto screen = open<MedicationScreen>("Medications", "MedicationSurveyViewController",
                                       [](MedicationScreen& opened) { opened.prepareForTask(taskValues("66143", false)); });
  const std::size_t opened = stepBodies(kMedicationPath).size();
  tap("Yes");
  backEnd.reply("POST", kMedicationPath, ScriptedReply().closedWithoutReply());
  tap("Submit");
  ASSERT_THAT(alertTitle(), testing::HasSubstr("may have been saved"));
  dismissAlert();

  answer(kMedicationPath, first.json(true));
  tap("Submit");
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return topScreen() == "HomeViewController"; }));
  EXPECT_EQ(alertTitle(), "Medication added successfully.");
  const auto sent = stepBodies(kMedicationPath);
  ASSERT_EQ(sent.size(), opened + 3) << "the step, the read after it, Submit's read";
  EXPECT_EQ(sent.back()["forward"], "NONE") << "the read, and nothing after it";
}

// A medication type's questionnaire opens afresh for each medication, so only the list of
// medicines can tell what its last step did: read as it stood before the step went, and again, with
// no word said first, once no reply came. That read failing too, the participant hears the
// medication may have been added, nothing goes, and Submit reads again first.
TEST_F(MedicationSurveyTest, TheLastStepInDoubtOnAMedicationTypeIsReadInTheListBeforeAWordIsSaid) {
  ScriptedStep last = medicationStep("DICHOTOMOUS", {{611, "Yes"}, {612, "No"}});
  last.last = true;
  answer(kNewMedicationPath, last.json(true));
  backEnd.replyInTurn("POST", kMedicinesPath,
                      {testing_support::ScriptedReply(200, kNoMedicines),
                       testing_support::ScriptedReply().closedWithoutReply(),
                       testing_support::ScriptedReply().closedWithoutReply()});
  auto screen = open<MedicationScreen>("Medications", "MedicationSurveyViewController", [](MedicationScreen& opened) {
    opened.receiveMedicationSurveyInputs({"0", true, "Supplement", "5"});
  });
  tap("Yes");
  backEnd.reply("POST", kNewMedicationPath, ScriptedReply().closedWithoutReply());
  tap("Submit");
  ASSERT_EQ(alertTitle(), "Your medication may have been added");
  EXPECT_THAT(alertMessage(), testing::HasSubstr("checks what the study holds"));
  dismissAlert();
  EXPECT_EQ(stepBodies(kNewMedicationPath).size(), 2u) << "the opening and the last step, nothing again";
  EXPECT_TRUE(screen->nextBtn->isEnabled());

  tap("Submit");
  ASSERT_EQ(alertTitle(), "Your medication may have been added");
  dismissAlert();
  EXPECT_EQ(stepBodies(kNewMedicationPath).size(), 2u) << "Submit read the list first, and it failed";
  EXPECT_EQ(listReads(), 3u);
}

// A medication type's questionnaire opens afresh for each new medication, so the read before a
// step in doubt starts it again: a step lost on the second question (the read right after it lost
// too) is never taken as stored; the answers kept up to it go again in order, each under a new key,
// and the questionnaire goes on from the question after it. Where a reply stands elsewhere than the
// kept answers lead, the questions start again, and the participant hears so.
TEST_F(MedicationSurveyTest, AStepInDoubtOnAMedicationTypeGoesOnWithTheKeptAnswersAfterTheReadThatStartsItAgain) {
  ScriptedStep first = medicationStep("DICHOTOMOUS", {{601, "Yes"}, {602, "No"}});
  first.id = 300;
  first.index = 1;
  first.question = "Is it a cream?";
  const ScriptedStep second = medicationStep("DICHOTOMOUS", {{611, "Yes"}, {612, "No"}});
  ScriptedStep third = medicationStep("DICHOTOMOUS", {{621, "Yes"}, {622, "No"}});
  third.id = 302;
  third.index = 3;
  third.question = "Is it used daily?";
  answerInTurn(kNewMedicationPath, {first.json(true), second.json(true)});
  auto screen = open<MedicationScreen>("Medications", "MedicationSurveyViewController", [](MedicationScreen& opened) {
    opened.receiveMedicationSurveyInputs({"0", true, "Prescription", "4"});
  });
  tap("Yes");
  tapAndAwait("Next");
  ASSERT_EQ(screen->progressLbl->text(), "Question 2 of 6");
  tap("No");
  backEnd.reply("POST", kNewMedicationPath, ScriptedReply().closedWithoutReply());
  tapAndAwait("Next");
  ASSERT_THAT(alertTitle(), testing::HasSubstr("may have been saved"));
  dismissAlert();

  answerInTurn(kNewMedicationPath, {first.json(true), second.json(true), third.json(true)});
  tapAndAwait("Next");
  awaitRequests(7);
  EXPECT_EQ(screen->progressLbl->text(), "Question 3 of 6");
  EXPECT_TRUE(showsText("Is it used daily?"));
  EXPECT_EQ(driver.currentAlert(), nullptr) << "nothing to tell: the questions go on";
  const auto key = [&](std::size_t n) { return backEnd.requests().at(n).headers.value("Idempotency-Key").value_or(""); };
  const auto sent = stepBodies(kNewMedicationPath);
  ASSERT_EQ(sent.size(), 7u) << "the reads, then the two kept answers";
  EXPECT_EQ(sent[4]["forward"], "NONE");
  EXPECT_EQ(sent[5]["answerDescription"], "Yes");
  EXPECT_EQ(sent[6]["answerDescription"], "No");
  EXPECT_NE(key(5), key(1)) << "a step of the run started again is a new one";
  EXPECT_NE(key(6), key(2));

  tap("Yes");
  backEnd.reply("POST", kNewMedicationPath, ScriptedReply().closedWithoutReply());
  tapAndAwait("Next");
  dismissAlert();
  answer(kNewMedicationPath, first.json(true));
  tapAndAwait("Next");
  EXPECT_EQ(alertTitle(), "These questions start again");
  EXPECT_THAT(alertMessage(), testing::HasSubstr("start again from the question shown"));
  dismissAlert();
  EXPECT_EQ(screen->progressLbl->text(), "Question 1 of 6");
  EXPECT_TRUE(showsText("Is it a cream?"));
}

// An answer that ends the questionnaire before its last question adds no medicine: the closing
// alert says none was added, wherever the questionnaire was opened from.
TEST_F(MedicationSurveyTest, AnAnswerThatEndsItEarlySaysNoMedicationWasAdded) {
  ScriptedStep first = medicationStep("DICHOTOMOUS", {{611, "Yes"}, {612, "No"}});
  ScriptedStep closing = first;
  closing.message = "Saved";
  answerInTurn(kNewMedicationPath, {first.json(true), closing.json(true)});
  open<MedicationScreen>("Medications", "MedicationSurveyViewController", [](MedicationScreen& screen) {
    screen.receiveMedicationSurveyInputs(MedicationSurveyInputs{"0", true, "Supplement", "5"});
  });
  tap("No");
  tap("Next");
  ASSERT_TRUE(testing_support::waitOnMainLoop([&] { return topScreen() == "Root"; }));
  EXPECT_EQ(alertTitle(), "No medication was added.");
}

TEST_F(MedicationSurveyTest, APositionlessQuestionReadsZeroAndAZeroTotalShowsNoProgress) {
  ScriptedStep step = medicationStep("DICHOTOMOUS", {{611, "Yes"}});
  nlohmann::json reply = nlohmann::json::parse(step.json(true));
  reply["data"]["medicationQuestions"].erase("indexValue");
  reply["data"]["totalQuestions"] = 0;
  answer(kMedicationPath, reply.dump());
  auto screen = open<MedicationScreen>("Medications", "MedicationSurveyViewController");
  EXPECT_EQ(screen->progressLbl->text(), "Question 0 of 0");
  EXPECT_EQ(screen->progressView->progress(), 0.0f);
  EXPECT_TRUE(screen->previousBtn->isHidden());
}

TEST_F(MedicationSurveyTest, FailuresAreReportedAndTheAnswerStays) {
  struct Case {
    const char* reply;
    const char* title;
  };
  const Case cases[] = {
      {R"({"error": {"code": 1, "message": "x"}})", "x"},
      {R"({"data": null})", "No Data found"},
      {"not json",
       "Request is taking longer than expected. Please try restarting the app or check your internet connection"},
      {"[]", reply_texts::unexpectedReply},
  };
  for (const Case& c : cases) {
    asParticipant(&c - cases + 1);
    auto screen = openForTask(medicationStep("DICHOTOMOUS", {{611, "Yes"}, {612, "No"}}));
    tap("No");
    answer(kMedicationPath, c.reply);
    tapAndAwait("Next");
    EXPECT_EQ(alertTitle(), c.title) << c.reply;
    EXPECT_EQ(alertButton(), "Retry");
    EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty()) << c.reply;
    dismissAlert();
    EXPECT_TRUE(screen->nextBtn->isEnabled()) << "the answer stays for another try";
  }
}

// Until a question has come there is nothing to count or step back to: Retry asks for the first
// question again and Back leaves.
TEST_F(MedicationSurveyTest, AFailedFirstStepIsAskedAgainOnRetryAndBackLeaves) {
  registerDouble("Main", "HomeViewController");
  answer(kMedicationPath, "not json");
  auto screen = open<MedicationScreen>("Medications", "MedicationSurveyViewController",
                                       [](MedicationScreen& s) { s.prepareForTask(taskValues("66143", false)); });
  EXPECT_EQ(alertButtons(), (std::vector<std::string>{"OK", "Retry"}));
  EXPECT_TRUE(screen->progressLbl->isHidden()) << "no \"Question 1 of 0\"";
  EXPECT_TRUE(screen->progressView->isHidden());
  EXPECT_TRUE(screen->previousBtn->isHidden());
  EXPECT_FALSE(screen->backBtnOutlt->isHidden());

  answer(kMedicationPath, medicationStep("DICHOTOMOUS", {{611, "Yes"}, {612, "No"}}).json(true));
  tapAlertButton("Retry");
  awaitRequests(2);
  EXPECT_EQ(screen->progressLbl->text(), "Question 2 of 6");
  EXPECT_FALSE(screen->progressLbl->isHidden());
  EXPECT_FALSE(screen->progressView->isHidden());
  ASSERT_EQ(bodies().size(), 2u);
  EXPECT_EQ(bodies()[1], bodies()[0]) << "the same first step, naming no medication";
  tap("Yes");
  EXPECT_TRUE(screen->nextBtn->isEnabled());
  tap("#backBtn");
  EXPECT_EQ(topScreen(), "HomeViewController");
}

// A step whose reply was lost goes again only once a read shows the question it left: Previous and
// Next from that question then go under its key, each after a read of its own while the one before
// stays in doubt (each lost step's own read lost too); the next question's step gets a new key.
TEST_F(MedicationSurveyTest, AStepInDoubtGoesAgainUnderItsKeyOnlyAfterAReadShowsItsQuestion) {
  const ScriptedStep first = medicationStep("DICHOTOMOUS", {{611, "Yes"}, {612, "No"}});
  openForTask(first);
  tap("No");
  backEnd.reply("POST", kMedicationPath, ScriptedReply().closedWithoutReply());
  tapAndAwait("Next");
  awaitRequests(3);
  dismissAlert();
  auto next = medicationStep("DICHOTOMOUS", {{621, "Yes"}, {622, "No"}});
  next.id = 302;
  next.index = 3;
  const ScriptedReply readFirst(200, withIdentifiers(first));
  backEnd.replyInTurn("POST", kMedicationPath,
                      {readFirst, ScriptedReply().closedWithoutReply(), ScriptedReply().closedWithoutReply(),
                       readFirst, ScriptedReply(200, withIdentifiers(next))});
  tapAndAwait("Previous");
  awaitRequests(6);
  dismissAlert();
  tap("Yes");
  tapAndAwait("Next");
  awaitRequests(8);
  tap("Yes");
  tapAndAwait("Next");

  const auto sent = backEnd.requests();
  ASSERT_EQ(sent.size(), 9u) << "nothing sent twice by itself";
  const auto key = [&](std::size_t n) { return sent[n].headers.value("Idempotency-Key").value_or(""); };
  for (const std::size_t read : {2u, 3u, 5u, 6u}) {
    EXPECT_EQ(sent[read].json->at("forward"), "NONE") << read;
    EXPECT_EQ(key(read), "") << "a read carries no key";
  }
  EXPECT_EQ(sent[4].json->at("forward"), "FALSE");
  EXPECT_EQ(key(4), key(1)) << "Previous from the same question";
  EXPECT_EQ(sent[7].json->at("forward"), "TRUE");
  EXPECT_EQ(key(7), key(1)) << "Next again, its answer changed";
  EXPECT_NE(key(8), key(1)) << "the next question's step";
}

TEST_F(MedicationSurveyTest, ATypedAnswerStaysInItsFieldWhenTheStepFails) {
  openForTask(medicationStep("OPEN_ENDED", {{1, ""}}));
  type("#blankTextField", "Twice daily");
  driver.visibleController()->view()->endEditing(true);
  answer(kMedicationPath, R"({"data": null})");
  tapAndAwait("Next");
  EXPECT_EQ(alertTitle(), "No Data found");
  dismissAlert();
  auto field = driver.find<platform::UITextField>("#blankTextField");
  ASSERT_TRUE(field);
  EXPECT_EQ((*field)->text(), "Twice daily");
}

// A value typed over a stored amount or frequency is what goes out; after a failed step the row
// shows it, not the stored answer.
TEST_F(MedicationSurveyTest, AValueTypedOverAStoredAnswerIsShownAfterAFailedStep) {
  struct Case {
    const char* type;
    const char* stored;
    const char* field;
    const char* shown;
    const char* posted;
  };
  const Case cases[] = {
      {"TEXT_SELECTION", "10 gram(g)", "#freeField", "105", "105 gram(g)"},
      {"FREQUENCY", "2 times every 1 day", "#numTimesField", "25", "25 times every 1 day"},
  };
  for (const Case& c : cases) {
    asParticipant(&c - cases + 1);
    ScriptedStep step = medicationStep(c.type, {{1, "Amount"}, {2, "I am not sure"}});
    step.stored = {{"answerChoice", c.stored}, {"answerDescription", c.stored}};
    openForTask(step);
    type(c.field, "5");
    driver.visibleController()->view()->endEditing(true);
    // A picker the field opened covers Next; the participant closes it first.
    if (driver.find("#pickerCancelBtn")) {
      ASSERT_TRUE(driver.tap("#pickerCancelBtn")) << c.type;
    }
    answer(kMedicationPath, R"({"data": null})");
    tapAndAwait("Next");
    EXPECT_EQ(alertTitle(), "No Data found") << c.type;
    dismissAlert();
    EXPECT_EQ(bodies().back()["answer"], c.posted) << c.type;
    auto field = driver.find<platform::UITextField>(c.field);
    ASSERT_TRUE(field) << c.type;
    EXPECT_EQ((*field)->text(), c.shown) << c.type;
  }
}

TEST_F(MedicationSurveyTest, WithoutAStudyNothingIsPostedAndTheParticipantIsTold) {
  auto screen = openForTask(medicationStep("DICHOTOMOUS", {{611, "Yes"}}));
  tap("Yes");
  platform::UserDefaults::standard().removeObject(SessionKey::studySelected);
  tap("Next");
  EXPECT_EQ(alertTitle(), reply_texts::noStudySelected);
  EXPECT_TRUE(platform::ProgressHUD::allHUDs(*screen->view()).empty());
  EXPECT_EQ(bodies().size(), 1u);
}

}  // namespace
}  // namespace app
