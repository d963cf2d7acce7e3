// The answer rules of the survey, question type by question type, without views.

#include "src/components/survey_question_state.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/src/surveys/survey_fixtures.h"

namespace app {
namespace {

using survey_test::choice;
using survey_test::questionStep;
using survey_test::yesNo;

// Takes a step in the way a read does: applyStep installs the question, and its result goes
// straight to resetAnswer, which settles the answer the state starts from. The order matters, as
// the second call depends on what the first returned.
SurveyQuestionState installed(const SurveyDataClass& step) {
  SurveyQuestionState state;
  state.resetAnswer(state.applyStep(step));
  return state;
}

// Tap the rows, then post: what goes out as answer and description.
struct TapCase {
  const char* type;
  // Row numbers, not choice indexes: row 0 is the question, so row 1 is the first choice.
  std::vector<std::size_t> taps;
  const char* answer;
  const char* description;
};

TEST(SurveyQuestionStateTest, TapsComposeTheAnswerOfEachType) {
  // The ids differ from both the row numbers and the indexes, so posting a position in place of an
  // id would show up.
  const std::vector<Choice> choices = {choice(4, "Never"), choice(7, "Often"), choice(9, "Always")};
  // Check boxes toggle: rows 1 and 3 give ids 4 and 9, and tapping row 1 twice leaves nothing.
  // Single-choice kinds keep the last tap, so 1 then 2 posts 7. An untouched slider or scale posts
  // 0 and not a blank, while taps on a text question or an unknown type leave the answer empty.
  const TapCase cases[] = {
      {"CHECKBOX", {1, 3}, "4,9", "Never,Always"},
      {"CHECKBOX", {1, 1}, "", ""},
      {"CHECKBOX", {}, "", ""},
      {"RADIO", {1, 2}, "7", "Often"},
      {"MULTIPLE_CHOICE", {3}, "9", "Always"},
      {"DICHOTOMOUS", {2}, "7", "Often"},
      {"SLIDER", {}, "0", "0"},
      {"SCALE", {}, "0", "0"},
      {"OPEN_ENDED", {1}, "", ""},
      {"SOMETHING ELSE", {1}, "", ""},
  };
  for (const TapCase& c : cases) {
    SurveyQuestionState state = installed(questionStep(c.type, choices));
    for (std::size_t row : c.taps) {
      state.tapRow(row);
    }
    const SurveyAnswerTexts posted = state.compose();
    EXPECT_EQ(posted.answer, c.answer) << c.type;
    EXPECT_EQ(posted.answerDescription, c.description) << c.type;
  }
}

TEST(SurveyQuestionStateTest, RowsDrawTheirLabelsAndTheChosenChoice) {
  // The stored answer is matched by id: 7 marks the second choice, although that is row 2 with the
  // letter b.
  SurveyQuestionState radio = installed(questionStep("RADIO", {choice(4, "Never"), choice(7, "Often")}, "7"));
  EXPECT_EQ(radio.rowLook(0).text, "How was your skin on average this week?");
  EXPECT_EQ(radio.rowLook(0).type, QuesTypes::Quest);
  const SurveyRowLook first = radio.rowLook(1);
  const SurveyRowLook second = radio.rowLook(2);
  EXPECT_EQ(first.text, "a. Never");
  EXPECT_FALSE(first.chosen);
  EXPECT_EQ(second.text, "b. Often");
  EXPECT_TRUE(second.chosen);
  EXPECT_TRUE(radio.isAnswered);

  // A question type that has no row of its own leaves the row's type empty, which the caller has
  // to be ready for.
  SurveyQuestionState unknown = installed(questionStep("RANKING", {choice(1, "One")}));
  EXPECT_FALSE(unknown.rowLook(1).type);
}

TEST(SurveyQuestionStateTest, ChoicesWithoutIdPostZero) {
  // The id is left unset on purpose; only the label is filled in.
  Choice anonymous;
  anonymous.choice = "Sometimes";
  SurveyQuestionState state = installed(questionStep("RADIO", {anonymous}));
  state.tapRow(1);
  EXPECT_EQ(state.compose().answer, "0");
}

TEST(SurveyQuestionStateTest, MoreChoicesThanLettersLoseTheLetterNotTheLabel) {
  std::vector<Choice> many;
  // Ids and labels start at 1, so row n shows Option n. Row 26 gets the last letter, z, and from
  // row 27 on the prefix is dropped while the label stays.
  for (int i = 0; i < 30; ++i) many.push_back(choice(i + 1, "Option " + std::to_string(i + 1)));
  for (const char* type : {"RADIO", "CHECKBOX"}) {
    SurveyQuestionState state = installed(questionStep(type, many));
    EXPECT_EQ(state.rowLook(26).text, "z. Option 26") << type;
    EXPECT_EQ(state.rowLook(27).text, "Option 27") << type;
    EXPECT_EQ(state.rowLook(30).text, "Option 30") << type;
  }
}

// A question shown again with its answer on record posts that answer when left unchanged.
TEST(SurveyQuestionStateTest, AStoredAnswerIsPostedAgainWhenUnchanged) {
  const std::vector<Choice> choices = {choice(4, "Never"), choice(7, "Often")};
  // A null storedDescription stands for a step that came without one; the fill-in row shows that
  // the description then falls back to the answer, 42.
  const struct {
    const char* type;
    const char* stored;
    const char* storedDescription;
    const char* answer;
    const char* description;
  } cases[] = {
      {"DICHOTOMOUS", "7", "Often", "7", "Often"},
      {"MULTIPLE_CHOICE", "4", "Never", "4", "Never"},
      {"RADIO", "7", "Often", "7", "Often"},
      {"SLIDER", "6", "6", "6", "6"},
      {"OPEN_ENDED", "Dry patches", "Dry patches", "Dry patches", "Dry patches"},
      {"Fill in the blank(OPEN_ENDED)", "42", nullptr, "42", "42"},
      {"CHECKBOX", "4,7", "Never,Often", "4,7", "Never,Often"},
      {"SCALE", "73", "73", "73", "73"},
  };
  for (const auto& c : cases) {
    // The null pointer has to become nullopt here, because building a std::string from a null
    // pointer is undefined.
    SurveyQuestionState state =
        installed(questionStep(c.type, choices, c.stored,
                               c.storedDescription ? std::optional<std::string>(c.storedDescription) : std::nullopt));
    EXPECT_TRUE(state.isAnswered) << c.type;
    const SurveyAnswerTexts posted = state.compose();
    EXPECT_EQ(posted.answer, c.answer) << c.type;
    EXPECT_EQ(posted.answerDescription, c.description) << c.type;
  }
}

TEST(SurveyQuestionStateTest, AStoredTextIsShownAndAnEmptiedFieldPostsABlank) {
  SurveyQuestionState state = installed(questionStep("OPEN_ENDED", {choice(1, "")}, "Dry patches"));
  EXPECT_EQ(state.rowLook(1).fieldText, "Dry patches");
  // Emptying a stored text leaves the question answered. The blank answer alone could also mean it
  // was never filled in, so the emptied flag carries the difference.
  state.textDidEndEditing("");
  const SurveyAnswerTexts posted = state.compose();
  EXPECT_EQ(posted.answer, "");
  EXPECT_TRUE(posted.emptied);
  EXPECT_TRUE(state.isAnswered);
}

// Only an answer on record that the participant emptied is posted as emptied: a question that
// came without one is merely blank, and one changed to another answer is that answer.
TEST(SurveyQuestionStateTest, AnAnswerOnRecordEmptiedIsPostedAsEmptied) {
  const std::vector<Choice> boxes = {choice(4, "Never"), choice(7, "Often")};
  const struct {
    const char* name;
    std::optional<std::string> stored;
    std::vector<std::size_t> taps;
    const char* answer;
    bool emptied;
  } cases[] = {
      {"every box unticked", "4,7", {1, 2}, "", true},
      {"unticked and another ticked", "4", {1, 2}, "7", false},
      {"left as it was", "4", {}, "4", false},
      {"a box ticked and unticked, none on record", std::nullopt, {1, 1}, "", false},
  };
  for (const auto& c : cases) {
    // Each row number toggles one box against the stored ids. From 4, tapping rows 1 and 2 unticks
    // 4 and ticks 7, so 7 is posted and nothing counts as emptied. Without a stored answer, the
    // same box ticked and unticked ends blank but not emptied.
    SurveyQuestionState state = installed(questionStep("CHECKBOX", boxes, c.stored));
    for (std::size_t row : c.taps) state.tapRow(row);
    const SurveyAnswerTexts posted = state.compose();
    EXPECT_EQ(posted.answer, c.answer) << c.name;
    EXPECT_EQ(posted.emptied, c.emptied) << c.name;
  }
}

TEST(SurveyQuestionStateTest, AStoredCheckBoxAnswerCanBeChanged) {
  // The ids go from 4,7 to 4 and then to 4,9. The step is given no description, so the posted
  // labels have to come from the choices.
  SurveyQuestionState state =
      installed(questionStep("CHECKBOX", {choice(4, "Never"), choice(7, "Often"), choice(9, "Always")}, "4,7"));
  state.tapRow(2);  // untick "Often"
  EXPECT_TRUE(state.rowLook(1).chosen);
  EXPECT_FALSE(state.rowLook(2).chosen);
  state.tapRow(3);
  const SurveyAnswerTexts posted = state.compose();
  EXPECT_EQ(posted.answer, "4,9");
  EXPECT_EQ(posted.answerDescription, "Never,Always");
}

TEST(SurveyQuestionStateTest, SliderAndScaleRowsShowTheRecordedAnswer) {
  SurveyQuestionState slider = installed(questionStep("SLIDER", {choice(1, "")}));
  EXPECT_EQ(slider.rowLook(1).stepIndex, 0u);
  // The answer travels as text and the row turns it back into a number, so the string 7 becomes
  // step 7.
  slider.stepDidChange("7");
  EXPECT_EQ(slider.rowLook(1).stepIndex, 7u);
  EXPECT_EQ(slider.compose().answer, "7");

  // Outside 0 to 10 (or not a number) the thumb rests on 0; the answer stays as recorded.
  for (const char* stored : {"11", "-1", "abc", "99999999999999999999"}) {
    // The values cover one past the top, one below the bottom, a non-number, and a number too
    // large for 64 bits, which the parser has to survive. The fallback to 0 is for drawing only
    // and must not leak into what is posted.
    SurveyQuestionState odd = installed(questionStep("SLIDER", {choice(1, "")}, stored));
    EXPECT_EQ(odd.rowLook(1).stepIndex, 0u) << stored;
    EXPECT_EQ(odd.compose().answer, stored);
  }

  SurveyQuestionState scale = installed(questionStep("SCALE", {choice(1, "")}));
  EXPECT_EQ(scale.rowLook(1).rulerValue, 0);
  scale.scaleValueDidChange("64");
  EXPECT_EQ(scale.rowLook(1).rulerValue, 64);
  EXPECT_EQ(scale.compose().answer, "64");
  // A stored scale value reaches the ruler in the same way as a dragged one, and it serves as the
  // description too.
  SurveyQuestionState stored = installed(questionStep("SCALE", {choice(1, "")}, "7"));
  EXPECT_EQ(stored.rowLook(1).rulerValue, 7);
  EXPECT_EQ(stored.compose().answerDescription, "7");
}

TEST(SurveyQuestionStateTest, AFreshQuestionIsBlankUntilAnswered) {
  SurveyQuestionState state = installed(questionStep("DICHOTOMOUS", yesNo()));
  EXPECT_FALSE(state.isAnswered);
  // Unlike a slider, which posts 0 when untouched, a yes/no question has no default and posts a
  // blank.
  EXPECT_EQ(state.compose().answer, "");
  state.tapRow(1);
  EXPECT_TRUE(state.isAnswered);
}

TEST(SurveyQuestionStateTest, InformationPagesAndStepsWithoutChoicesKeepTheQuestion) {
  SurveyQuestionState state = installed(questionStep("RADIO", yesNo()));
  // This step is turned down because it carries information text. Its type differs from the
  // installed one, so cellType would show it if the step had been taken in.
  SurveyDataClass page = questionStep("OPEN_ENDED", {});
  page.information = "Next: a few questions about itch.";
  EXPECT_FALSE(state.applyStep(page));
  EXPECT_EQ(state.cellType, "RADIO");
  SurveyDataClass noChoices = questionStep("OPEN_ENDED", {});
  // The choices are now absent altogether, not merely an empty list.
  noChoices.choices.reset();
  EXPECT_FALSE(state.applyStep(noChoices));
  // Three rows are the question and the two choices of the radio step installed first, so neither
  // refused step has touched them.
  EXPECT_EQ(state.rowCount(), 3u);
}

TEST(SurveyQuestionStateTest, OnlyAYesNoChoiceOnAOneQuestionSurveyAsksForTheBloodDrawCheck) {
  // The return value of tapRow is what asks for the check. The first state is a yes/no question
  // built with 1 and returns true; the same tap returns false when the number is 2 or when the
  // type is RADIO. The choice itself is recorded as usual, so answerDescription reads No.
  SurveyQuestionState single = installed(questionStep("DICHOTOMOUS", yesNo(), std::nullopt, std::nullopt, 1, true));
  EXPECT_TRUE(single.tapRow(2));
  EXPECT_EQ(single.answerDescription, "No");
  SurveyQuestionState later = installed(questionStep("DICHOTOMOUS", yesNo(), std::nullopt, std::nullopt, 2, true));
  EXPECT_FALSE(later.tapRow(2));
  SurveyQuestionState radio = installed(questionStep("RADIO", yesNo(), std::nullopt, std::nullopt, 1, true));
  EXPECT_FALSE(radio.tapRow(2));
}

}  // namespace
}  // namespace app

namespace app {
namespace {

using survey_test::choice;
using survey_test::questionStep;

// An answer given to each kind of question, then a read: of the same question (as the screen
// appears again), of the same question once a step carried the answer, or of another question.
struct UnsentCase {
  const char* type;
  // Runs twice for each case, each time on a state that starts from the stored answer, so it must
  // lead to the same result both times.
  std::function<void(SurveyQuestionState&)> give;
  const char* given;
};

TEST(SurveyQuestionStateTest, AnUnsentAnswerOutlivesAReadOfItsQuestionOnly) {
  const std::vector<Choice> choices = {choice(4, "Never"), choice(7, "Often"), choice(9, "Always")};
  const UnsentCase cases[] = {
      {"RADIO", [](SurveyQuestionState& s) { s.tapRow(2); }, "7"},
      {"DICHOTOMOUS", [](SurveyQuestionState& s) { s.tapRow(3); }, "9"},
      // The first tick adds to the ones on record.
      {"CHECKBOX", [](SurveyQuestionState& s) { s.tapRow(3); }, "4,9"},
      {"SLIDER", [](SurveyQuestionState& s) { s.stepDidChange("7"); }, "7"},
      {"SCALE", [](SurveyQuestionState& s) { s.scaleValueDidChange("63"); }, "63"},
      {"SCROLL BAR", [](SurveyQuestionState& s) { s.textDidEndEditing("3"); }, "3"},
      {"OPEN_ENDED", [](SurveyQuestionState& s) { s.textDidEndEditing("cream in the morning"); },
       "cream in the morning"},
  };
  for (const UnsentCase& c : cases) {
    // The server holds "4" for every kind but the text ones, which it holds as "old".
    const std::string stored = std::string(c.type) == "OPEN_ENDED" || std::string(c.type) == "SCROLL BAR" ? "old" : "4";
    // One step object serves for every read of the same question, while a step built with 3 counts
    // as another question.
    const SurveyDataClass shown = questionStep(c.type, choices, stored, stored);
    SurveyQuestionState state = installed(shown);
    c.give(state);
    // Reading the same question again must not put the stored answer back over one that has not
    // been sent.
    state.resetAnswer(state.applyStep(shown));
    EXPECT_EQ(state.compose().answer, c.given) << c.type << ": read of the same question";

    // Once the answer is sent it is no longer held, so the next read takes what the step carries.
    // The step still holds the old value here, which makes the switch visible.
    state.answerSent();
    state.resetAnswer(state.applyStep(shown));
    EXPECT_EQ(state.compose().answer, stored) << c.type << ": read after the step was answered";

    // Gives the answer again without sending it. The read of another question drops it, so coming
    // back to the first one shows the stored answer and not the unsent one.
    c.give(state);
    state.resetAnswer(state.applyStep(questionStep(c.type, choices, stored, stored, 3)));
    state.resetAnswer(state.applyStep(shown));
    EXPECT_EQ(state.compose().answer, stored) << c.type << ": another question came between";
  }
}

TEST(SurveyQuestionStateTest, AnUnchangedAnswerIsNotHeldAgainstARead) {
  SurveyQuestionState state = installed(questionStep("OPEN_ENDED", {choice(1, "Your answer")}, "old", "old"));
  // The field hands back what it showed as its editing ends.
  state.textDidEndEditing("old");
  // Text equal to what was shown does not count as an unsent answer, so a read of the same
  // question brings in the newer value. Otherwise merely leaving the field would hide changes made
  // on the server.
  state.resetAnswer(state.applyStep(questionStep("OPEN_ENDED", {choice(1, "Your answer")}, "newer", "newer")));
  EXPECT_EQ(state.compose().answer, "newer");
}

}  // namespace
}  // namespace app
