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
  // What tells one run of a call's acts from another, from the call and the rows it changed.
  using RunOf = std::string (*)(const Call& call, const std::string& changes);

  Kind kind = Kind::undoesFirst;
  // The participant's acts one after another builds on (the screening, the consent and the
  // assent; the steps of one questionnaire; the account's edits; one adverse event's report,
  // edits and follow-ups): a correction that undoes is honoured only while its first is the
  // latest of them. None where what a later call builds on is only the rows the first changed,
  // which the undo itself checks.
  const char* acts = nullptr;
  // Where the run is one of several (one questionnaire's task, one adverse event), which.
  RunOf runOf = nullptr;
  // Whether a call made without a session is corrected under its key: a registration, until its
  // account is verified. Any other call without a session answers its key for the same bytes only.
  bool withoutSession = false;
  // How a refused correction names what the call gives ("this note"), and the participant's next
  // step, so that every refusal is told in the call's own words.
  const char* thing = "this";
  const char* nextStep = "Please check what is stored and try again.";
  // Where the call has closer words for a refusal: a row the first changed has changed since, or
  // a row it made is named since (a registration's account in use).
  const char* changedSinceWords = nullptr;
  const char* usedSinceWords = nullptr;
  // Whether the call is the participant taking part in the study (a step, a note, a photograph, a
  // health upload), which builds on their enrolment: the first ends the enrolment's run, so a
  // consent is never undone once the study is in use. Not the account's calls nor enrolling.
  bool takesPart = true;
};

// The run of the screening, the screening photographs and the consents.
inline constexpr const char* enrolmentActs = "enrolment";

CorrectionRule correctionRuleOf(Handler handler);

// Why a correction may not be carried out: its key was kept by an earlier server, a later act of
// its run builds on its first, or the undo meets a row changed or named since.
enum class CorrectionRefusal { keptBeforeUpgrade, builtOnSince, changedSince, usedSince };
// The refusal in the words of the call refused.
std::string refusalWords(const CorrectionRule& rule, CorrectionRefusal why);

// The run of acts a call is one of, as kept with its key; empty when its rule names none.
std::string actsOf(const CorrectionRule& rule, const Call& call, const std::string& changes);

}  // namespace study_server
