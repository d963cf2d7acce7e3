#include "src/app/question_step_screen.h"

#include "platform/ui/view.h"

namespace app {

bool QuestionStepScreen::leaveQuestion() {
  if (auto root = viewIfLoaded()) root->endEditing(true);
  return !holdsRefusedText();
}

void QuestionStepScreen::takeReply(const std::function<void()>& install) {
  leaveQuestion();
  install();
}

}  // namespace app
