#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/network/records/choice.h"
#include "src/base/ques_types.h"
#include "src/network/records/survey_data_model.h"
#include "src/components/unsent_answer.h"

namespace app {

// How one row of the survey table is to look, as the answer rules decide it.
struct SurveyRowLook {
  // None: a plain empty row (a type the survey does not know).
  std::optional<QuesTypes> type;
  // The choice label; radio and check-box rows carry their letter ("a. Yes").
  std::string text;
  // Coloured, ticked or marked as the answer.
  bool chosen = false;
  // Text rows: what the field shows.
  std::string fieldText;
  // Slider rows: the selected step, 0 to 10, and whether the participant has moved the thumb on
  // this question (until then the end label keeps the scale's end).
  std::size_t stepIndex = 0;
  bool stepMoved = false;
  // Scale rows: where the ruler stands, 0 to 100.
  int rulerValue = 0;
};

// What the survey posts for the question on screen.
struct SurveyAnswerTexts {
  std::string answer;
  std::string answerDescription;
  // The question came with an answer on record and the participant emptied it (every box
  // unticked, the field cleared): a blank in its place, not the answer left as it was.
  bool emptied = false;
};

// The current survey question and the participant's answer to it, with every answer rule of the
// survey: how each row is drawn, what a tap or a cell report records, and what is posted. It
// holds no views, so the rules are tested as tables.
class SurveyQuestionState {
 public:
  static constexpr std::size_t kLargestStep = 10;
  static constexpr int kLargestScaleValue = 100;

  // Takes the question of a step. An information page (non-empty "information") or a step
  // without choices leaves the question as it was; answers "whether the question was replaced".
  // The question on screen shown again while the participant's answer to it is unsent (a read as
  // the screen appears, or after a failed step) keeps that answer (see `UnsentAnswer`).
  bool applyStep(const SurveyDataClass& step);
  // Empties the answer after an accepted step. A newly installed question that has an answer on
  // record starts from it, so moving on unchanged posts that answer again rather than a blank. An
  // unsent answer kept by `applyStep` stays.
  void resetAnswer(bool questionReplaced);
  // A step carrying the answer on screen was answered.
  void answerSent() { unsent.sent(); }

  std::size_t rowCount() const { return 1 + choices.size(); }
  // Row 0 is the question; other rows show choice row - 1. Reads only: every change below
  // leaves the answer settled for drawing.
  SurveyRowLook rowLook(std::size_t row) const;
  // A participant's tap on a choice row; answers whether the blood-draw check follows (a yes/no
  // choice on a one-question survey).
  bool tapRow(std::size_t row);

  // Cell reports.
  void textDidEndEditing(const std::string& text);
  // The field's text was refused; the answer stays as it was until the field is corrected.
  void textWasRefused() {
    hasRefusedText = true;
    ++refusals;
  }
  // Answers whether the screen should hear of the answered flag.
  bool stepDidChange(const std::string& value);
  void scaleValueDidChange(const std::string& value);

  // The answer to post, completed by the question type.
  SurveyAnswerTexts compose();

  // Whether the question is one of the text types.
  bool isTextQuestion() const;

  std::string questListData;
  std::string cellType;
  std::vector<Choice> choices;
  std::optional<std::int64_t> questionId;
  std::string screeningAnswer;
  std::string storedDescription;
  // The question was installed with an answer on record (kept even once a tap lets go of it).
  bool hadAnswerOnRecord = false;
  std::optional<bool> isLastQues;
  std::int64_t indexQues = 0;
  std::string surveytitle;

  std::string answerStr;
  std::string answerDescription;
  std::string textFieldStr;
  bool isAnswered = false;
  // The step slider has reported a value that is not a negative whole number since the last post.
  bool isSliderMoved = false;
  // The step slider has reported any value since this question was installed.
  bool hasMovedStep = false;
  std::size_t answerCount = 0;
  bool hasRefusedText = false;
  // How often a text was refused, so a screen can tell whether the field has just said why.
  std::size_t refusals = 0;
  UnsentAnswer unsent;

 private:
  std::optional<QuesTypes> choiceType() const;
  bool isChosenChoice(const Choice& choice) const;
  std::string lettered(std::size_t index, const Choice& choice) const;
  // Ticks the choices named by the check-box answer on record.
  void applyStoredTicks();
  // What the rows imply for the answer (the answered flag, the count of ticks, the defaults of
  // the slider and the scale), brought up to date after a change.
  void settle();
  bool recordTap(std::size_t row);
  void takeAnswerOnRecord();
  // `applyStep` kept the unsent answer: `resetAnswer` leaves it.
  bool keepsUnsentAnswer_ = false;
  // The answer and its description, as posted.
  std::pair<std::string, std::string> composeTexts();
};

// A choice's id as posted: its decimal id, "0" when it has none.
std::string choiceIdText(const Choice& choice);

}  // namespace app
