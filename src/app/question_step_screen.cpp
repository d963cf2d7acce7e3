#include "src/app/question_step_screen.h"

#include "platform/ui/view.h"
#include "src/base/alerts.h"

namespace app {

bool QuestionStepScreen::leaveQuestion() {
  if (auto root = viewIfLoaded()) root->endEditing(true);
  return !holdsRefusedText();
}

std::vector<UnsentThing> QuestionStepScreen::unsentThings() const {
  if (!questionWithUnsentAnswer()) return {};
  return {answerOnScreen(stepKeysOnScreen().isInDoubt() ? SendOutcome::maybeSaved : SendOutcome::notSaved)};
}

UnsentThing QuestionStepScreen::answerOnScreen(SendOutcome outcome) const {
  const auto question = questionWithUnsentAnswer();
  // A question that came without its words is still the participant's answer.
  if (!question || question->find_first_not_of(" \t\n") == std::string::npos) return {"answer", std::nullopt, outcome};
  return {"answer to", *question, outcome};
}

void QuestionStepScreen::takeReply(const std::function<void()>& install) {
  leaveQuestion();
  install();
  // What the reply shows is where the questionnaire stands now: a step sent earlier is no more
  // what a later read is held against.
  sent_.reset();
}

void QuestionStepScreen::showStepStored(bool changeNotSent, const std::function<void()>& show) {
  sent_.reset();
  // Named before the question the back end stands on takes its place.
  const std::string firstGiven = answerOnScreen(SendOutcome::saved).savedAsFirstGiven();
  show();
  if (changeNotSent) showAlert(firstGiven, kStepChangeNotSent, "OK");
}

void QuestionStepScreen::offerFirstStepAgain(const std::string& alertTitle,
                                             std::initializer_list<platform::UIView*> withoutQuestion,
                                             platform::UIView& back, std::function<void()> askAgain) {
  for (platform::UIView* view : withoutQuestion) view->setHidden(true);
  back.setHidden(false);
  showAlertWithAction(alertTitle, "", "Retry", std::move(askAgain));
}

}  // namespace app
