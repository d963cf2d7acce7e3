#pragma once

#include <string>

#include "server/call.h"
#include "server/handlers.h"

namespace study_server {

// How a call sent again under its key with other words (a correction) is carried out, call by
// call (idempotency.h).
struct CorrectionRule {
  enum class Kind {
    // The first's changes are undone and the new words carried out in their place, as one act:
    // a form, a step, an edit, a record.
    undoesFirst,
    // The new words are carried out over what the first stored: the call keeps each thing by
    // what it is (a day of health data, a photograph's view), so a thing the new words do not
    // name stays as the first left it.
    overFirst,
  };
  Kind kind = Kind::undoesFirst;
  // The participant's acts one after another builds on (the screening, the consent and the
  // assent; the steps of one questionnaire; the account's edits): a correction that undoes is
  // honoured only while its first is the latest of them. None where what a later call builds on
  // is only the rows the first changed, which the undo itself checks.
  const char* acts = nullptr;
  // The field whose value tells one run of those acts from another (one questionnaire's task).
  const char* actsNamedBy = nullptr;
  // Whether a call made without a session is corrected under its key: a registration, until its
  // account is verified. Any other call without a session answers its key for the same bytes only.
  bool withoutSession = false;
};

CorrectionRule correctionRuleOf(Handler handler);

// The run of acts a call is one of, as kept with its key; empty when its rule names none.
std::string actsOf(const CorrectionRule& rule, const Call& call);

}  // namespace study_server
