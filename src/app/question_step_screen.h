#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "src/app/base_view_controller.h"
#include "src/base/unsent_words.h"
#include "src/network/idempotency_key.h"

namespace platform {
class UIView;
}

namespace app {

// The base of every screen that asks one question at a time and steps through a questionnaire
// with the back end (surveys, screening, medical history, medication, adverse events).
//
// One rule holds on all of them: a field still being edited belongs to the question on screen.
// Any step away from that question (Next, Previous, Submit, Continue, the bell, Back, the redraw
// after a failed step) first ends editing, so the field hands its text to that question's answer
// before anything is composed or redrawn; and a reply puts the next question in only after that,
// so text typed for one question never lands on another.
//
// And an answer given on the question on screen and not yet stored is the participant's: a session
// that ends under the screen names it by its question, as one that may have been saved while a
// step from that question is out or got no reply it could read.
class QuestionStepScreen : public BaseViewController, public HoldsParticipantWords {
 public:
  std::vector<UnsentThing> unsentThings() const final;
  // Ends editing on the screen. False when the question refuses what was typed (a value out of
  // range): the participant stays on it and nothing should be sent.
  bool leaveQuestion();
  // Installs what a reply brings, once the question on screen has taken its typed text.
  void takeReply(const std::function<void()>& install);

 protected:
  // Before any question has come there is nothing to count or step back to: `withoutQuestion`
  // (the progress line, its bar, Previous) go, `back` is offered, and Retry runs `askAgain`.
  void offerFirstStepAgain(const std::string& alertTitle, std::initializer_list<platform::UIView*> withoutQuestion,
                           platform::UIView& back, std::function<void()> askAgain);
  // Whether the question on screen holds a typed text it refused.
  virtual bool holdsRefusedText() const { return false; }
  // The question on screen while the participant's answer to it is given and not yet stored (as
  // its text arrived); none while there is none.
  virtual std::optional<std::string> questionWithUnsentAnswer() const = 0;
  // The keys of the steps sent from the question on screen.
  virtual const QuestionnaireStepKeys& stepKeysOnScreen() const = 0;
};

}  // namespace app
