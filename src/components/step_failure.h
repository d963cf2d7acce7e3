#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "src/base/alerts.h"
#include "src/base/error_alert_title.h"
#include "src/components/screen_request.h"
#include "src/components/told_lost.h"
#include "src/network/idempotency_key.h"

namespace app {

// A reply with nothing in it, neither a step nor a reason, reads as a network fault: the screen
// asks the participant to check the network.
inline constexpr const char* kNoStepText = "internet issue";

// The text a failed step is told with: the back end's reason in its own words, a reply with
// nothing in it as a network fault, any other failure as the transfer or decoder wrote it.
inline std::string stepFailureText(const RequestFailure& failure) {
  if (failure.stated) return failure.text;
  return failure.empty ? std::string(kNoStepText) : failure.text;
}

// The alert title of a failed step: a refusal is its reason, never a network fault; other failures
// are titled by their words.
inline std::string stepAlertTitle(const RequestFailure& failure) {
  if (failure.stated) return failure.text;
  return alertTitleForError(stepFailureText(failure), ErrorTitleList::network);
}

// Refused as too late (something recorded since depends on the step's first words), the step
// changed nothing: the screen reads what the server holds before offering anything.
inline bool readsStateAfter(const RequestFailure& failure) { return failure.code == refusedAsTooLate; }

// A questionnaire's step whose outcome is left unknown (see `ToldLost`), held against the question
// it left. The next read of where the questionnaire stands settles it: on another question than
// the one the step left, or with the questionnaire handed in, the step was stored; on the same
// question it was not, and the alert stands.
class StepToldLost {
 public:
  // The step that left `question` was told lost by `showAlert(alertTitle, message, button)`.
  void told(std::int64_t question, std::string alertTitle, std::string button, std::string message = "") {
    lost_.told(question, std::move(alertTitle), std::move(message), std::move(button));
  }
  // A step that records leaves `question`: its outcome is open until its reply comes.
  void leaving(std::int64_t question) { lost_.leaving(question); }
  void answered() { lost_.answered(); }
  // A step's outcome is still open: its reply has not come, or it was told lost.
  bool isUnsettled() const { return lost_.inDoubt(); }
  // Whether the back end showing `question` now proves stored a step that left `left` and was
  // told lost, or whose reply has not come yet.
  bool provesStored(std::int64_t left, std::int64_t question) const {
    return question != left && lost_.provesStored([left](std::int64_t given) { return given == left; });
  }
  // The back end shows `question` now.
  void settledBy(std::int64_t question) {
    lost_.settledBy([question](std::int64_t given) { return given != question; });
  }
  // The back end holds the questionnaire as handed in: every step of it was stored.
  void settledAsHandedIn() {
    lost_.settledBy([](std::int64_t) { return true; });
  }

 private:
  ToldLost<std::int64_t> lost_;
};

}  // namespace app
