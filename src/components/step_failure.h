#pragma once

#include <string>

#include "src/base/error_alert_title.h"
#include "src/components/screen_request.h"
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

// What a failed step leaves of its key: refused as too late it ends, so the participant's next act
// goes under a new key; after any other failure the same key goes out again.
inline void settleFailedStep(QuestionnaireStepKeys& keys, const RequestFailure& failure) { keys.refused(failure.code); }

}  // namespace app
