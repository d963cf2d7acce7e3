// The answer rules of the two questionnaires, without views: composition by question type, the
// tap and typing rules of the choices, and what a question shown again posts.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/foundation/coding/json_decoder.h"
#include "platform/foundation/run_loop.h"
#include "src/components/step_read.h"
#include "src/questionnaires/answer_words.h"
#include "src/questionnaires/medication_answers_kept.h"
#include "src/questionnaires/med_history_question.h"
#include "src/questionnaires/med_history_survey_view_model.h"
#include "src/questionnaires/medicine_question.h"
#include "src/questionnaires/medicine_survey_view_model.h"
#include "src/questionnaires/stored_answer_texts.h"

namespace app {
namespace {

// Gives the step without its data envelope. The JSON must decode, because the expectation only
// records a failure and the value is read right after it.
MedHistorySurveyModel historyStep(const std::string& json) {
  auto decoded = platform::JSONDecoder::decode<MedHistorySurveyDataModel>(json);
  EXPECT_TRUE(decoded.ok()) << json;
  return decoded.value().data;
}

// The same for a medication step, with the same demand on the JSON.
MedicationSurveyModel medicationStep(const std::string& json) {
  auto decoded = platform::JSONDecoder::decode<MedicationSurveyDataModel>(json);
  EXPECT_TRUE(decoded.ok()) << json;
  return decoded.value().data;
}

// A question of the type with choices A (1), B (2), None (3) and Other (4, with a text field).
MedHistoryQuestion historyQuestion(const std::string& type, std::int64_t id = 12) {
  // The id matters as much as the type: several tap rules below hold only for certain question
  // ids, such as 24, 33, 36 and 38. The default 12 is used where the ordinary rules are wanted.
  MedHistoryQuestion question;
  question.applyStep(historyStep(R"({"data": {"medicalHistoryQuestions": {"id": )" + std::to_string(id) +
                                 R"(, "questionType": ")" + type + R"(", "indexValue": 3},
      "choices": [{"id": 1, "choice": "A"}, {"id": 2, "choice": "B"}, {"id": 3, "choice": "None"},
                  {"id": 4, "choice": "Other", "freeText": true}]}})"));
  // Sets the row type from the same text once more, so that the taps in the tests act on exactly
  // the type that was passed.
  question.questType = medHistQuesTypeFromString(type);
  return question;
}

// One flag per choice in list order, so index 0 is choice A, which the tap methods call row 1.
std::vector<bool> ticks(const MedHistoryQuestion& question) {
  std::vector<bool> ticked;
  for (const auto& choice : question.choices) ticked.push_back(choice.isSelected);
  return ticked;
}

// Words are counted from 1 and split at single spaces, so two spaces in a row enclose an empty
// word. In "2 times every  week" the words are "2", "times", "every", "" and "week", which puts
// the unit at 5. Collapsing the spaces would move it to 4 and break the reading of stored
// frequencies.
TEST(AnswerWordsTest, WordsKeepEmptyOnesAndShortTextsGiveEmptyWords) {
  EXPECT_EQ(wordAt("2 times every  week", 5), "week");
  EXPECT_EQ(wordAt("2 times every  week", 4), "");
  EXPECT_EQ(wordAt("5 feet", 3), "") << "a short stored answer reads no word past its end";
  EXPECT_EQ(wordAt("", 1), "");
  EXPECT_EQ(removingEveryOccurrence("2 times every  ", ""), "2 times every  ");
  // Only the first word of the typed text survives, followed by a space and the unit: "10 mg" with
  // kg gives "10" and then "10 kg".
  EXPECT_EQ(valueWithUnit("10 mg", "kg"), "10 kg")
      << "the first word of the typed value, not the value less its second";
  EXPECT_EQ(valueWithUnit("150", "lbs"), "150 lbs");
}

TEST(AnswerWordsTest, StoredOtherTextsReadOnlyAnObjectOfTexts) {
  EXPECT_EQ(storedOtherTexts(R"({"96":"Hay fever"})"), (std::map<std::string, std::string>{{"96", "Hay fever"}}));
  // Bad input gives an empty map and no exception, and one value that is not a text is enough for
  // that, as with the number 4 here.
  for (const char* bad : {"", "not json", "[]", R"({"96": 4})", "\"text\""}) {
    EXPECT_TRUE(storedOtherTexts(bad).empty()) << bad;
  }
  EXPECT_TRUE(isListedChoice("91,96", "96"));
  // Ids are compared whole. A plain search for "9" in "91,96" would find it twice and tick a
  // choice nobody chose.
  EXPECT_FALSE(isListedChoice("91,96", "9"));
  EXPECT_FALSE(isListedChoice("", "9"));
}

TEST(MedHistoryCompositionTest, ChosenChoicesPostTheirIdsTextsAndOtherTexts) {
  MedHistoryQuestion question = historyQuestion("CHECKBOX");
  // tapRow counts rows from 1, while selectOtherChoice and otherTextDidEndEditing count choices
  // from 0. So row 1 is choice A with id 1, and index 3 is Other with id 4. Mixing the two up
  // selects the neighbour.
  question.tapRow(1);
  question.selectOtherChoice(3);
  question.otherTextDidEndEditing("pollen", 3);
  TextParameters body = question.composeBody("3", "TRUE", "");
  EXPECT_EQ(body["answer"], "1,4");
  EXPECT_EQ(body["answerDescription"], "A,Other");
  // The typed text is posted under the id of its choice, 4, not under the index 3 it was entered
  // with.
  EXPECT_EQ(nlohmann::json::parse(body["choiceDescString"]), nlohmann::json({{"4", "pollen"}}));
  EXPECT_EQ(body["forward"], "TRUE");
  EXPECT_EQ(body["studyId"], "3");

  MedHistoryQuestion plain = historyQuestion("CHECKBOX");
  plain.tapRow(2);
  EXPECT_EQ(plain.composeBody("3", "TRUE", "").count("choiceDescString"), 0u) << "no typed text, no member";

  // Typing into a field and then unticking its choice keeps the choice with an empty text.
  MedHistoryQuestion unticked = historyQuestion("CHECKBOX");
  // Index 3 and row 4 are the same choice, so the tap undoes the selection. The field ends its
  // editing only afterwards, and by then "dust" has no ticked choice: the key 4 is still posted,
  // but its text is empty.
  unticked.selectOtherChoice(3);
  unticked.tapRow(4);
  unticked.otherTextDidEndEditing("dust", 3);
  EXPECT_EQ(nlohmann::json::parse(unticked.composeBody("3", "TRUE", "")["choiceDescString"]),
            nlohmann::json({{"4", ""}}));
}

// How typed text and unit are joined depends on the type. Weight and duration keep the first word
// and add a space, so "3 3" with months gives "3 months". Frequency appends the unit to the text
// exactly as it stands, so the typed text must bring its own trailing spaces: "2 times" with week
// runs together as "2 timesweek".
TEST(MedHistoryCompositionTest, ValuesWithUnitsHeightsAndFrequencies) {
  struct Case {
    const char* type;
    const char* typed;
    const char* unit;
    const char* posted;
  };
  const Case cases[] = {
      {"WEIGHT_SELECTION", "150", "kg", "150 kg"},
      {"WEIGHT_SELECTION", "10 mg", "kg", "10 kg"},
      {"DURATION_SELECTION", "3", "months", "3 months"},
      {"DURATION_SELECTION", "3 3", "months", "3 months"},
      {"HEIGHT_SELECTION", "5 feet 7 inches", "", "5 feet 7 inches"},
      {"FREQUENCY", "2 times every  ", "week", "2 times every  week"},
      {"FREQUENCY", "2 times", "week", "2 timesweek"},
      {"OPEN_ENDED", "Main Street 1", "", "Main Street 1"},
      {"NUMBER_PAD", "", "", ""},
  };
  for (const Case& c : cases) {
    MedHistoryQuestion question = historyQuestion(c.type);
    question.textDidEndEditing(c.typed);
    // A unit is picked only in the cases that name one; height, open text and number pad are
    // posted as typed.
    if (*c.unit) question.pickUnit(c.unit);
    EXPECT_EQ(question.composeBody("3", "TRUE", "")["answerDescription"], c.posted) << c.type << " " << c.typed;
    // These types answer by text alone, so the list of ids stays empty. Composing a second time
    // also shows that composeBody does not use up the answer.
    EXPECT_EQ(question.composeBody("3", "TRUE", "")["answer"], "") << c.type;
  }
}

// A question shown again posts its stored answer when the participant moves on unchanged, of
// every type, and what they change when they do.
TEST(MedHistoryCompositionTest, AStoredAnswerIsPostedAgainUntilItIsChanged) {
  // Frequency is the type where composing again would show, because its unit is appended without a
  // check. Settling the step also reads "week" out of the stored text as the unit, and joining the
  // two once more would give "2 times every  weekweek".
  const char* kStoredFrequency = R"({"data": {"medicalHistoryQuestions": {"id": 14, "questionType": "FREQUENCY",
      "indexValue": 5}, "choices": [{"id": 9}],
      "medicalHistoryAnswers": {"answerChoice": "", "answerDescription": "2 times every  week"}}})";
  MedHistoryQuestion frequency;
  frequency.applyStep(historyStep(kStoredFrequency));
  EXPECT_EQ(frequency.composeBody("3", "TRUE", "")["answerDescription"], "2 times every  week")
      << "posted once, not composed again onto itself";

  // The stored typed texts are JSON inside a JSON string, hence the escaped quotes. They go back
  // in choiceDescString as the same text while the answer is unchanged.
  const char* kStoredChoice = R"({"data": {"medicalHistoryQuestions": {"id": 14, "questionType": "RADIO",
      "indexValue": 5}, "choices": [{"id": 1, "choice": "Yes"}, {"id": 2, "choice": "No"}],
      "medicalHistoryAnswers": {"answerChoice": "2", "answerDescription": "No",
                                "choiceDescription": "{\"2\":\"seldom\"}"}}})";
  MedHistoryQuestion radio;
  radio.applyStep(historyStep(kStoredChoice));
  TextParameters unchanged = radio.composeBody("3", "TRUE", "");
  EXPECT_EQ(unchanged["answer"], "2");
  EXPECT_EQ(unchanged["answerDescription"], "No");
  EXPECT_EQ(unchanged["choiceDescString"], R"({"2":"seldom"})");

  // A tap replaces the stored answer as a whole: id, description and typed texts go together.
  // Keeping any of them would post "Yes" with the id or the text that belonged to "No".
  radio.questType = MedHistQuesTypes::Radio;
  radio.tapRow(1);
  TextParameters changed = radio.composeBody("3", "TRUE", "");
  EXPECT_EQ(changed["answer"], "") << "the stored id does not travel with a new choice";
  EXPECT_EQ(changed["answerDescription"], "Yes");
  EXPECT_EQ(changed.count("choiceDescString"), 0u);

  // The isLastQuestion flag is what keeps the stored "Yes" from being taken over here.
  MedHistoryQuestion last;
  last.applyStep(historyStep(R"({"data": {"isLastQuestion": true, "medicalHistoryQuestions": {"id": 40},
      "medicalHistoryAnswers": {"answerChoice": "7", "answerDescription": "Yes"}}})"));
  EXPECT_EQ(last.composeBody("3", "TRUE", "")["answerDescription"], "") << "the last question shows no stored answer";
}

TEST(MedHistoryChoiceRulesTest, TapsOnExclusiveAndOrdinaryCheckboxQuestions) {
  // On question 24 the second-to-last choice, None, excludes the others. Rows 1 and 2 may be
  // ticked together; row 3 clears both and the typed texts as well, and row 1 after that clears
  // None.
  MedHistoryQuestion exclusive = historyQuestion("CHECKBOX", 24);
  exclusive.tapRow(1);
  exclusive.tapRow(2);
  exclusive.enteredDes[3] = "dust";
  exclusive.tapRow(3);
  EXPECT_EQ(ticks(exclusive), (std::vector<bool>{false, false, true, false}));
  EXPECT_TRUE(exclusive.enteredDes.empty());
  exclusive.tapRow(1);
  EXPECT_EQ(ticks(exclusive), (std::vector<bool>{true, false, false, false}));

  // On question 36 the second tap on row 4 unticks Other and takes its text along, both in
  // enteredDes and in textFieldStr. A text left in either could outlive the choice it belongs to.
  MedHistoryQuestion dropping = historyQuestion("CHECKBOX", 36);
  dropping.tapRow(4);
  dropping.enteredDes[3] = "dust";
  dropping.textFieldStr = "dust";
  dropping.tapRow(4);
  EXPECT_TRUE(dropping.enteredDes.empty());
  EXPECT_EQ(dropping.textFieldStr, "");

  // Question 40 has no exclusive choice, so None can stand ticked beside A.
  MedHistoryQuestion toggling = historyQuestion("CHECKBOX", 40);
  toggling.tapRow(1);
  toggling.tapRow(3);
  EXPECT_EQ(ticks(toggling), (std::vector<bool>{true, false, true, false}));
}

// The result is an optional: a value is the new state for Next, and no value means that Next is to
// be left as it is.
TEST(MedHistoryChoiceRulesTest, TypingIntoAnOtherFieldSelectsItsChoice) {
  // On question 33 a selection made this way replaces the one before, although the type is
  // CHECKBOX. The tick moves from A to Other and back to A.
  MedHistoryQuestion palm = historyQuestion("CHECKBOX", 33);
  palm.tapRow(1);
  EXPECT_FALSE(palm.selectOtherChoice(3)) << "these questions leave Next alone";
  EXPECT_EQ(ticks(palm), (std::vector<bool>{false, false, false, true}));
  palm.selectOtherChoice(0);
  EXPECT_EQ(ticks(palm), (std::vector<bool>{true, false, false, false}));

  // On an ordinary check-box question only None has to give way to Other. An ordinary choice stays
  // ticked, as A does in the first composition test, where the answer is "1,4".
  MedHistoryQuestion ordinary = historyQuestion("CHECKBOX", 12);
  ordinary.tapRow(3);
  EXPECT_EQ(ordinary.selectOtherChoice(3), true);
  EXPECT_EQ(ticks(ordinary), (std::vector<bool>{false, false, false, true}));
  EXPECT_TRUE(ordinary.isAnswered);

  // Question 38 also records the chosen text in selectDisease, next to answerDescription, so the
  // two have to be kept in step.
  MedHistoryQuestion disease = historyQuestion("MULTIPLE_CHOICE", 38);
  EXPECT_EQ(disease.selectOptionWithText(3), true);
  EXPECT_EQ(disease.answerDescription, "Other");
  EXPECT_EQ(disease.selectDisease, "Other");
  MedHistoryQuestion first = historyQuestion("MULTIPLE_CHOICE", 38);
  EXPECT_FALSE(first.selectOptionWithText(0));
  EXPECT_EQ(ticks(first), (std::vector<bool>(4, false)));
}

// Rules that name the second-to-last or last choice act on nothing when there is none.
TEST(MedHistoryChoiceRulesTest, ShortChoiceListsAreSafe) {
  // Question 24 has a rule about the second-to-last choice, and with one choice there is none:
  // size minus 2 would fall below zero.
  MedHistoryQuestion question;
  question.applyStep(historyStep(
      R"({"data": {"medicalHistoryQuestions": {"id": 24, "questionType": "CHECKBOX"},
          "choices": [{"id": 1, "choice": "Only", "freeText": true}]}})"));
  question.questType = MedHistQuesTypes::Checkbox;
  question.tapRow(1);
  EXPECT_EQ(ticks(question), (std::vector<bool>{true}));
  // From here the calls aim past the end, at row 5 and at indexes 7, 9 and 4, with the valid index
  // 0 among them. The answer must still be "1" at the end, so none of them may change the ticks or
  // add an id.
  question.tapRow(5);
  EXPECT_EQ(question.selectOtherChoice(0), true);
  EXPECT_EQ(question.selectOtherChoice(7), std::nullopt);
  question.otherTextDidEndEditing("x", 9);
  question.questType = MedHistQuesTypes::MCQ;
  question.selectOptionWithText(4);
  EXPECT_EQ(question.composeBody("3", "TRUE", "")["answer"], "1");

  // With an empty list even index 0 is out of range, on a question whose rule would move the tick.
  MedHistoryQuestion empty;
  empty.applyStep(historyStep(R"({"data": {"medicalHistoryQuestions": {"id": 33}, "choices": []}})"));
  EXPECT_EQ(empty.selectOtherChoice(0), std::nullopt);
}

// Question 32 takes over the ticks of the question before it by the text of the choice. B was id 2
// in second place and comes back as id 50 in first place, still ticked, so neither id nor position
// can be used for the match.
TEST(MedHistoryReplyTest, Question32CarriesTicksByTextAndAStepWithoutQuestionKeepsTheChoices) {
  MedHistoryQuestion question = historyQuestion("CHECKBOX", 31);
  question.tapRow(2);
  question.applyStep(historyStep(R"({"data": {"medicalHistoryQuestions": {"id": 32, "questionType": "CHECKBOX"},
      "choices": [{"id": 50, "choice": "B"}, {"id": 51, "choice": "A"}]}})"));
  EXPECT_EQ(ticks(question), (std::vector<bool>{true, false}));

  // A step that names no question clears what describes the question, namely cellType, questionId
  // and indexQues, but leaves the list of choices alone.
  question.applyStep(historyStep(R"({"data": {}})"));
  EXPECT_EQ(question.choices.size(), 2u);
  EXPECT_EQ(question.cellType, "");
  EXPECT_EQ(question.questionId, std::nullopt);
  EXPECT_EQ(question.indexQues, 0);
}

// Marks live in rowLooks and ticks in the choices. Single-choice types show a stored answer by its
// mark and check boxes by their tick, which is why the settle tests compare both.
std::vector<bool> marks(const MedHistoryQuestion& question) {
  std::vector<bool> marked;
  for (const auto& look : question.rowLooks) marked.push_back(look.marked);
  return marked;
}

// What a stored answer means for the shown question is settled when the step arrives, with no
// table drawn: the row type, the answered flag, the marks and ticks, a stored unit.
TEST(MedHistorySettleTest, AStepSettlesItsStoredAnswerWithoutATable) {
  struct Case {
    const char* type;
    // The stored ids go into answerChoice and the stored text into answerDescription; a type reads
    // the one it answers by.
    const char* storedIds;
    const char* stored;
    bool answered;
    // The unit read out of the stored text, empty for types without one.
    const char* unit;
    // Also tells whether there is an answer row to draw: Quest stands for none.
    MedHistQuesTypes rowType;
    std::vector<bool> marked;
    std::vector<bool> ticked;
  };
  // RADIO, DICHOTOMOUS and MULTIPLE_CHOICE set a mark for the stored answer, CHECKBOX sets a tick,
  // and the text types set neither. A unit is the closing word, so "150 lbs" gives lbs. A height
  // of "5" is incomplete and does not count as answered, while "5 feet 7 inches" does. SLIDER has
  // no row type here, so its stored "4" does not count either.
  const Case cases[] = {
      {"RADIO", "2", "No", true, "", MedHistQuesTypes::Radio, {false, true}, {false, false}},
      {"RADIO", "", "", false, "", MedHistQuesTypes::Radio, {false, false}, {false, false}},
      {"DICHOTOMOUS", "1", "Yes", true, "", MedHistQuesTypes::Dichotomous, {true, false}, {false, false}},
      {"MULTIPLE_CHOICE", "2", "No", true, "", MedHistQuesTypes::MCQ, {false, true}, {false, false}},
      {"CHECKBOX", "2", "No", true, "", MedHistQuesTypes::Checkbox, {false, false}, {false, true}},
      {"CHECKBOX", "", "", false, "", MedHistQuesTypes::Checkbox, {false, false}, {false, false}},
      {"FREQUENCY", "", "2 times every  week", true, "week", MedHistQuesTypes::Frequency, {false, false}, {false, false}},
      {"WEIGHT_SELECTION", "", "150 lbs", true, "lbs", MedHistQuesTypes::Weight_Selection, {false, false}, {false, false}},
      {"DURATION_SELECTION", "", "3 months", true, "months", MedHistQuesTypes::Duration, {false, false}, {false, false}},
      {"HEIGHT_SELECTION", "", "5 feet 7 inches", true, "", MedHistQuesTypes::Height_Selection, {false, false}, {false, false}},
      {"HEIGHT_SELECTION", "", "5", false, "", MedHistQuesTypes::Height_Selection, {false, false}, {false, false}},
      {"DATE", "", "1577664000000", true, "", MedHistQuesTypes::Date, {false, false}, {false, false}},
      {"OPEN_ENDED", "", "Main Street 1", true, "", MedHistQuesTypes::OpenEnd, {false, false}, {false, false}},
      {"Fill in the blank(OPEN_ENDED)", "", "x", true, "", MedHistQuesTypes::OpenEnd, {false, false}, {false, false}},
      {"CIGAR_FREQUENCY", "", "10", true, "", MedHistQuesTypes::Cigar_frequency, {false, false}, {false, false}},
      {"NUMBER_PAD", "", "", false, "", MedHistQuesTypes::Number_Pad, {false, false}, {false, false}},
      {"SLIDER", "", "4", false, "", MedHistQuesTypes::Quest, {false, false}, {false, false}},
  };
  for (const Case& each : cases) {
    // A new question for every case, since applyStep can carry state over from the step before, as
    // question 32 does with its ticks.
    MedHistoryQuestion question;
    question.applyStep(historyStep(std::string(R"({"data": {"medicalHistoryQuestions": {"id": 12, "questionType": ")") +
                                   each.type + R"(", "indexValue": 3},
        "choices": [{"id": 1, "choice": "Yes"}, {"id": 2, "choice": "No"}],
        "medicalHistoryAnswers": {"answerChoice": ")" + each.storedIds + R"(", "answerDescription": ")" +
                                   each.stored + R"("}}})"));
    EXPECT_EQ(question.isAnswered, each.answered) << each.type << " " << each.stored;
    EXPECT_EQ(question.answerUnit, each.unit) << each.type;
    EXPECT_EQ(question.questType, each.rowType) << each.type;
    EXPECT_EQ(marks(question), each.marked) << each.type << " " << each.stored;
    EXPECT_EQ(ticks(question), each.ticked) << each.type << " " << each.stored;
  }

  MedHistoryQuestion bare;
  bare.applyStep(historyStep(R"({"data": {"medicalHistoryQuestions": {"questionType": "RADIO"},
      "medicalHistoryAnswers": {"answerDescription": "No"}}})"));
  EXPECT_EQ(bare.questType, MedHistQuesTypes::Quest) << "without choices the table has no answer row";
  EXPECT_FALSE(bare.isAnswered);
}

// A stored "other" text of a multiple choice is shown in its row and kept for the next post.
TEST(MedHistorySettleTest, AStoredOtherTextOfAMultipleChoiceIsSettledIntoItsRow) {
  // The stored text is found by the id of the choice: key 84 matches the second choice, so row
  // look 1 gets "Rosacea". The first choice has freeText false and its field stays hidden.
  MedHistoryQuestion question;
  question.applyStep(historyStep(R"({"data": {"medicalHistoryQuestions": {"id": 12, "questionType": "MULTIPLE_CHOICE"},
      "choices": [{"id": 81, "choice": "Eczema", "freeText": false}, {"id": 84, "choice": "Other", "freeText": true}],
      "medicalHistoryAnswers": {"answerChoice": "84", "answerDescription": "Other",
                                "choiceDescription": "{\"84\":\"Rosacea\"}"}}})"));
  ASSERT_EQ(question.rowLooks.size(), 2u);
  EXPECT_EQ(question.rowLooks[0].field, MedHistoryRowLook::Field::hidden);
  EXPECT_EQ(question.rowLooks[1].field, MedHistoryRowLook::Field::stored);
  EXPECT_EQ(question.rowLooks[1].fieldText, "Rosacea");
  EXPECT_TRUE(question.rowLooks[1].whiteField);
  EXPECT_TRUE(question.isAnswered);

  // The field passes through three states: stored after the step, typing once its own row is
  // tapped, and empty when another row is chosen. The last also takes the text out of the next
  // post.
  question.tapRow(2);
  EXPECT_EQ(question.rowLooks[1].field, MedHistoryRowLook::Field::typing) << "the kept text is the one being typed";
  question.tapRow(1);
  EXPECT_EQ(marks(question), (std::vector<bool>{true, false}));
  EXPECT_EQ(question.rowLooks[1].field, MedHistoryRowLook::Field::empty) << "another choice drops the text";
  EXPECT_EQ(question.composeBody("3", "TRUE", "").count("choiceDescString"), 0u);
}

// Typing into an "other" field of a stored check-box answer redraws only the "none of these"
// row: the ticks the stored answer does not list stay.
TEST(MedHistorySettleTest, TheOtherRowReloadSettlesThatRowOnly) {
  MedHistoryQuestion question;
  question.applyStep(historyStep(R"({"data": {"medicalHistoryQuestions": {"id": 12, "questionType": "CHECKBOX"},
      "choices": [{"id": 1, "choice": "A"}, {"id": 2, "choice": "B"}, {"id": 3, "choice": "None"},
                  {"id": 4, "choice": "Other", "freeText": true}],
      "medicalHistoryAnswers": {"answerChoice": "1", "answerDescription": "A"}}})"));
  // The question is copied into the engine, so from here on only engine->question shows the
  // changes.
  auto engine = std::make_shared<MedHistorySurveyViewModel>();
  engine->question = question;
  engine->otherChoiceSelected(3);
  // Index 2 is None, the row that has to be drawn again, and not index 3, where the typing takes
  // place.
  EXPECT_EQ(engine->otherRowAsked(), 2u);
  // A comes from the stored answer and Other from the typing. Settling the whole stored answer
  // again would lose the tick on Other, because the stored ids name only 1.
  EXPECT_EQ(ticks(engine->question), (std::vector<bool>{true, false, false, true}));
  engine->otherTextEnded("pollen", 3);
  EXPECT_EQ(engine->question.composeBody("3", "TRUE", "")["answer"], "1,4");
}

// The engine reports Next where the answer changes, and only when the screen asks after a step
// was drawn; it needs no table for it.
TEST(MedHistorySettleTest, TheEngineReportsNextWhereTheAnswerChanges) {
  // Stands in for the screen and records every report to Next in order, so a report too many fails
  // the test just as a missing one does.
  struct Screen : MedHistoryQuesDelegate {
    void showMedHistoryQuestion(std::int64_t, bool, const std::string&, const std::string&, const std::string&,
                                std::int64_t, bool) override {}
    void setNextButtonEnabled(bool enabled) override { reports.push_back(enabled); }
    std::vector<bool> reports;
  };
  auto screen = std::make_shared<Screen>();
  auto engine = std::make_shared<MedHistorySurveyViewModel>();
  engine->delegate = screen;
  int redraws = 0;
  engine->reloadTableView = [&redraws] { ++redraws; };
  MedHistorySurveyDataModel reply;
  reply.data = historyStep(R"({"data": {"medicalHistoryQuestions": {"id": 12, "questionType": "MULTIPLE_CHOICE"},
      "choices": [{"id": 1, "choice": "A"}, {"id": 2, "choice": "Other", "freeText": true}]}})");
  engine->applyMedHistoryReply(reply);
  EXPECT_TRUE(screen->reports.empty()) << "the screen reports once it has drawn the step";
  // The three reports come from these three calls. Nothing is answered at first; row 0 is not a
  // choice and leaves it so; row 1 is choice A and turns Next on.
  engine->reportAnswered();
  engine->selectRow(0);
  engine->selectRow(1);
  EXPECT_EQ(screen->reports, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(engine->question.composeBody("3", "TRUE", "")["answerDescription"], "A");

  // Typing into the "other" field selects it at once and draws the rows on a later turn.
  engine->otherOptionTextEnded("R", 1);
  engine->optionWithTextSelected(1);
  EXPECT_EQ(redraws, 0);
  // The redraw waits in the run loop until it is run. The two calls above end in a single redraw,
  // while their two reports to Next have already been made.
  platform::RunLoop::main().runUntilIdle();
  EXPECT_EQ(redraws, 1);
  EXPECT_EQ(screen->reports, (std::vector<bool>{false, false, true, true, true}));
  EXPECT_EQ(engine->question.rowLooks[1].field, MedHistoryRowLook::Field::typing);
}

// The body is put together from three sources: the answer from the question, supplementId from the
// step, and the task, the medication and the condition from the arguments.
TEST(MedicineCompositionTest, EachTypePostsItsAnswer) {
  MedicineQuestion value;
  value.applyStep(medicationStep(R"({"data": {"medicationQuestions": {"questionType": "TEXT_SELECTION"},
      "choices": [{"id": 1, "choice": "A"}, {"id": 2, "choice": "B"}], "supplementId": 8}})"));
  // The unit typed along with the number gives way to the picked one: "10 mg" keeps "10" and
  // becomes "10 milligram(mg)". Answer and description carry the same text for this type.
  value.valueDidEndEditing("10 mg");
  value.pickUnit("milligram(mg)");
  TextParameters body = value.composeBody("66", "3", "TRUE", "2210", std::nullopt);
  EXPECT_EQ(body["answer"], "10 milligram(mg)");
  EXPECT_EQ(body["answerDescription"], "10 milligram(mg)");
  EXPECT_EQ(body["supplementId"], "8");
  EXPECT_EQ(body["medicationId"], "2210");
  EXPECT_EQ(body["taskId"], "66");
  // Without a condition the member is left out altogether; it is not sent as an empty text.
  EXPECT_EQ(body.count("questionCondition"), 0u);

  MedicineQuestion frequency;
  frequency.applyStep(medicationStep(R"({"data": {"medicationQuestions": {"questionType": "FREQUENCY"}}})"));
  // The text ends with a space because the unit is appended directly: "2 times every 1 " and "day"
  // give "2 times every 1 day".
  frequency.frequencyDidChange("2 times every 1 ", "2", "1");
  frequency.pickUnit("day");
  EXPECT_EQ(frequency.composeBody("0", "3", "TRUE", "", "Prescription")["answer"], "2 times every 1 day");
  EXPECT_EQ(frequency.composeBody("0", "3", "TRUE", "", "Prescription")["questionCondition"], "Prescription");

  MedicineQuestion search;
  search.applyStep(medicationStep(R"({"data": {"medicationQuestions": {"questionType": "SEARCH"}}})"));
  // A medicine that the participant typed in has no id of its own to post. The fixed word
  // userAddedMedicine takes that place and the name travels in answerDescription.
  search.pickMedicine("Grandma's balm", "");
  body = search.composeBody("0", "3", "TRUE", "", std::nullopt);
  EXPECT_EQ(body["answer"], "userAddedMedicine");
  EXPECT_EQ(body["answerDescription"], "Grandma's balm");
  // This step brought no supplementId, and the body then says "0".
  EXPECT_EQ(body["supplementId"], "0");
}

TEST(MedicineCompositionTest, AStoredAnswerIsPostedAgainUntilItIsChanged) {
  MedicineQuestion question;
  question.applyStep(medicationStep(R"json({"data": {"medicationQuestions": {"questionType": "TEXT_SELECTION"},
      "choices": [{"id": 1, "choice": "A"}, {"id": 2, "choice": "B"}],
      "medicationAnswers": {"answerChoice": "10 milligram(mg)", "answerDescription": "10 milligram(mg)"}}})json"));
  // Going back, with "FALSE", posts the stored answer just as going forward does.
  EXPECT_EQ(question.composeBody("0", "3", "FALSE", "", std::nullopt)["answer"], "10 milligram(mg)");

  question.questType = MedQuesTypes::TextSelection;
  question.tapRow(1);
  EXPECT_EQ(question.composeBody("0", "3", "TRUE", "", std::nullopt)["answer"], "10 milligram(mg)")
      << "row 1 is the value row: its tap records nothing";
  // Row 2 is the choice with id 2. Here the id is posted, unlike the radio of the medical history,
  // and the stored value in screeningAnswer is emptied so that it cannot be posted in its place.
  question.tapRow(2);
  TextParameters body = question.composeBody("0", "3", "TRUE", "", std::nullopt);
  EXPECT_EQ(body["answer"], "2");
  EXPECT_EQ(body["answerDescription"], "B");
  EXPECT_EQ(question.screeningAnswer, "");
}

// What a stored answer means for the shown question is settled when the step arrives, with no
// table drawn: the row type, the answered flag, a stored unit and a stored choice.
TEST(MedicineSettleTest, AStepSettlesItsStoredAnswerWithoutATable) {
  struct Case {
    const char* type;
    // For medicines the stored answer sits in answerChoice whatever the type, be it an id or a
    // text.
    const char* stored;
    bool answered;
    const char* unit;
    MedQuesTypes rowType;
  };
  // For DICHOTOMOUS the stored text must be the id of a listed choice: "2" is, "9" is not and
  // leaves the question unanswered. SCROLL BAR shares the row type of OPEN_ENDED. CHECKBOX has no
  // row type among the medicine questions, so its stored "1" does not count, other than in the
  // medical history.
  const Case cases[] = {
      {"DICHOTOMOUS", "2", true, "", MedQuesTypes::Dichotomous},
      {"DICHOTOMOUS", "9", false, "", MedQuesTypes::Dichotomous},
      {"FREQUENCY", "2 times every 1 week", true, "week", MedQuesTypes::Frequency},
      {"DURATION_SELECTION", "3 months", true, "months", MedQuesTypes::Duration},
      {"SCROLL BAR", "40", true, "", MedQuesTypes::OpenEnd},
      {"OPEN_ENDED", "", false, "", MedQuesTypes::OpenEnd},
      {"CHECKBOX", "1", false, "", MedQuesTypes::Quest},
  };
  for (const Case& each : cases) {
    MedicineQuestion question;
    question.applyStep(medicationStep(std::string(R"({"data": {"medicationQuestions": {"questionType": ")") +
                                      each.type + R"("}, "choices": [{"id": 1, "choice": "Yes"}, {"id": 2, "choice": "No"}],
        "medicationAnswers": {"answerChoice": ")" + each.stored + R"("}}})"));
    EXPECT_EQ(question.isAnswered, each.answered) << each.type << " " << each.stored;
    EXPECT_EQ(question.answerUnit, each.unit) << each.type;
    EXPECT_EQ(question.questType, each.rowType) << each.type;
  }

  // The stored id is looked up among the choices, so "2" gives the description "No" even though
  // the reply carries no description.
  MedicineQuestion chosen;
  chosen.applyStep(medicationStep(R"({"data": {"medicationQuestions": {"questionType": "DICHOTOMOUS"},
      "choices": [{"id": 1, "choice": "Yes"}, {"id": 2, "choice": "No"}], "medicationAnswers": {"answerChoice": "2"}}})"));
  EXPECT_EQ(chosen.answerDescription, "No");

  MedicineQuestion bare;
  bare.applyStep(medicationStep(R"({"data": {"medicationQuestions": {"questionType": "OPEN_ENDED"},
      "medicationAnswers": {"answerChoice": "x"}}})"));
  EXPECT_EQ(bare.questType, MedQuesTypes::Quest) << "without choices the table has no answer row";
  EXPECT_FALSE(bare.isAnswered);
}

// The engine reports Next where the answer changes, and only when the screen asks after a send
// failed or a step was drawn; it needs no table for it.
TEST(MedicineSettleTest, TheEngineReportsNextWhereTheAnswerChanges) {
  struct Screen : MedicineQuesDelegate {
    void showMedicationQuestion(std::int64_t, bool, const std::string&, const std::string&, const std::string&,
                                std::int64_t, bool, bool) override {}
    void setNextButtonEnabled(bool enabled) override { reports.push_back(enabled); }
    std::vector<bool> reports;
  };
  auto screen = std::make_shared<Screen>();
  MedicineSurveyViewModel engine;
  engine.delegate = screen;
  MedicationSurveyDataModel reply;
  reply.data = medicationStep(R"({"data": {"medicationQuestions": {"questionType": "MULTIPLE_CHOICE"},
      "choices": [{"id": 1, "choice": "A"}, {"id": 2, "choice": "B"}]}})");
  engine.applyMedicationReply(reply);
  EXPECT_TRUE(screen->reports.empty()) << "the screen reports once it has drawn the step";
  // As in the medical history, row 0 is not a choice and row 2 is the second one, so only the last
  // call reports true.
  engine.reportAnswered();
  engine.selectRow(0);
  engine.selectRow(2);
  EXPECT_EQ(screen->reports, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(engine.question.composeBody("0", "3", "TRUE", "", std::nullopt)["answer"], "2");
}

// A read of where a questionnaire stands, held against the step in doubt: by position, and, on the
// question the step left, by the answer stored there (a finished questionnaire opens again at its
// first question with its answers kept).
TEST(StepReadTest, AFinishingStepIsToldFromOneNotAnsweredByTheAnswerStoredWhereItLeft) {
  struct Case {
    const char* name;
    // The step as it was sent: its question, its answer, whether it went forward and, where there
    // was one, the answer already stored when the question was shown.
    StepTaken left;
    // The question the questionnaire stands on now; no value means that it is past the last one.
    std::optional<std::int64_t> standsOn;
    // The answer the read finds stored on the question the step left, if any.
    std::optional<std::string> storedThere;
    bool stored;
    bool finished;
  };
  // Standing anywhere but on the question left proves that the step arrived. Standing on the same
  // question, the stored answer decides: "No" sent and "No" found means stored and finished. That
  // proof fails if the same answer was there before the step, as in "came with the same answer",
  // because the step need not have caused it. A step back is not told by it at all.
  const Case cases[] = {
      {"moved on", {1, "Yes\nYes", true}, 2, std::nullopt, true, false},
      {"past the last", {4, "x\nx", true}, std::nullopt, std::nullopt, true, false},
      {"not answered", {1, "No\nNo", true}, 1, std::nullopt, false, false},
      {"finished there", {1, "No\nNo", true}, 1, "No\nNo", true, true},
      {"another answer stored", {1, "No\nNo", true}, 1, "Yes\nYes", false, false},
      {"came with the same answer", {1, "Yes\nYes", true, "Yes\nYes"}, 1, "Yes\nYes", false, false},
      {"came with another answer", {1, "No\nNo", true, "Yes\nYes"}, 1, "No\nNo", true, true},
      {"a step back", {1, "No\nNo", false}, 1, "No\nNo", false, false},
  };
  for (const Case& each : cases) {
    // The third argument is the very answer that was sent, so there is no later change and
    // changeNotSent must stay false in every case.
    const StepReadShows shows = readShowsOfStep(each.left, each.standsOn, each.left.answer, each.storedThere);
    EXPECT_EQ(shows.stored, each.stored) << each.name;
    EXPECT_EQ(shows.finished, each.finished) << each.name;
    EXPECT_FALSE(shows.changeNotSent) << each.name;
  }
}

// Gives the lists of current and archived medicines without the envelope; the JSON must decode.
MedicationModel medicines(const std::string& json) {
  auto decoded = platform::JSONDecoder::decode<MedicationDataModel>(json);
  EXPECT_TRUE(decoded.ok()) << json;
  return decoded.value().data;
}

// The answers of a "+" questionnaire kept in question order, each question's latest, and the
// medicine they name found only as a new entry of the list.
TEST(KeptMedicationAnswersTest, KeepsOneStepPerQuestionInOrderAndFindsOnlyANewEntry) {
  // Question 2 is sent twice. The second time replaces the first and drops question 3, whose "10
  // mg" belonged to the old medicine, so two steps are left.
  KeptMedicationAnswers kept;
  kept.sent(1, "DICHOTOMOUS", {{"answer", "Yes"}});
  kept.sent(2, "SEARCH", {{"answer", "2"}, {"answerDescription", "Old cream"}});
  kept.sent(3, "TEXT_SELECTION", {{"answer", "10 mg"}});
  // Back to M2 and another medicine: M3's step goes with the old one.
  kept.sent(2, "SEARCH", {{"answer", "3"}, {"answerDescription", "Demo cream"}});
  ASSERT_EQ(kept.steps().size(), 2u);
  EXPECT_EQ(kept.steps()[0].question, 1);
  EXPECT_EQ(kept.steps()[1].body.at("answerDescription"), "Demo cream");

  // The same list is asked about twice. Without a list from before, an entry cannot be called new;
  // with it, id 7 is known and is again not new.
  const auto before = medicines(R"({"data": {"current": [{"id": 7, "medicineName": "Demo cream"}], "archived": []}})");
  EXPECT_FALSE(kept.addedIn(before)) << "the list before is not known";
  kept.listedBefore(before);
  EXPECT_FALSE(kept.addedIn(before)) << "a medicine of the same name listed before";
  // Id 9 was not in the earlier list and has the right name, so it counts as added, even among the
  // archived medicines.
  EXPECT_TRUE(kept.addedIn(medicines(R"({"data": {"current": [{"id": 7, "medicineName": "Demo cream"}],
                                                  "archived": [{"id": 9, "medicineName": "Demo cream"}]}})")));
  // Both conditions must hold for one entry: id 9 is new but has another name, and the entry with
  // the right name has no id that could tell it from the old one.
  EXPECT_FALSE(kept.addedIn(medicines(R"({"data": {"current": [{"id": 9, "medicineName": "Other"},
                                                               {"medicineName": "Demo cream"}], "archived": []}})")));
  // Clearing forgets the earlier list together with the steps, so listedBefore has to be called
  // again before addedIn can find anything.
  kept.clear();
  EXPECT_TRUE(kept.steps().empty());
  EXPECT_FALSE(kept.knowsTheListBefore());
}

}  // namespace
}  // namespace app
