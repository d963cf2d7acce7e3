#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "src/app/base_view_controller.h"
#include "src/base/alerts.h"
#include "src/base/unsent_words.h"
#include "src/components/read_back.h"
#include "src/components/step_read.h"
#include "src/components/submit_in_doubt.h"
#include "src/network/idempotency_key.h"

namespace platform {
class UIView;
}

namespace app {

// How a question screen reads where its questionnaire stands: the call that opens or resumes it,
// its decoder, the question a reply of it stands on (numbered as the screen numbers its questions;
// none where the reply ends the questionnaire), and how the screen shows such a reply once the read
// has found stored the step that left `left`.
template <typename Screen, typename Reply>
struct WhereItStands {
  RequestStart read;
  ReplyDecoder<Reply> decode;
  std::function<std::optional<std::int64_t>(const Reply&)> standsOn;
  // Where a questionnaire's replies carry it: the answer a reply holds stored for the question it
  // stands on, in the form of `StepTaken::answer`, which tells a finished questionnaire opened again
  // from one not answered (`readShowsOfStep`).
  std::function<std::optional<std::string>(const Reply&)> storedThere = nullptr;
  std::function<void(Screen&, const Reply&, const StepTaken& left)> show;
  // The read failed too and nothing was sent: what the screen sets right of its own (Next usable).
  std::function<void(Screen&)> notTaken = nullptr;
  // The button of the alert that tells the step still in doubt then.
  std::string inDoubtButton = "OK";
  // Where the read opens the questionnaire afresh (one the back end starts anew at every opening),
  // it shows nothing of the step, which is never taken as stored: how the screen shows the reply of
  // such a read that stands on another question than the one the step left.
  std::function<void(Screen&, const Reply&, const StepTaken& left)> startedAfresh = nullptr;
};

// The message under an answer a read found held as first given, where it changed since.
inline constexpr const char* kStepChangeNotSent = "The change you made since was not sent.";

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
//
// And a step names no question: the back end takes it as the answer to the question it stands on.
// So nothing of a step whose outcome is unknown goes again before the screen has read where the
// questionnaire stands (`takeStep`).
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
  // Sends `step` by `send`, under the key of the steps from the question on screen. While a step
  // sent from that question is in doubt (no reply came that settled it), nothing goes before a read
  // of where the questionnaire stands (`where`): a back end on another question, or past the last,
  // holds that step's answer, so the screen shows where it stands and sends nothing (and where the
  // answer changed since, says it was saved as first given); on the question the step left, `send`
  // goes with the answer on screen; a read that fails sends nothing, the step stays in doubt, the
  // participant is told so, and the next step reads first again. The key goes along, but nothing
  // rests on it: the study's back end knows no keys. Where the read starts the questionnaire afresh
  // (`WhereItStands::startedAfresh`), the step in doubt belongs to a run that is gone: its key goes,
  // and on the question it left the step goes as a new one, else the screen shows the new start.
  template <typename Screen, typename Reply>
  void takeStep(StepTaken step, WhereItStands<Screen, Reply> where,
                std::type_identity_t<std::function<void(Screen&)>> send);
  // The step last sent got no reply it could read: before a word is said, the screen reads where
  // the questionnaire stands (`where`), as before any step goes again. Found stored, the screen
  // shows where it stands, as its reply would have; still on the question the step left, the answer
  // is told not saved and the next step sends it (`where.notTaken` first); the read failing too, it
  // is told as one that may have been saved, and the next step reads first. A read that starts the questionnaire afresh (`WhereItStands::startedAfresh`) shows and
  // tells the new start: the step belonged to a run that is gone.
  template <typename Screen, typename Reply>
  void tellStepInDoubt(WhereItStands<Screen, Reply> where);
  // The read that opens the questionnaire came back with `reply`: a step an earlier screen of it left
  // in doubt (before Back, a session's end or a restart) is held against it. Stored, it is settled
  // and told here while the screen is on show (else on the next screen that holds nothing of
  // theirs); on the question it left, its key is this screen's, so the step goes again under it,
  // read for first. Where the read starts the questionnaire afresh, the run it belonged to is gone.
  template <typename Screen, typename Reply>
  void holdKeptStepAgainst(const WhereItStands<Screen, Reply>& where, const Reply& reply);
  // Shows where a read found the questionnaire (`show`), the step in doubt found stored there: where
  // the answer changed since the step went, the participant hears it was saved as first given and
  // the change was not sent.
  void showStepStored(bool changeNotSent, const std::function<void()>& show);
  // Whether the question on screen holds a typed text it refused.
  virtual bool holdsRefusedText() const { return false; }
  // The question on screen while the participant's answer to it is given and not yet stored (as
  // its text arrived); none while there is none.
  virtual std::optional<std::string> questionWithUnsentAnswer() const = 0;
  // What the questionnaire gives as a whole, named at a session's end in place of the answer on
  // screen (a medicine being added, which no single answer is); none where each answer stands alone.
  virtual std::optional<UnsentThing> givenWhole() const { return std::nullopt; }
  // Whether a step sent on from the question on screen gives that whole (the last question's Submit).
  virtual bool stepGivesTheWhole() const { return false; }
  // Keeps `whole` as the step that gives it leaves, where a list read tells it (the medicine by the
  // medications list): false where it is kept as the step of its questionnaire.
  virtual bool keepWholeLeaving(const UnsentThing& /*whole*/) { return false; }
  // "Your answer to '...' may have been saved": the answer on screen, in doubt.
  std::string answerInDoubt() const { return answerOnScreen(SendOutcome::maybeSaved).inDoubt(); }
  // The keys of the steps sent from the question on screen.
  virtual QuestionnaireStepKeys& stepKeysOnScreen() const = 0;
  // The step last sent from the question on screen, until a reply or a read is taken
  // (`takeReply`): a screen that reads where it stands by itself (as it comes back from under the
  // lock) holds that read against it.
  const std::optional<StepTaken>& stepSent() const { return sent_; }

 private:
  // The answer on screen as the participant knows it, named by its question where it is given.
  UnsentThing answerOnScreen(SendOutcome outcome) const;
  // The read of where the questionnaire stands, held against the step that left `left` carrying
  // `answer`: it keeps the reply in `found` and what it shows of the step in `shows`.
  template <typename Screen, typename Reply>
  static ReadBackRequest<Screen, Reply> readOfStep(WhereItStands<Screen, Reply>& where, const StepTaken& left,
                                                   const std::string& answer,
                                                   const std::shared_ptr<std::optional<Reply>>& found,
                                                   const std::shared_ptr<StepReadShows>& shows);
  // The step leaves now: kept, while in doubt, with what it left as and the words that tell it saved.
  void stepLeaving(const StepTaken& step);
  // What a step left as, as the kept keys hold it (its answers by keyed digests), and back.
  static std::string keptStamp(const StepTaken& step);
  static std::optional<StepTaken> stepOfKeptStamp(const std::string& stamp);
  // The step taken over from an earlier screen, `left`, shown stored or not by a read standing on
  // `standsOn` holding `storedThere` for that question.
  void settleKeptStep(const StepTaken& left, std::optional<std::int64_t> standsOn,
                      const std::optional<std::string>& storedThere);
  // Tells the answer on screen as one that may have been saved, after what the screen sets right.
  template <typename Screen>
  static std::function<void(Screen&)> toldInDoubt(std::function<void(Screen&)> notTaken, std::string button);
  // The step last sent from the question on screen: what a read is held against while it is in
  // doubt.
  std::optional<StepTaken> sent_;
};

template <typename Screen, typename Reply>
void QuestionStepScreen::takeStep(StepTaken step, WhereItStands<Screen, Reply> where,
                                  std::type_identity_t<std::function<void(Screen&)>> send) {
  static_assert(std::is_base_of_v<QuestionStepScreen, Screen>, "a step is taken from a question screen");
  const bool inDoubt = stepKeysOnScreen().isInDoubt();
  const StepTaken left = inDoubt && sent_ ? *sent_ : step;
  auto found = std::make_shared<std::optional<Reply>>();
  auto shows = std::make_shared<StepReadShows>();
  ReadBackRequest<Screen, Reply> read = readOfStep(where, left, step.answer, found, shows);
  auto sendStep = [step, send = std::move(send)](Screen& alive) {
    static_cast<QuestionStepScreen&>(alive).sent_ = step;
    static_cast<QuestionStepScreen&>(alive).stepLeaving(step);
    send(alive);
  };
  auto unread = toldInDoubt<Screen>(std::move(where.notTaken), std::move(where.inDoubtButton));
  if (inDoubt && where.startedAfresh) {
    return readBackBeforeLost<Screen, Reply>(
        sharedAs<Screen>(), std::move(read),
        [found, left, sendStep, unread, startedAfresh = std::move(where.startedAfresh)](Screen& alive,
                                                                                        ReadBack outcome) {
          if (outcome == ReadBack::unread) return unread(alive);
          QuestionStepScreen& screen = alive;
          // A new key: under the old one our server would answer as it did before the run started
          // again, and change nothing.
          screen.stepKeysOnScreen().submission()->outlived();
          screen.sent_.reset();
          if (outcome == ReadBack::absent) return sendStep(alive);
          startedAfresh(alive, **found, left);
        });
  }
  askBeforeSending<Screen, Reply>(
      sharedAs<Screen>(), stepKeysOnScreen().submission(), std::move(read), std::move(sendStep),
      [found, shows, show = std::move(where.show), left](Screen& alive) {
        static_cast<QuestionStepScreen&>(alive).showStepStored(shows->changeNotSent,
                                                               [&] { show(alive, **found, left); });
      },
      std::move(unread));
}

template <typename Screen, typename Reply>
ReadBackRequest<Screen, Reply> QuestionStepScreen::readOfStep(WhereItStands<Screen, Reply>& where,
                                                              const StepTaken& left, const std::string& answer,
                                                              const std::shared_ptr<std::optional<Reply>>& found,
                                                              const std::shared_ptr<StepReadShows>& shows) {
  return {.read = std::move(where.read),
          .decode = std::move(where.decode),
          .shows = [found, shows, standsOn = std::move(where.standsOn), storedThere = std::move(where.storedThere), left,
                    answer](Screen&, const Reply& reply) {
            *found = reply;
            *shows = readShowsOfStep(left, standsOn(reply), answer,
                                     storedThere ? storedThere(reply) : std::optional<std::string>());
            return HeldThere{.recordHeld = shows->stored};
          }};
}

template <typename Screen>
std::function<void(Screen&)> QuestionStepScreen::toldInDoubt(std::function<void(Screen&)> notTaken,
                                                             std::string button) {
  return [notTaken = std::move(notTaken), button = std::move(button)](Screen& alive) {
    if (notTaken) notTaken(alive);
    showAlert(static_cast<QuestionStepScreen&>(alive).answerOnScreen(SendOutcome::maybeSaved).inDoubt(),
              inDoubtMessage, button);
  };
}

template <typename Screen, typename Reply>
void QuestionStepScreen::tellStepInDoubt(WhereItStands<Screen, Reply> where) {
  static_assert(std::is_base_of_v<QuestionStepScreen, Screen>, "a step is taken from a question screen");
  auto key = stepKeysOnScreen().submission();
  auto notTaken = where.notTaken;
  auto unread = toldInDoubt<Screen>(std::move(where.notTaken), std::move(where.inDoubtButton));
  // Nothing sent from the question on screen to hold a read against: only the words can be said.
  if (!sent_ || !key) return unread(static_cast<Screen&>(*this));
  const StepTaken left = *sent_;
  auto found = std::make_shared<std::optional<Reply>>();
  auto shows = std::make_shared<StepReadShows>();
  if (where.startedAfresh) {
    return readBackBeforeLost<Screen, Reply>(
        sharedAs<Screen>(), readOfStep(where, left, left.answer, found, shows),
        [key, found, left, unread, startedAfresh = std::move(where.startedAfresh)](Screen& alive, ReadBack outcome) {
          if (outcome == ReadBack::unread) return unread(alive);
          // The read started the questionnaire again: the step belongs to a run that is gone, and
          // the participant hears of the new start.
          key->outlived();
          static_cast<QuestionStepScreen&>(alive).sent_.reset();
          startedAfresh(alive, **found, left);
        });
  }
  readBackBeforeLost<Screen, Reply>(
      sharedAs<Screen>(), readOfStep(where, left, left.answer, found, shows),
      [key, found, shows, show = std::move(where.show), left, unread, notTaken](Screen& alive, ReadBack outcome) {
        // Still on the question the step left: the study does not have it, and the answer is here.
        if (outcome == ReadBack::absent) {
          if (notTaken) notTaken(alive);
          key->replacedAfterShownMissing();
          QuestionStepScreen& screen = alive;
          screen.sent_.reset();
          return showAlert(screen.answerOnScreen(SendOutcome::notSaved).notice(), notSavedMessage, "OK");
        }
        if (outcome != ReadBack::stored) return unread(alive);
        key->succeeded();
        static_cast<QuestionStepScreen&>(alive).showStepStored(shows->changeNotSent,
                                                               [&] { show(alive, **found, left); });
      });
}

template <typename Screen, typename Reply>
void QuestionStepScreen::holdKeptStepAgainst(const WhereItStands<Screen, Reply>& where, const Reply& reply) {
  QuestionnaireStepKeys& keys = stepKeysOnScreen();
  const auto stamp = keys.takeOverKeptStep();
  if (!stamp) return;
  if (where.startedAfresh) return keys.submission()->outlived();
  const auto left = stepOfKeptStamp(*stamp);
  if (!left) return;
  settleKeptStep(*left, where.standsOn(reply), where.storedThere ? where.storedThere(reply) : std::nullopt);
}

}  // namespace app
