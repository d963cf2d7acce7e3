/*
 * Steps through two fixed questions and keeps the yes-or-no state of the one shown. nextQuestion
 * only raises the count; the shown question changes, and the answer is cleared, at the following
 * setupQuestion, which must also run once before question() gives anything.
 */
#include "src/photographs/scalp_question_rules.h"

#include "src/base/session_store.h"

namespace app {

void ScalpQuestionRules::setupQuestion() {
  yesSelected_ = false;
  noSelected_ = false;
  isProceed_.reset();
  currentQues_ = currentQuestionCount_;
}

std::optional<ScalpQuestionRules::Question> ScalpQuestionRules::question() const {
  if (currentQues_ == 1) {
    return Question{"Do you have eczema on the right side of your scalp?", "Optional Right side part",
                    "optionalRightSideOfHead", SessionKey::optionalRightSide};
  }
  if (currentQues_ == 2) {
    return Question{"Do you have eczema on the left side of your scalp?", "Optional Left side part",
                    "optionalLeftSideOfHead", SessionKey::optionalLeftSide};
  }
  return std::nullopt;
}

void ScalpQuestionRules::tapYes() { tap(true); }
void ScalpQuestionRules::tapNo() { tap(false); }

void ScalpQuestionRules::tap(bool yes) {
  bool& tapped = yes ? yesSelected_ : noSelected_;
  bool& other = yes ? noSelected_ : yesSelected_;
  tapped = !tapped;
  if (tapped) other = false;
  // Tapping yes gives true; tapping yes again clears both buttons and gives false.
  isProceed_ = tapped ? yes : !yes;
}

}  // namespace app
