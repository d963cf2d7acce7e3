#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "src/base/unsent_words.h"
#include "src/components/form_submission.h"
#include "src/components/no_read_can_tell.h"
#include "src/components/read_back.h"
#include "src/network/idempotency_key.h"

namespace platform {
class UIButton;
}

namespace app {

// The message under a thing in doubt: what the app does before it sends any of it again.
inline constexpr const char* inDoubtMessage =
    "No reply came to say whether the study has it. Before it goes again, the app checks what the study holds "
    "and sends it only if the study does not have it.";

// The message under a thing a read shows the study does not hold.
inline constexpr const char* notSavedMessage = "The study does not have it. It is still here: send it again to save it.";

// Tells what `holder` holds in doubt, the first thing that may have been saved (else the first it
// holds) named as the participant knows it. Its one button, OK, leaves the form as it is.
void showInDoubtAlert(const HoldsParticipantWords& holder);
// Tells that the thing `holder` held in doubt is not saved: a read shows the study without it. The
// form keeps it; OK leaves the form as it is.
void showNotSavedAlert(const HoldsParticipantWords& holder);
// The title of that alert ("Your note 'After lunch' may have been saved"), for a screen that takes
// it back once a read shows the thing stored.
std::string inDoubtTitle(const HoldsParticipantWords& holder);

// Tells that the study holds the thing `holder` holds as it was first given (named as `firstGiven`
// where given: by its first words), and that the changes made since were not sent: by default that
// a Submit now gives them as another thing, else `message`. Its OK runs `then`, where given.
void showSavedAsFirstGivenAlert(const HoldsParticipantWords& holder,
                                const std::optional<std::string>& message = std::nullopt,
                                std::function<void()> then = nullptr,
                                const std::optional<UnsentThing>& firstGiven = std::nullopt);

// The first thing `holder` holds, as the participant knows it; none while it holds nothing.
std::optional<UnsentThing> firstHeld(const HoldsParticipantWords& holder);
// `giving`, where it has no name yet, named as `form` states what it holds, with what a read that
// shows it saved tells: so a start after the program ended with it in doubt can name it.
void nameAsHeld(FormGiving& giving, const HoldsParticipantWords& form);

// The form's list could not be read before its thing first goes: nothing was sent. OK closes it.
void showListUnreadAlert(const RequestFailure& failure);

// The words after the participant left a form's thing that no read can tell: it is not in doubt
// any more, and the same words given again are a new thing, which the form's own `button` sends.
std::string formThingLeftMessage(const platform::UIButton& button);

// A form's thing in doubt, `thing` of the form's `submission`, named `named`, that no read of its
// list can ever tell (`ReadBack::cannotTell`): the participant decides, since no guess may. Sent
// again, `sendAgain` sends the very request first sent, under its key; left (Don't Send), its key
// ends: it no longer counts as in doubt, its words are named no more where a session ends, the
// same words are a new thing from then on, and they are told so, by the button the form sends with
// (`Form::sendingButton()`).
template <typename Form>
void askWhereTheListCannotTell(const std::shared_ptr<Form>& form, FormSubmission Form::*submission,
                               const FormSubmission::InDoubt& thing, UnsentThing named,
                               std::type_identity_t<std::function<void(Form&)>> sendAgain) {
  if (!form) return;
  named.outcome = SendOutcome::maybeSaved;
  std::weak_ptr<Form> weak = form;
  showNoReadCanTellAlert(
      named,
      [weak, sendAgain] {
        if (auto alive = weak.lock()) sendAgain(*alive);
      },
      [weak, submission, key = thing.key, words = thing.words, named,
       leftMessage = formThingLeftMessage(form->sendingButton())] {
        if (key) key->leave();
        if (auto alive = weak.lock()) ((*alive).*submission).left(key, words);
        showAlert(named.notSentAgain(), leftMessage, "OK");
      },
      twinsCannotTellMessage);
}

// A Submit under `key` whose reply never came, or could not be read: the back end may hold the
// thing, so the form reads what the server holds before it tells anything (`read`). Shown stored,
// the read settles it as its reply would have: its key is done with, and the thing is told saved
// (`saved`). Not there, the participant hears it is not saved; the read failed too, that it may
// have been saved. Either way the form keeps its words and the key they went under, and reads again
// before it sends any of them again. Read, and nothing in the read can tell, `cannotTell` runs
// where the form gives it (the participant decides, `askWhereTheListCannotTell`).
template <typename Form, typename Read>
void tellSubmitInDoubt(const std::shared_ptr<Form>& form, const std::shared_ptr<SubmissionKey>& key,
                       ReadBackRequest<Form, Read> read, std::type_identity_t<std::function<void(Form&)>> saved,
                       std::type_identity_t<std::function<void(Form&)>> cannotTell = nullptr) {
  static_assert(std::is_base_of_v<HoldsParticipantWords, Form>, "a form states what it holds");
  readBackBeforeLost<Form, Read>(
      form, std::move(read),
      [key, saved = std::move(saved), cannotTell](Form& alive, ReadBack outcome) {
        if (outcome == ReadBack::cannotTell && cannotTell) return cannotTell(alive);
        if (outcome == ReadBack::absent) {
          // Told here: no list nor start tells it again.
          if (key) FormThingKeys::toldMissing(key);
          return showNotSavedAlert(alive);
        }
        if (outcome != ReadBack::stored) return showInDoubtAlert(alive);
        if (key) key->succeeded();
        // Told here, where it was told it may have been saved: nothing more is owed of it.
        if (key) FormThingKeys::toldSaved(key);
        saved(alive);
      });
}

// How the list of a form's things is read: the request, its decoder (which tells the things in
// doubt what it shows), each entry as the phone tells things by it (`listed_things.h`), and where
// its pictures are downloaded from.
template <typename List>
struct FormList {
  std::function<RequestStart()> read;
  ReplyDecoder<List> decode;
  std::vector<ListedThing> (*entries)(const List&) = nullptr;
  StoredPictureSource pictures = StoredPictureSource::surveyImages;
};

// What a read of a form's list shows of its thing in doubt, where the form tells it otherwise than
// as a new entry (an edit, by the record it changes).
template <typename List>
using ThingShown = std::function<HeldThere(const List&, const FormSubmission::InDoubt&)>;

// What a read of the form's list shows of `thing` (`shown`, else as a new entry): an entry counts
// only where it gives back what was sent and is certainly new since the thing first left (not one
// of its twins in the list before, `ListedBefore`); a thing with a picture is held only where such
// an entry's picture holds the very bytes sent. Where some entry may be new and nothing tells, the
// read proves nothing missing: the thing stays in doubt and nothing is sent.
// The id of the entry found is written to `found`, where given.
template <typename Form, typename List>
ReadBackRequest<Form, List> readOfThing(const FormList<List>& list, const FormSubmission::InDoubt& thing,
                                        const ThingShown<List>& shown = nullptr,
                                        std::shared_ptr<std::string> found = nullptr) {
  return {.read = list.read(),
          .decode = list.decode,
          .shows = [entries = list.entries, thing, shown, found](Form&, const List& reply) {
            if (shown) return shown(reply, thing);
            std::vector<ListedThing> alike;
            for (ListedThing& entry : entries(reply)) {
              if (thing.listedAs && entry.members == *thing.listedAs) alike.push_back(std::move(entry));
            }
            std::vector<std::string> ids;
            for (const ListedThing& entry : alike) ids.push_back(entry.id);
            const ListedBefore::Told told = tellByListBefore(thing.listedBefore, ids);
            HeldThere there{.cannotTell = told.undetermined};
            if (!thing.picture) there.recordHeld = told.oneIsNew;
            for (const std::size_t index : told.newOnes) {
              if (found) *found = alike[index].id;
              if (thing.picture && alike[index].picture) there.pictures.push_back(*alike[index].picture);
            }
            return there;
          },
          .sent = thing.picture,
          .source = list.pictures};
}

// The Submit of `giving` on a form, by `send`: under the key its thing goes as, the very request
// first sent where these words are in doubt.
template <typename Form>
std::function<void(Form&)> submitOf(FormSubmission Form::*submission, FormGiving giving,
                                    std::function<void(Form&, FormSubmission::Outgoing)> send) {
  return [submission, giving = std::move(giving), send = std::move(send)](Form& alive) {
    send(alive, (alive.*submission).send(giving));
  };
}

// A Submit of a form's new thing, `giving`, on `form` (whose `FormSubmission` is `submission`).
// The very words of a thing a read settled before the participant was told are that thing: told
// saved (`saved`), nothing sent. Before anything of a thing in doubt goes again, the form asks the
// back end: it reads its list, and the thing held as sent is told saved, or, where the form's words
// changed since, corrected by an edit of the record found (`correct`, for a kind with an edit), else
// told held as first given (named by its first words) with the changes not sent; a thing not held
// goes (`send`), as the very request first sent where the words are the same; a read that fails
// sends nothing and the thing stays in doubt; a read that can never tell asks the participant
// (`askWhereTheListCannotTell`). A new thing reads the list first, at its Submit, so that a later
// read can tell its entry from those there before it left.
template <typename Form, typename List>
void submitFormThing(const std::shared_ptr<Form>& form, FormSubmission Form::*submission, FormGiving giving,
                     FormList<List> list, std::type_identity_t<std::function<void(Form&, FormSubmission::Outgoing)>> send,
                     std::type_identity_t<std::function<void(Form&)>> saved, ThingShown<List> shown = nullptr,
                     std::type_identity_t<std::function<void(Form&, const std::string& foundId)>> correct = nullptr) {
  static_assert(std::is_base_of_v<HoldsParticipantWords, Form>, "a form states what it holds");
  if (!form) return;
  FormSubmission& road = (*form).*submission;
  nameAsHeld(giving, *form);
  if (road.tellSavedAgain(giving)) return saved(*form);
  if (const auto thing = road.inDoubt(giving)) {
    auto found = std::make_shared<std::string>();
    auto sendIt = submitOf<Form>(submission, giving, send);
    if (shown) {
      // Where the read showed the edit held as it went (so settled it) while the form's words
      // changed since, the changed words go over it: the news that the first is saved is spent.
      sendIt = [key = thing->key, sendFirst = std::move(sendIt)](Form& alive) {
        FormThingKeys::toldSaved(key);
        sendFirst(alive);
      };
    }
    const UnsentThing named = thing->named.value_or(giving.named.value_or(UnsentThing("changes", {}, {}, true)));
    std::weak_ptr<Form> weak = form;
    return askBeforeSending<Form, List>(
        form, thing->key, readOfThing<Form>(list, *thing, shown, found), sendIt,
        [key = thing->key, sameWords = thing->words == giving.words, firstGiven = thing->named, found, saved,
         correct](Form& alive) {
          FormThingKeys::toldSaved(key);
          if (sameWords) return saved(alive);
          if (correct && !found->empty()) return correct(alive, *found);
          showSavedAsFirstGivenAlert(alive, std::nullopt, nullptr, firstGiven);
        },
        [](Form& alive) { showInDoubtAlert(alive); },
        [weak, submission, thing = *thing, named, sendIt](Form&) {
          askWhereTheListCannotTell<Form>(weak.lock(), submission, thing, named, sendIt);
        });
  }
  // The list as it stands now, read at the Submit: one read when the form opened may lack a twin
  // stored since (another phone's), which a later read would take for this thing.
  if (!shown) {
    return requestForScreen<Form, List>(
        form, list.read(), list.decode,
        [sendIt = submitOf<Form>(submission, giving, send)](Form& alive, const List&) { sendIt(alive); },
        [](Form&, const RequestFailure& failure) { showListUnreadAlert(failure); });
  }
  send(*form, road.send(std::move(giving)));
}

// A form's Submit of `giving` got no reply it could read: the back end may hold its thing, and the
// form reads its list to tell (`tellSubmitInDoubt`). Where the read cannot tell, the participant
// decides at once whether the very request goes again (`askWhereTheListCannotTell`, by `send`).
template <typename Form, typename List>
void tellFormThingInDoubt(const std::shared_ptr<Form>& form, FormSubmission Form::*submission,
                          const FormGiving& giving, const FormList<List>& list,
                          std::type_identity_t<std::function<void(Form&)>> saved, ThingShown<List> shown,
                          std::type_identity_t<std::function<void(Form&, FormSubmission::Outgoing)>> send) {
  if (!form) return;
  const auto thing = ((*form).*submission).inDoubt(giving);
  if (!thing) return showInDoubtAlert(*form);
  std::weak_ptr<Form> weak = form;
  const auto cannotTell = [weak, submission, thing = *thing, sendAgain = submitOf<Form>(submission, giving, send)](
                              Form& alive) {
    const UnsentThing named = thing.named.value_or(firstHeld(alive).value_or(UnsentThing("changes", {}, {}, true)));
    askWhereTheListCannotTell<Form>(weak.lock(), submission, thing, named, sendAgain);
  };
  tellSubmitInDoubt<Form, List>(form, thing->key, readOfThing<Form>(list, *thing, shown), std::move(saved),
                                cannotTell);
}

}  // namespace app
