#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/network/records/choice.h"
#include "src/network/records/screen_ques_data_model.h"
#include "src/base/ques_types.h"
#include "src/components/unsent_answer.h"

namespace app {

// What one row of the screening table shows.
struct ScreeningRowLook {
  enum class Kind { question, choice, checkbox, freeText, slider, scale, empty };
  Kind kind = Kind::empty;
  // The question's line, or the choice's label.
  std::string text;
  // Highlighted or ticked.
  bool chosen = false;
  // Free-text rows: what the field shows.
  std::string fieldText;
  // Slider rows: the step, 0 to 10; scale rows: where the ruler stands, 0 to 100.
  int value = 0;
  // Slider rows: the participant has moved the thumb on this question.
  bool moved = false;
};

// What the screening posts for the question on screen.
struct ScreeningAnswerTexts {
  std::string answer;
  std::string answerDescription;
};

// The screening question on screen and the participant's answer to it: how each row looks, what
// a tap or a typed text records, and what is posted. It holds no views.
class ScreeningQuestionState {
 public:
  // Installs the step's question and starts the answer from the one on record, so that moving on
  // unchanged posts it again. A step without "choices" carries no question: nothing changes and
  // the answer is "false". The question on screen shown again while the participant's answer to it
  // is unsent keeps that answer (see `UnsentAnswer`).
  bool applyStep(const QuesDataClass& step);
  // A step carrying the answer on screen was answered.
  void answerSent() { unsent.sent(); }

  // The question row, a row per choice, and the free-text row while a multiple-choice question
  // shows it.
  std::size_t rowCount() const;
  ScreeningRowLook rowLook(std::size_t row) const;
  // A participant's tap on a row.
  void tapRow(std::size_t row);
  // A free-text row's text once its editing ended.
  void textDidEndEditing(const std::string& text);
  // The value a slider or scale row reports, as decimal text.
  void valueDidChange(const std::string& value);
  // Whether the question on screen has an answer; it enables Next.
  bool isAnswered() const;
  // The answer to post, completed by the question type.
  ScreeningAnswerTexts compose();

  std::string questListData;
  std::string cellType;
  std::vector<Choice> choices;
  std::int64_t indexQues = 0;
  std::string answerStr;
  std::string answerDescription;
  std::string textFieldStr;
  bool isShowField = false;
  // A slider or scale row has reported a value since the question was installed.
  bool hasMovedValue = false;
  UnsentAnswer unsent;

 private:
  // The type whose answer rows the screening lays out; none for a type it does not lay out.
  std::optional<QuesTypes> answerType() const;
  bool isFreeTextQuestion() const;
  // A slider or a scale: one number picked on a control, "0" until it moves.
  bool isNumberQuestion() const;
  // The row of the free-text field of a multiple-choice question.
  std::size_t freeTextRow() const { return choices.size() + 1; }
  void clearAnswer();
  void seedAnswer(const std::string& storedChoice, const std::string& storedDescription);
};

}  // namespace app
