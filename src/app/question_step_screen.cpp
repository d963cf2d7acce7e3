#include "src/app/question_step_screen.h"

#include <charconv>
#include <sstream>

#include "platform/ui/view.h"
#include "src/base/alerts.h"

namespace app {

bool QuestionStepScreen::leaveQuestion() {
  if (auto root = viewIfLoaded()) root->endEditing(true);
  return !holdsRefusedText();
}

std::vector<UnsentThing> QuestionStepScreen::unsentThings() const {
  if (auto whole = givenWhole()) return {std::move(*whole)};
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

void QuestionStepScreen::stepLeaving(const StepTaken& step) {
  // Named by the whole it gives (the medicine its Submit adds), else by its own answer.
  auto whole = step.forward && stepGivesTheWhole() ? givenWhole() : std::nullopt;
  if (whole) whole->outcome = SendOutcome::maybeSaved;
  if (whole && keepWholeLeaving(*whole)) return;
  stepKeysOnScreen().leaving(keptStamp(step), answerOnScreen(SendOutcome::saved).isSaved(),
                             whole ? std::move(*whole) : answerOnScreen(SendOutcome::maybeSaved));
}

namespace {

// The digest kept for an answer the question came with, where it came with none.
constexpr std::string_view noneStored = "-";

}  // namespace

// "<question> <F|B> <answer's digest> <stored answer's digest, or ->".
std::string QuestionStepScreen::keptStamp(const StepTaken& step) {
  return std::to_string(step.question) + (step.forward ? " F " : " B ") + QuestionnaireStepKeys::digestOf(step.answer) +
         ' ' + (step.shownStored ? QuestionnaireStepKeys::digestOf(*step.shownStored) : std::string(noneStored));
}

std::optional<StepTaken> QuestionStepScreen::stepOfKeptStamp(const std::string& stamp) {
  std::istringstream parts(stamp);
  std::string question, direction, answer, shownStored;
  if (!(parts >> question >> direction >> answer >> shownStored)) return std::nullopt;
  StepTaken step{.answer = answer, .forward = direction == "F"};
  const auto read = std::from_chars(question.data(), question.data() + question.size(), step.question);
  if (read.ec != std::errc() || read.ptr != question.data() + question.size()) return std::nullopt;
  if (shownStored != noneStored) step.shownStored = shownStored;
  return step;
}

void QuestionStepScreen::settleKeptStep(const StepTaken& left, std::optional<std::int64_t> standsOn,
                                        const std::optional<std::string>& storedThere) {
  const auto stored = storedThere ? std::optional(QuestionnaireStepKeys::digestOf(*storedThere)) : std::nullopt;
  // Missing, it stays in doubt under its key: the next step from its question reads first.
  if (!readShowsOfStep(left, standsOn, left.answer, stored).stored) return;
  const auto root = viewIfLoaded();
  const bool onShow = root && root->window() && !shownAlertCover();
  if (const auto told = stepKeysOnScreen().keptStepStored(onShow)) showAlert(*told, "", "OK");
}

void QuestionStepScreen::offerFirstStepAgain(const std::string& alertTitle,
                                             std::initializer_list<platform::UIView*> withoutQuestion,
                                             platform::UIView& back, std::function<void()> askAgain) {
  for (platform::UIView* view : withoutQuestion) view->setHidden(true);
  back.setHidden(false);
  // OK leaves the participant on Back, so a read that keeps failing never holds them here.
  showAlertWithTwoActions(alertTitle, "", "OK", [] {}, "Retry", std::move(askAgain));
}

}  // namespace app
